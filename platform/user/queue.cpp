// The program's one message queue: posted messages, then input, then the quit message,
// then paints and timer ticks, which are made only when nothing else waits.
#include "platform/core.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/codepage.h"
#include "platform/kernel/dos_layer.h"

namespace platform {

namespace {

struct Posted {
    MSG message;
    Delivery how;
};

std::deque<Posted> posted;
std::deque<InputEvent> input;
bool quitPending = false;
int quitCode = 0;
int modalDepth = 0;
bool aborting = false;
bool sessionEnding = false;
UINT modifiers = MOD_NONE;
HWND inputOwner = 0;  // a menu or a keyboard move that takes all input

// The message GetMessage or PeekMessage handed out last, so that DispatchMessage records
// how it came and TranslateMessage knows the character its key types.
MSG lastRetrieved = {};
Delivery lastDelivery = Delivery::POSTED;
uint8_t lastKeyChar = 0;
bool lastWasKey = false;

bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

bool IsControlClass(const std::string& name) {
    return name == "EDIT" || name == "BUTTON" || name == "STATIC" || name == "LISTBOX" || name == "SCROLLBAR";
}

MSG Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = CurrentBackend().Ticks();
    return msg;
}

// The control of the given id in the top-most window that has one, the active window first.
HWND FindClickTarget(int id) {
    std::vector<HWND> order = TopLevelWindows();
    const HWND active = ActiveWindow();
    if (active) order.push_back(active);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Window* top = Find(*it);
        if (!top || !top->visible || !top->enabled || top->iconic) continue;
        for (HWND child : top->children) {
            Window* control = Find(child);
            if (control && control->id == id) return child;
        }
    }
    return 0;
}

HWND KeyTarget() {
    if (Find(inputOwner)) return inputOwner;
    HWND focus = GetFocus();
    return focus ? focus : ActiveWindow();
}

LPARAM KeyData(const InputEvent& event, bool up) {
    DWORD data = KEY_REPEAT_ONE;
    data |= static_cast<DWORD>(event.vk & 0xFF) << KEY_SCAN_SHIFT;
    if (event.modifiers & MOD_ALT) data |= KEY_ALT_DOWN;
    if (event.repeat || up) data |= KEY_WAS_DOWN;
    if (up) data |= KEY_RELEASING;
    return static_cast<LPARAM>(data);
}

// The session ends: every top-level window hears WM_ENDSESSION and the program exits with
// code 0. As when the desktop logs out, the windows may keep their work, but nobody is there
// to answer a question any more.
[[noreturn]] void EndSession() {
    sessionEnding = true;
    for (HWND top : TopLevelWindows()) {
        if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, TRUE, 0);
    }
    std::fflush(nullptr);
    std::exit(0);
}

// ---- Input events into messages ------------------------------------------------------
// Each turns one input event into the message it makes; false when it makes none (the event
// was used up without one).

bool KeyMessage(const InputEvent& event, MSG* out) {
    modifiers = event.modifiers;
    const bool up = event.kind == InputEvent::KEY_UP;
    if (!KeyTarget()) return false;
    const bool system = ((event.modifiers & MOD_ALT) && !(event.modifiers & MOD_CONTROL)) || event.vk == VK_F10;
    const UINT message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    const LPARAM data = KeyData(event, up);
    // A menu's keys are the menu's own: the program's hook never sees them.
    if (!Find(inputOwner) && CallKeyboardHook(HC_ACTION, event.vk, data)) return false;
    // The hook may have moved the focus: the key goes where it is now.
    *out = Make(KeyTarget(), message, event.vk, data);
    if (!out->hwnd) return false;
    lastKeyChar = up ? 0 : event.ch;
    lastWasKey = !up;
    return true;
}

bool CharMessage(const InputEvent& event, MSG* out) {
    const HWND target = KeyTarget();
    if (!target) return false;
    *out = Make(target, WM_CHAR, event.ch, 1);
    return true;
}

// A click on a control of the active window by its id: a press and release at its centre,
// which come next. A hidden control cannot be hit with the mouse: it is pressed directly,
// and the release follows it.
bool ClickControl(const InputEvent& event, MSG* out) {
    const HWND control = FindClickTarget(event.controlId);
    Window* window = Find(control);
    if (!window) return false;
    if (!IsReallyVisible(control)) {
        *out = Make(control, WM_LBUTTONDOWN, 0, 0);
        SetCaptureWindow(control);
        InputEvent release;
        release.kind = InputEvent::MOUSE_UP;
        release.window = control;
        input.push_front(release);
        return true;
    }
    const RECT rect = WindowOnScreen(*window);
    InputEvent press;
    press.kind = InputEvent::MOUSE_DOWN;
    press.point = {static_cast<INT>((rect.left + rect.right) / 2), static_cast<INT>((rect.top + rect.bottom) / 2)};
    InputEvent release = press;
    release.kind = InputEvent::MOUSE_UP;
    input.push_front(release);
    input.push_front(press);
    return false;
}

UINT MouseMessageOf(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::MOUSE_DOWN: return WM_LBUTTONDOWN;
    case InputEvent::MOUSE_UP: return WM_LBUTTONUP;
    case InputEvent::MOUSE_DBLCLK: return WM_LBUTTONDBLCLK;
    default: return WM_MOUSEMOVE;
    }
}

// The mouse message for `window`, the point in its client coordinates.
MSG MouseMessageFor(HWND window, const InputEvent& event) {
    POINT point = event.point;
    if (Find(window)) ScreenToClient(window, &point);
    return Make(window, MouseMessageOf(event.kind), event.kind == InputEvent::MOUSE_UP ? 0 : 1,
                MAKELONG(point.x, point.y));
}

// A press on a caption's system-menu box: a click opens the menu, a double click closes the
// window. False (with a beep) when the window takes no input.
bool SystemBoxPress(HWND top, const InputEvent& event, MSG* out) {
    if (!IsReallyEnabled(top)) {
        MessageBeep(0);
        return false;
    }
    if (top != ActiveWindow()) Activate(top);
    const WPARAM command = event.kind == InputEvent::MOUSE_DBLCLK ? SC_CLOSE : SC_MOUSEMENU;
    *out = Make(top, WM_SYSCOMMAND, command, MAKELONG(event.point.x, event.point.y));
    return true;
}

// The window under the point when the point is on its system-menu box, else 0.
HWND SystemBoxAt(POINT screen) {
    const HWND top = WindowAt(screen);
    Window* window = Find(top);
    return window && RectContains(SystemBoxOnScreen(*window), screen) ? top : 0;
}

// The mouse on the windows: to the window that captured it, else to the control (or the
// window) under it; a press activates the window it lands in.
bool MouseOnWindows(const InputEvent& event, bool press, MSG* out) {
    HWND target = CaptureWindow();
    if (!target && event.kind != InputEvent::MOUSE_MOVE && ScrollBarMouse(event.point, press)) return false;
    if (!target && event.window && event.kind == InputEvent::MOUSE_UP) target = event.window;
    const HWND top = target ? TopLevelOf(target) : WindowAt(event.point);
    if (!top) return false;
    if (!target) {
        const HWND child = ChildAt(top, event.point);
        target = child ? child : top;
    }
    if (!IsReallyEnabled(target) || !IsReallyEnabled(top)) {
        if (event.kind == InputEvent::MOUSE_DOWN) MessageBeep(0);
        return false;
    }
    if (event.kind == InputEvent::MOUSE_DOWN && top != ActiveWindow()) Activate(top);
    *out = MouseMessageFor(target, event);
    return true;
}

bool MouseMessage(const InputEvent& event, MSG* out) {
    // A menu or a keyboard move takes the mouse wherever it is.
    if (Find(inputOwner)) {
        *out = MouseMessageFor(inputOwner, event);
        return true;
    }
    if (event.kind == InputEvent::MOUSE_MOVE && ScrollBarDrag(event.point)) return false;
    // The second click of a double click works the scroll bar like the first.
    const bool press = event.kind == InputEvent::MOUSE_DOWN || event.kind == InputEvent::MOUSE_DBLCLK;
    if (press && !CaptureWindow()) {
        if (const HWND top = SystemBoxAt(event.point)) return SystemBoxPress(top, event, out);
    }
    return MouseOnWindows(event, press, out);
}

bool DropMessage(const InputEvent& event, MSG* out) {
    const HWND target = TopLevelOf(event.window ? event.window : WindowAt(event.point));
    Window* window = Find(target);
    if (!window || !window->acceptsDrops) return false;
    std::vector<std::string> names;
    for (const std::string& host : event.files) {
        std::string dosName = codepage::AnsiPath(dos::HostToDos(host));
        if (!dosName.empty()) names.push_back(dosName);
    }
    POINT point = event.point;
    ScreenToClient(target, &point);
    *out = Make(target, WM_DROPFILES, NewDrop(names, point), 0);
    return true;
}

// The window manager closes, minimises or restores a window: as from its system menu.
bool SystemCommandMessage(const InputEvent& event, MSG* out) {
    if (!Find(event.window)) return false;
    UINT command = SC_CLOSE;
    if (event.kind == InputEvent::MINIMIZE) command = SC_MINIMIZE;
    if (event.kind == InputEvent::RESTORE) command = SC_RESTORE;
    *out = Make(event.window, WM_SYSCOMMAND, command, 0);
    return true;
}

// The window manager moved or sized a window: the window hears of it at once, no message
// is queued.
void TakeMove(const InputEvent& event) {
    Window* window = Find(event.window);
    if (!window || window->iconic) return;
    const RECT& r = window->rect;
    if (r.left == event.rect.left && r.top == event.rect.top && r.right == event.rect.right &&
        r.bottom == event.rect.bottom) {
        return;
    }
    SetWindowRectInternal(event.window, event.rect, true);
}

bool MessageFor(const InputEvent& event, MSG* out) {
    switch (event.kind) {
    case InputEvent::KEY_DOWN:
    case InputEvent::KEY_UP:
        return KeyMessage(event, out);
    case InputEvent::CHAR:
        return CharMessage(event, out);
    case InputEvent::CLICK_CONTROL:
        return ClickControl(event, out);
    case InputEvent::MOUSE_DOWN:
    case InputEvent::MOUSE_UP:
    case InputEvent::MOUSE_DBLCLK:
    case InputEvent::MOUSE_MOVE:
        return MouseMessage(event, out);
    case InputEvent::DROP_FILES:
        return DropMessage(event, out);
    case InputEvent::CLOSE:
    case InputEvent::MINIMIZE:
    case InputEvent::RESTORE:
        return SystemCommandMessage(event, out);
    case InputEvent::CANCEL_MODE:
        if (!Find(inputOwner)) return false;
        *out = Make(inputOwner, WM_CANCELMODE, 0, 0);
        return true;
    case InputEvent::END_SESSION:
        EndSession();
    case InputEvent::MOVED:
        TakeMove(event);
        return false;
    }
    return false;
}

// Turns queued input events into a message, the first that makes one. False when the
// input queue ran out without one.
bool TakeInput(MSG* out) {
    while (!input.empty()) {
        const InputEvent event = input.front();
        input.pop_front();
        if (MessageFor(event, out)) return true;
    }
    return false;
}

// Looks at the backend once, without waiting, and queues what it has.
void PollBackend() {
    InputEvent event;
    while (CurrentBackend().WaitInput(0, &event) == WaitResult::EVENT) input.push_back(event);
}

bool TakePaint(MSG* out) {
    for (HWND top : TopLevelWindows()) {
        std::vector<HWND> pending = {top};
        while (!pending.empty()) {
            HWND handle = pending.back();
            pending.pop_back();
            Window* window = Find(handle);
            if (!window) continue;
            if (window->updatePending) {
                if (IsControlClass(window->className) || !IsReallyVisible(handle)) {
                    window->updatePending = false;
                } else {
                    *out = Make(handle, WM_PAINT, 0, 0);
                    return true;
                }
            }
            pending.insert(pending.end(), window->children.begin(), window->children.end());
        }
    }
    return false;
}

std::string DescribeModal() {
    std::string what = "a modal loop waits for input that the script does not provide";
    const HWND active = ActiveWindow();
    if (Window* window = Find(active)) {
        what += ": window \"" + window->text + "\"";
        for (HWND child : window->children) {
            Window* control = Find(child);
            if (control && control->className == "STATIC" && !control->text.empty()) {
                what += " \"" + control->text + "\"";
            }
        }
    }
    return what;
}

// One look for a message; waits for input when `wait` is set. Returns 1 for a message, 0
// for the quit message, -1 for nothing (only when not waiting).
int Retrieve(MSG* msg, bool wait, bool remove) {
    for (;;) {
        if (aborting) {
            *msg = Make(0, WM_QUIT, 0, 0);
            return 0;
        }
        if (!posted.empty()) {
            Posted next = posted.front();
            if (remove) posted.pop_front();
            *msg = next.message;
            lastRetrieved = *msg;
            lastDelivery = next.how;
            return 1;
        }
        PollBackend();
        if (remove && TakeInput(msg)) {
            lastRetrieved = *msg;
            lastDelivery = Delivery::INPUT;
            return 1;
        }
        if (quitPending) {
            *msg = Make(0, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
            if (remove) quitPending = false;
            return 0;
        }
        if (TakePaint(msg) || TakeDueTimer(0, msg)) {
            lastRetrieved = *msg;
            lastDelivery = Delivery::SYNTHESISED;
            return 1;
        }
        if (!wait) return -1;
        InputEvent event;
        switch (CurrentBackend().WaitInput(NextTimerDelay(), &event)) {
        case WaitResult::EVENT:
            input.push_back(event);
            break;
        case WaitResult::TIMEOUT:
            break;
        case WaitResult::STARVED:
            if (modalDepth > 0) {
                CurrentBackend().ReportStarved(DescribeModal());
                aborting = true;
            } else {
                quitPending = true;
            }
            break;
        }
    }
}

}  // namespace

void SetInputOwner(HWND window) { inputOwner = window; }
HWND InputOwner() { return Find(inputOwner) ? inputOwner : 0; }

bool RunNestedLoop(HWND window, bool (*done)(HWND window), void (*dispatch)(HWND window, MSG* msg)) {
    ++modalDepth;
    MSG msg;
    bool ended = false;
    while (Find(window)) {
        if (done(window)) {
            ended = true;
            break;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit message ends this loop and goes on to the loops outside it.
            if (!aborting) PostQuitMessage(static_cast<INT>(msg.wParam));
            break;
        }
        dispatch(window, &msg);
    }
    --modalDepth;
    return ended;
}

void RunInputLoop(HWND owner, bool (*done)(HWND owner)) {
    const HWND previous = inputOwner;
    inputOwner = owner;
    RunNestedLoop(owner, done, [](HWND, MSG* msg) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    });
    inputOwner = previous;
}

int ModalDepth() { return modalDepth; }
bool Aborting() { return aborting; }

bool SessionEnding() { return sessionEnding; }
UINT KeyModifiers() { return modifiers; }

void ResetQueue() {
    posted.clear();
    input.clear();
    quitPending = false;
    quitCode = 0;
    modalDepth = 0;
    aborting = false;
    modifiers = MOD_NONE;
    inputOwner = 0;
    lastRetrieved = {};
    lastKeyChar = 0;
    lastWasKey = false;
}

LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery how) {
    Window* target = Find(window);
    if (!target || !target->proc) return 0;
    CurrentBackend().RecordMessage({window, message, wParam, lParam, how});
    return target->proc(window, message, wParam, lParam);
}

}  // namespace platform

using namespace platform;

BOOL GetMessage(MSG* lpMsg, HWND, UINT, UINT) {
    MSG scratch;
    if (!lpMsg) lpMsg = &scratch;
    return Retrieve(lpMsg, true, true) == 1 ? TRUE : FALSE;
}

BOOL PeekMessage(MSG* lpMsg, HWND, UINT, UINT, UINT wRemoveMsg) {
    MSG scratch;
    if (!lpMsg) lpMsg = &scratch;
    const int got = Retrieve(lpMsg, false, (wRemoveMsg & PM_REMOVE) != 0);
    return got >= 0 ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || !lastWasKey || !SameMessage(*lpMsg, lastRetrieved)) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return FALSE;
    lastWasKey = false;
    if (lastKeyChar == 0) return FALSE;
    const UINT message = lpMsg->message == WM_SYSKEYDOWN && (lpMsg->lParam & KEY_ALT_DOWN) ? WM_SYSCHAR : WM_CHAR;
    // The character comes next, before anything posted later, as it does from the keyboard.
    posted.push_front({Make(lpMsg->hwnd, message, lastKeyChar, lpMsg->lParam), Delivery::INPUT});
    return TRUE;
}

LONG DispatchMessage(const MSG* lpMsg) {
    if (!lpMsg) return 0;
    const Delivery how = SameMessage(*lpMsg, lastRetrieved) ? lastDelivery : Delivery::POSTED;
    return Deliver(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam, how);
}

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !Find(hWnd)) return FALSE;
    posted.push_back({Make(hWnd, Msg, wParam, lParam), InHook() ? Delivery::POSTED_HOOK : Delivery::POSTED});
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return Deliver(hWnd, Msg, wParam, lParam, Delivery::SENT);
}

void PostQuitMessage(INT nExitCode) {
    quitPending = true;
    quitCode = nExitCode;
}

INT GetKeyState(INT nVirtKey) {
    UINT held = 0;
    switch (nVirtKey) {
    case VK_SHIFT: held = MOD_SHIFT; break;
    case VK_CONTROL: held = MOD_CONTROL; break;
    case VK_MENU: held = MOD_ALT; break;
    default: return 0;
    }
    return (modifiers & held) ? static_cast<INT>(-0x8000) : 0;
}
