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
INT quitCode = 0;
int modalDepth = 0;
bool aborting = false;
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
HWND FindClickTarget(INT id) {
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

// The parts of a key message's lParam.
constexpr DWORD KEY_REPEAT_ONE = 1;        // bits 0-15: the repeat count
constexpr int KEY_SCAN_SHIFT = 16;         // bits 16-23: the scan code (here the key code)
constexpr DWORD KEY_ALT_DOWN = 1u << 29;   // the context code: Alt held
constexpr DWORD KEY_WAS_DOWN = 1u << 30;   // the previous state: the key was already down
constexpr DWORD KEY_RELEASING = 1u << 31;  // the transition state: the key goes up

LPARAM KeyData(const InputEvent& event, bool up) {
    DWORD data = KEY_REPEAT_ONE;
    data |= static_cast<DWORD>(event.vk & 0xFF) << KEY_SCAN_SHIFT;
    if (event.modifiers & MOD_ALT) data |= KEY_ALT_DOWN;
    if (event.repeat || up) data |= KEY_WAS_DOWN;
    if (up) data |= KEY_RELEASING;
    return static_cast<LPARAM>(data);
}

// Turns the first queued input event into a message. False when it gave none (the event was
// used up without one, or the input queue is empty).
bool TakeInput(MSG* out, Delivery* how) {
    while (!input.empty()) {
        InputEvent event = input.front();
        input.pop_front();
        switch (event.kind) {
        case InputEvent::KEY_DOWN:
        case InputEvent::KEY_UP: {
            modifiers = event.modifiers;
            const bool up = event.kind == InputEvent::KEY_UP;
            const HWND target = KeyTarget();
            if (!target) continue;
            const bool system = ((event.modifiers & MOD_ALT) && !(event.modifiers & MOD_CONTROL)) || event.vk == VK_F10;
            const UINT message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
            const LPARAM data = KeyData(event, up);
            // A menu's keys are the menu's own: the program's hook never sees them.
            if (!Find(inputOwner) && CallKeyboardHook(HC_ACTION, event.vk, data)) continue;
            *out = Make(KeyTarget(), message, event.vk, data);
            if (!out->hwnd) continue;
            *how = Delivery::INPUT;
            lastKeyChar = up ? 0 : event.ch;
            lastWasKey = !up;
            return true;
        }
        case InputEvent::CHAR: {
            const HWND target = KeyTarget();
            if (!target) continue;
            *out = Make(target, WM_CHAR, event.ch, 1);
            *how = Delivery::INPUT;
            return true;
        }
        case InputEvent::CLICK_CONTROL: {
            const HWND control = FindClickTarget(event.controlId);
            Window* window = Find(control);
            if (!window) continue;
            RECT rect = WindowOnScreen(*window);
            InputEvent down;
            down.kind = InputEvent::MOUSE_DOWN;
            down.point = {static_cast<INT>((rect.left + rect.right) / 2), static_cast<INT>((rect.top + rect.bottom) / 2)};
            InputEvent upEvent = down;
            upEvent.kind = InputEvent::MOUSE_UP;
            input.push_front(upEvent);
            input.push_front(down);
            // A hidden control cannot be hit with the mouse: press it directly.
            if (!IsReallyVisible(control)) {
                input.pop_front();
                input.pop_front();
                *out = Make(control, WM_LBUTTONDOWN, 0, 0);
                SetCaptureWindow(control);
                input.push_front([&] {
                    InputEvent release;
                    release.kind = InputEvent::MOUSE_UP;
                    release.window = control;
                    return release;
                }());
                *how = Delivery::INPUT;
                return true;
            }
            continue;
        }
        case InputEvent::MOUSE_DOWN:
        case InputEvent::MOUSE_UP:
        case InputEvent::MOUSE_DBLCLK:
        case InputEvent::MOUSE_MOVE: {
            const UINT mouseMessage = event.kind == InputEvent::MOUSE_DOWN     ? WM_LBUTTONDOWN
                                      : event.kind == InputEvent::MOUSE_UP     ? WM_LBUTTONUP
                                      : event.kind == InputEvent::MOUSE_DBLCLK ? WM_LBUTTONDBLCLK
                                                                               : WM_MOUSEMOVE;
            if (Find(inputOwner)) {
                POINT point = event.point;
                ScreenToClient(inputOwner, &point);
                *out = Make(inputOwner, mouseMessage, event.kind == InputEvent::MOUSE_UP ? 0 : 1,
                            MAKELONG(point.x, point.y));
                *how = Delivery::INPUT;
                return true;
            }
            if (event.kind == InputEvent::MOUSE_MOVE && ScrollBarDrag(event.point)) continue;
            // The second click of a double click works the scroll bar like the first.
            const bool press = event.kind == InputEvent::MOUSE_DOWN || event.kind == InputEvent::MOUSE_DBLCLK;
            if (press && !CaptureWindow()) {
                // The caption's system-menu box: a click opens the menu, a double click closes.
                const HWND top = WindowAt(event.point);
                Window* window = Find(top);
                if (window && RectContains(SystemBoxOnScreen(*window), event.point)) {
                    if (!IsReallyEnabled(top)) {
                        MessageBeep(0);
                        continue;
                    }
                    if (top != ActiveWindow()) Activate(top);
                    const WPARAM command = event.kind == InputEvent::MOUSE_DBLCLK ? SC_CLOSE : SC_MOUSEMENU;
                    *out = Make(top, WM_SYSCOMMAND, command, MAKELONG(event.point.x, event.point.y));
                    *how = Delivery::INPUT;
                    return true;
                }
            }
            HWND target = CaptureWindow();
            if (!target && event.kind != InputEvent::MOUSE_MOVE && ScrollBarMouse(event.point, press)) continue;
            if (!target && event.window && event.kind == InputEvent::MOUSE_UP) target = event.window;
            const HWND top = target ? TopLevelOf(target) : WindowAt(event.point);
            if (!top) continue;
            if (!target) {
                const HWND child = ChildAt(top, event.point);
                target = child ? child : top;
            }
            if (!IsReallyEnabled(target) || !IsReallyEnabled(top)) {
                if (event.kind == InputEvent::MOUSE_DOWN) MessageBeep(0);
                continue;
            }
            if (event.kind == InputEvent::MOUSE_DOWN && top != ActiveWindow()) Activate(top);
            POINT point = event.point;
            if (Find(target)) ScreenToClient(target, &point);
            UINT message = WM_MOUSEMOVE;
            if (event.kind == InputEvent::MOUSE_DOWN) message = WM_LBUTTONDOWN;
            if (event.kind == InputEvent::MOUSE_UP) message = WM_LBUTTONUP;
            if (event.kind == InputEvent::MOUSE_DBLCLK) message = WM_LBUTTONDBLCLK;
            *out = Make(target, message, event.kind == InputEvent::MOUSE_UP ? 0 : 1, MAKELONG(point.x, point.y));
            *how = Delivery::INPUT;
            return true;
        }
        case InputEvent::DROP_FILES: {
            HWND target = event.window ? event.window : WindowAt(event.point);
            target = TopLevelOf(target);
            Window* window = Find(target);
            if (!window || !window->acceptsDrops) continue;
            std::vector<std::string> names;
            for (const std::string& host : event.files) {
                std::string dosName = codepage::AnsiPath(dos::HostToDos(host));
                if (!dosName.empty()) names.push_back(dosName);
            }
            POINT point = event.point;
            ScreenToClient(target, &point);
            *out = Make(target, WM_DROPFILES, NewDrop(names, point), 0);
            *how = Delivery::INPUT;
            return true;
        }
        case InputEvent::CLOSE:
            if (!Find(event.window)) continue;
            *out = Make(event.window, WM_SYSCOMMAND, SC_CLOSE, 0);
            *how = Delivery::INPUT;
            return true;
        case InputEvent::MINIMIZE:
        case InputEvent::RESTORE:
            if (!Find(event.window)) continue;
            *out = Make(event.window, WM_SYSCOMMAND, event.kind == InputEvent::MINIMIZE ? SC_MINIMIZE : SC_RESTORE, 0);
            *how = Delivery::INPUT;
            return true;
        case InputEvent::CANCEL_MODE:
            if (!Find(inputOwner)) continue;
            *out = Make(inputOwner, WM_CANCELMODE, 0, 0);
            *how = Delivery::INPUT;
            return true;
        case InputEvent::END_SESSION:
            EndSession();
        case InputEvent::MOVED: {
            Window* window = Find(event.window);
            if (!window || window->iconic) continue;
            const RECT& r = window->rect;
            if (r.left == event.rect.left && r.top == event.rect.top && r.right == event.rect.right &&
                r.bottom == event.rect.bottom) {
                continue;
            }
            SetWindowRectInternal(event.window, event.rect, true);
            continue;
        }
        }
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
        Delivery how = Delivery::INPUT;
        if (remove && TakeInput(msg, &how)) {
            lastRetrieved = *msg;
            lastDelivery = how;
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
        // Folders are indexed in slices while nothing waits, so that a command's search
        // need not read them; input is looked for again after each slice.
        if (dos::IndexWhenIdle()) continue;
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

namespace {
bool sessionEnding = false;
}

bool SessionEnding() { return sessionEnding; }

void EndSession() {
    // As when the desktop logs out: the windows may keep their work, but nobody is there to
    // answer a question any more.
    sessionEnding = true;
    for (HWND top : TopLevelWindows()) {
        if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, TRUE, 0);
    }
    std::fflush(nullptr);
    std::exit(0);
}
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

void PostInternal(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    posted.push_back({Make(window, message, wParam, lParam), InHook() ? Delivery::POSTED_HOOK : Delivery::POSTED});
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
    const UINT message = lpMsg->message == WM_SYSKEYDOWN && (lpMsg->lParam & (1L << 29)) ? WM_SYSCHAR : WM_CHAR;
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
    PostInternal(hWnd, Msg, wParam, lParam);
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
