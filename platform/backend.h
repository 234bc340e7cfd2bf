// The one narrow interface between the platform core and what lies below it: the screen,
// the input devices, the clock, the speaker and the host's program starter. The headless
// backend (tests) and the SDL backend (the real window) implement it.
#ifndef VINTO_PLATFORM_BACKEND_H
#define VINTO_PLATFORM_BACKEND_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "win16.h"

namespace platform {

constexpr uint32_t WAIT_FOREVER = 0xFFFFFFFFu;

// A RECT from plain ints: the 16-bit fields only where rectangles reach the services and
// the backends.
inline RECT MakeRect(int left, int top, int right, int bottom) {
    return {static_cast<INT>(left), static_cast<INT>(top), static_cast<INT>(right), static_cast<INT>(bottom)};
}

enum KeyModifier : uint8_t {
    MOD_NONE = 0,
    MOD_SHIFT = 1,
    MOD_CONTROL = 2,
    MOD_ALT = 4,
};

// One piece of input, as the backend saw it. Window handles name top-level windows; points
// are in screen pixels.
struct InputEvent {
    enum Kind {
        KEY_DOWN,       // vk, ch (the character it types, 0 for none), modifiers, repeat
        KEY_UP,         // vk, modifiers
        CHAR,           // ch alone, with no key (text typed through an input method)
        MOUSE_DOWN,     // point
        MOUSE_UP,       // point
        MOUSE_DBLCLK,   // point
        MOUSE_MOVE,     // point
        CLICK_CONTROL,  // controlId of the active window: a press and release at its centre
        DROP_FILES,     // window, files as host paths, point
        CLOSE,          // window: the window manager asks to close (system menu Close)
        MOVED,          // window, rect: the window manager moved or sized the window
        MINIMIZE,       // window
        RESTORE,        // window
        END_SESSION,    // the desktop session ends (logout, or a signal asking the program to end)
        CANCEL_MODE,    // the desktop gave the keyboard to another program: menus and moves end
    };
    Kind kind = KEY_DOWN;
    HWND window = 0;
    WORD vk = 0;
    uint8_t ch = 0;
    uint8_t modifiers = MOD_NONE;
    bool repeat = false;
    POINT point = {0, 0};
    INT controlId = 0;
    RECT rect = {0, 0, 0, 0};
    std::vector<std::string> files;
};

enum class WaitResult {
    EVENT,    // an event was returned
    TIMEOUT,  // the time ran out, or the clock moved: look at the timers again
    STARVED,  // nothing will ever come (a test script that has run out)
};

// What the program sees of one of its top-level windows; sent whenever it changes.
struct TopLevelState {
    HWND window = 0;
    std::string title;
    RECT rect = {0, 0, 0, 0};  // outer rectangle, Windows' caption and frame included
    bool visible = false;
    bool iconic = false;
    bool topmost = false;
    bool active = false;
    bool popup = false;  // a popup menu: no frame from the desktop, never takes the keyboard
    bool tracking = false;  // moved or sized by the keyboard: it follows the mouse too
};

// A host program to start, fully resolved by the core.
struct ProgramStart {
    std::string commandLine;    // as the program passed it to WinExec or LoadModule
    std::string hostPath;       // the executable
    std::vector<std::string> argv;  // argv[0] is the name the program is started under
    std::string hostDirectory;  // its working directory: the current DOS directory
};

// Something for the DOS command interpreter, in a DOS window.
struct DosWindowStart {
    enum Kind {
        COMMAND,  // "command.com /c <command>": run text and end
        BATCH,    // run the batch file named by target, with tail as its arguments
        PROGRAM,  // a DOS program or ".com" file named by target, with tail
        PIF,      // a PIF file named by target, with tail
        PROMPT,   // an interactive prompt
    };
    Kind kind = PROMPT;
    std::string commandLine;  // as the program passed it to WinExec
    std::string target;       // the command (COMMAND) or the DOS path of the file
    std::string tail;         // arguments, as typed
    std::string dosDirectory;  // the current drive and directory, "C:\path"
    std::string title;         // window title (from a PIF), empty for the default
    // BATCH: the file's content, taken when the window was asked for, so that what the
    // window runs is fixed then even when the file is rewritten before the window reads it.
    // Not taken (the window reads the file itself) for a file too large to carry.
    bool batchTaken = false;
    std::string batchText;
    // The command line that started the window, 0 for none. The windows of one line run one
    // after another: each begins its task only once those the line started before it ended.
    unsigned line = 0;
    // Every mapped drive: its letter, host root and current directory in DOS form.
    struct Drive {
        char letter;
        std::string hostRoot;
        std::string currentDir;
    };
    std::vector<Drive> drives;
};

// Delivered messages and side effects, for the logs tests compare with tables.
enum class Delivery {
    SENT,         // SendMessage: the procedure was called directly
    POSTED,       // PostMessage, dispatched from the queue
    POSTED_HOOK,  // posted while the keyboard hook ran, dispatched from the queue
    INPUT,        // keyboard or mouse input
    SYNTHESISED,  // WM_PAINT and WM_TIMER, made when nothing else waits
};

struct MessageRecord {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Delivery how;
};

struct CallRecord {
    std::string call;    // "WinExec", "MessageBox", "MessageBeep", "DosChangeDir", ...
    std::string detail;  // its main arguments as text
    LONG result;
    DWORD time;          // GetTickCount when it happened
};

class Backend {
public:
    virtual ~Backend() = default;

    // Clock: milliseconds since start, the wall-clock date and time, and a pause that
    // handles nothing.
    virtual uint32_t Ticks() = 0;
    virtual void LocalTime(DOSDATE* date, DOSTIME* time) = 0;
    virtual void Pause(uint32_t milliseconds) = 0;

    // Waits at most timeoutMs (0: only looks) for the next input event.
    virtual WaitResult WaitInput(uint32_t timeoutMs, InputEvent* event) = 0;

    // Top-level windows as the program has them; the backend shows them.
    virtual void SyncTopLevel(const TopLevelState& state) = 0;
    virtual void DestroyTopLevel(HWND window) = 0;
    // A top-level window's contents changed and need drawing.
    virtual void Invalidate(HWND window) = 0;

    virtual void Beep() = 0;

    // Program start. Results as WinExec's: 32 or more started, else an error code.
    virtual UINT StartProgram(const ProgramStart& request) = 0;
    virtual UINT StartDosWindow(const DosWindowStart& request) = 0;
    // How many programs run in the user's session, this one included.
    virtual UINT CountTasks() = 0;
    // A second copy, refused, brings the running copy's main window to the front.
    virtual void ShowOtherCopy() {}

    // The desktop's clipboard as host text (UTF-8); the platform converts. Without a
    // desktop the text stays in the backend.
    virtual std::string ClipboardText() { return clipboard_; }
    virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }

    // The screen's size in the program's pixels.
    virtual void ScreenSize(INT* width, INT* height) {
        *width = 1024;
        *height = 768;
    }
    // Each connected monitor's area for windows, in the program's pixels, the primary first;
    // never empty. By default the one screen of ScreenSize.
    virtual std::vector<RECT> Monitors() {
        INT width = 1024;
        INT height = 768;
        ScreenSize(&width, &height);
        return {RECT{0, 0, width, height}};
    }

    // Records for tests; the real backend ignores them.
    virtual void RecordMessage(const MessageRecord&) {}
    virtual void RecordCall(const CallRecord&) {}
    // A modal loop waits for input that can never come.
    virtual void ReportStarved(const std::string& /*what*/) {}

private:
    std::string clipboard_;
};

// The backend in use. Set once at start-up (or by a test), before any service is called.
Backend& CurrentBackend();
void InstallBackend(Backend* backend);
// Made by whichever backend the build links in.
Backend* CreateBackend();

// Records a side effect through the current backend.
void RecordCall(const char* call, const std::string& detail, LONG result);

}  // namespace platform

#endif
