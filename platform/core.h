// Inside the window core: what the platform keeps of each window, and the procedures its
// files share. Program code never includes this.
#ifndef VINTO_PLATFORM_CORE_H
#define VINTO_PLATFORM_CORE_H

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/controls/geometry.h"
#include "platform/driver.h"
#include "platform/user/resource.h"
#include "platform/win16.h"

namespace platform {

// Windows 3.1 metrics at VGA resolution.
constexpr INT CAPTION_HEIGHT = 19;   // the caption bar below the top frame
constexpr INT THICK_FRAME = 4;       // a sizing frame
constexpr INT DIALOG_FRAME = 4;      // a modal dialog frame
constexpr INT SCROLLBAR_WIDTH = SCROLL_BOX;  // a window's own vertical scroll bar
constexpr INT DIALOG_BASE_X = 8;     // dialog base units: one unit is 2 pixels each way
constexpr INT DIALOG_BASE_Y = 16;
constexpr INT LINE_HEIGHT = 16;      // one line of the system font
constexpr INT LIST_MAX_ITEMS = 0x7FFF;  // what a list box holds
constexpr INT EDIT_INSET = 3;        // from a bordered edit box's left edge to its text

struct ScrollBar {
    bool present = false;
    int min = 0;
    int max = 100;
    int pos = 0;
};

struct TextRun {
    INT x;
    INT y;
    std::string text;
};

struct EditState {
    int limit = 30000;
    int selStart = 0;  // selection anchor
    int selEnd = 0;    // caret
    int scroll = 0;    // the first character shown: the box scrolls to keep the caret in view
};

struct ButtonState {
    int check = 0;
    bool pushed = false;  // the mouse is down on it
    bool isDefault = false;
};

struct ListState {
    std::vector<std::string> items;
    int selection = -1;
    int top = 0;
};

// One entry of a popup menu; command 0 is a separator line.
struct MenuItem {
    std::string text;      // with "&" before the underlined letter
    std::string shortcut;  // shown at the right, "Alt+F4"
    UINT command = 0;
    bool grayed = false;
};

struct MenuState {
    std::vector<MenuItem> items;
    int highlight = -1;  // the item shown selected, -1 for none
    HWND owner = 0;      // the window whose menu it is
    bool ended = false;
    UINT chosen = 0;     // the command chosen, 0 for none
};

struct Window {
    HWND handle = 0;
    std::string className;  // "#32770" for dialogs, "EDIT", "BUTTON", "STATIC", "LISTBOX"
    WNDPROC proc = nullptr;
    DWORD style = 0;
    INT id = 0;
    HWND parent = 0;  // children: the parent; top-level windows: 0
    HWND owner = 0;   // top-level windows: the owner, or 0
    RECT rect = {0, 0, 0, 0};  // children: in the parent's client area; top-level: on screen
    RECT normalRect = {0, 0, 0, 0};  // top-level: the rectangle to restore from an icon
    std::string text;
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    bool topmost = false;
    bool destroying = false;
    bool sizeSent = false;  // WM_SIZE has told it its size at least once
    std::vector<HWND> children;  // in creation order, which is the Tab order

    // Painting
    bool updatePending = false;
    bool erasePending = false;
    bool painting = false;
    std::vector<TextRun> painted;  // what the last paint drew with TextOut
    HICON paintedIcon = 0;
    ScrollBar vscroll;

    // Dialogs
    DLGPROC dialogProc = nullptr;
    bool modal = false;
    bool ended = false;
    INT endResult = 0;
    HWND lastFocus = 0;  // the control that had the focus when the dialog lost it
    bool acceptsDrops = false;

    EditState edit;
    ButtonState button;
    ListState list;
    MenuState menu;

    // Moved or sized by the keyboard: the screen shows the window at trackRect until the
    // move is dropped, and only then does the window hear of it.
    bool tracking = false;
    RECT trackRect = {0, 0, 0, 0};
};

// ---- Handles -----------------------------------------------------------------------
Window* Find(HWND window);
Window* NewWindow();  // with a fresh handle
void FreeWindow(HWND window);
std::vector<HWND> TopLevelWindows();  // in z order, bottom first
void BringToTop(HWND window);
void ResetWindows();

// ---- Windows (window.cpp) ------------------------------------------------------------
struct CreateParams {
    const char* className = "";
    const char* text = "";
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;  // pixels: a child's outer rectangle in its
                                              // parent's client area, a top-level window's
                                              // client rectangle on screen
    HWND parent = 0;
    HWND owner = 0;
    int id = 0;
    WNDPROC proc = nullptr;
};
HWND CreateWindowInternal(const CreateParams& params);
RECT ClientRectOf(const Window& window);        // in the window's own coordinates
RECT ClientOnScreen(const Window& window);      // the client area in screen coordinates
RECT WindowOnScreen(const Window& window);
void NonClientSize(DWORD style, bool topLevel, RECT* insets);  // left, top, right, bottom
HWND TopLevelOf(HWND window);
bool IsDescendant(HWND ancestor, HWND window);
bool IsReallyVisible(HWND window);  // it and all its parents visible
bool IsReallyEnabled(HWND window);
void SyncBackend(HWND window);      // tell the backend about a top-level window
HWND ActiveWindow();
void Activate(HWND window);
void Invalidate(HWND window, bool erase);
// A top-level window's outer rectangle moved, and cut to the screen's size when it is
// larger, so that it lies wholly on the screen: boxes and dialogs are placed through it.
RECT PlaceOnScreen(RECT outer);
// Moves or sizes a window (WM_SIZE, then WM_MOVE, when asked); true when anything changed.
bool SetWindowRectInternal(HWND window, RECT rect, bool sendMessages);
// The window's look changed, but nothing for it to paint: the screen shows it anew.
void Redraw(HWND window);
void SetCaptureWindow(HWND window);
HWND CaptureWindow();
void ReleaseCaptureWindow();
bool RectContains(const RECT& rect, POINT point);  // right and bottom edges lie outside
// The point a mouse message carries in its lParam; left of or above the window, it is negative.
inline POINT MousePoint(LPARAM lParam) {
    return {static_cast<INT>(static_cast<int16_t>(LOWORD(lParam))), static_cast<INT>(static_cast<int16_t>(HIWORD(lParam)))};
}
HWND ChildAt(HWND parent, POINT screen);  // deepest visible child under the point
HWND WindowAt(POINT screen);              // top-level window under the point

// ---- Messages (queue.cpp) -------------------------------------------------------------
// The parts of a key message's lParam.
constexpr DWORD KEY_REPEAT_ONE = 1;        // bits 0-15: the repeat count
constexpr int KEY_SCAN_SHIFT = 16;         // bits 16-23: the scan code (here the key code)
constexpr DWORD KEY_ALT_DOWN = 1u << 29;   // the context code: Alt held
constexpr DWORD KEY_WAS_DOWN = 1u << 30;   // the previous state: the key was already down
constexpr DWORD KEY_RELEASING = 1u << 31;  // the transition state: the key goes up
// Calls the window's procedure and records the delivery.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery how);
// How deeply modal loops (dialogs, message boxes, menus, keyboard moves) are nested; the
// main loop is 0.
int ModalDepth();
bool Aborting();  // a modal loop was starved: every loop is ending
// The session is ending (the desktop logs out): no box asks anything any more.
bool SessionEnding();
void ResetQueue();
UINT KeyModifiers();  // MOD_* held down, from the last key seen
// While a menu or a keyboard move runs, every key and mouse event goes to its window (mouse
// points in that window's client coordinates), past the keyboard hook; 0 ends that.
void SetInputOwner(HWND window);
HWND InputOwner();
// A modal loop: runs messages, each handed to `dispatch`, until `done` says so or `window`
// is gone; a quit message ends it too and goes on to the loops outside. True when `done`
// ended it.
bool RunNestedLoop(HWND window, bool (*done)(HWND window), void (*dispatch)(HWND window, MSG* msg));
// Runs messages until `done` says so, with input going to `owner`.
void RunInputLoop(HWND owner, bool (*done)(HWND owner));

// ---- Timers (timers.cpp) -------------------------------------------------------------
// The first due timer as a WM_TIMER message (its next tick rescheduled); false if none.
bool TakeDueTimer(HWND filter, MSG* message);
// Milliseconds until the next timer is due, or WAIT_FOREVER.
uint32_t NextTimerDelay();
void KillTimersOf(HWND window);
void ResetTimers();
void SetTimerCapacity(int count);  // tests: how many timers the system has (16)

// ---- Hook (hook.cpp) -----------------------------------------------------------------
// Offers a key message to the keyboard hooks; true when a hook swallowed it.
bool CallKeyboardHook(INT code, WPARAM wParam, LPARAM lParam);
bool InHook();
void ResetHooks();

// ---- Dialogs (dialog.cpp) --------------------------------------------------------------
LRESULT CALLBACK DialogWindowProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// Makes the frame window of a dialog or box, its client at `client` on screen, run by `proc`
// through the dialog manager; null when it could not be made.
Window* CreateDialogWindow(const char* caption, DWORD style, const RECT& client, HWND owner, DLGPROC proc);
// Runs a modal dialog or box over `owner` until it ends, and returns its result: the owner
// is disabled meanwhile and enabled again, the activation goes back to `previousActive`
// (else to the owner) before the window is destroyed.
int RunModal(HWND modal, HWND owner, HWND previousActive);
// A push button, default or not: what Enter presses and what wears the heavy border.
bool IsPushButton(const Window& window);
// Registers the program's resources (dialog templates and icons).
struct ResourceTable;
struct IconResource;
void RegisterResources(const ResourceTable* table);
const ResourceTable* Resources();

// ---- Controls (controls/) ---------------------------------------------------------------
WNDPROC ControlProc(const std::string& className);
// The mnemonic character of a text ("&Alarm" -> 'a'), or 0.
char Mnemonic(const std::string& text);
// A press or release of the mouse on a window's own vertical scroll bar (or ending a drag of
// its thumb) becomes WM_VSCROLL; false when the point is not on a scroll bar.
bool ScrollBarMouse(POINT screen, bool down);
// The mouse moves while it drags a scroll bar's thumb: true when it does, and the thumb
// follows it on the screen (the window hears where only when the mouse lets go).
bool ScrollBarDrag(POINT screen);
// The dragged thumb's distance below the top arrow, in pixels; false when none is dragged.
bool DraggedThumb(HWND window, int* offset);
// From an edit box's left edge to its text, where the caret stands at the start: the mouse
// places the caret and the screen shows the text from there.
int EditLeft(const Window& window);

// ---- The system menu (sysmenu.cpp) and moving by the keyboard (movesize.cpp) -------------
constexpr INT MENU_TEXT_LEFT = 16;  // room for a check mark, as every menu keeps it
// The caption's system-menu box on screen; empty when the window has none or is an icon.
RECT SystemBoxOnScreen(const Window& window);
// Where item `index` of a popup menu lies, in the menu's client coordinates.
RECT MenuItemRect(const Window& menu, size_t index);
// Shows the system menu of a top-level window below its system-menu box and runs it until
// the user chooses or leaves; returns the SC_ code chosen, or 0. The first item is selected
// when the keyboard opened it.
UINT TrackSystemMenu(HWND window, bool byKeyboard);
// Moves (or sizes) a top-level window by the arrow keys: Enter drops it there, and the window
// hears WM_SIZE and WM_MOVE then; Esc puts it back.
void TrackMoveSize(HWND window, bool sizing);

// ---- Painting (paint.cpp) ------------------------------------------------------------
void ResetPaint();
// How wide the first `length` characters of a text are in the system font (see SetTextMeasure).
INT TextWidth(const std::string& text, size_t length);
// The icon resource behind a handle from LoadIcon, or nullptr.
const IconResource* IconOf(HICON icon);

// ---- Dropped files (drop.cpp) ----------------------------------------------------------
HDROP NewDrop(const std::vector<std::string>& dosNames, POINT point);
void ResetDrops();

// ---- Whole platform -------------------------------------------------------------------
// Back to the state at start: no windows, timers, hooks, queued messages or drops.
void ResetCore();

}  // namespace platform

#endif
