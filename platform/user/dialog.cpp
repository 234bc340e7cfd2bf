// The dialog manager: dialogs built from the program's templates, modal loops, the keyboard
// interface of dialogs (Tab, arrows, Enter, Esc, mnemonics) and the dialog item services.
#include "platform/core.h"

#include <cctype>
#include <cstring>

#include "platform/user/resource.h"

namespace platform {

namespace {

// The registered resource table, kept by pointer and not copied; until RegisterResources stores
// one, every template and icon lookup here returns null.
const ResourceTable* resources = nullptr;

// Looks through the templates in table order and compares names with lstrcmpi, so case is ignored;
// if two templates share a name, the first one wins.
const DialogTemplate* FindDialogTemplate(const char* name) {
    if (!resources || !name) return nullptr;
    for (int i = 0; i < resources->dialogCount; ++i) {
        if (lstrcmpi(resources->dialogs[i]->name, name) == 0) return resources->dialogs[i];
    }
    return nullptr;
}

bool CanTakeFocus(HWND handle) {
    Window* window = Find(handle);
    // Controls of class STATIC never take the focus, so labels are skipped by Tab, the arrow keys
    // and mnemonics.
    return window && IsReallyVisible(handle) && IsReallyEnabled(handle) && window->className != "STATIC";
}

// The next (or previous) control with a tab stop after `from`, wrapping round.
HWND NextTabStop(HWND dialog, HWND from, bool backwards) {
    Window* window = Find(dialog);
    if (!window || window->children.empty()) return 0;
    const std::vector<HWND>& children = window->children;
    const int count = static_cast<int>(children.size());
    // The loop keeps the last index that matches `from`. When `from` is not a child, forwards
    // starts at count - 1 so the first step lands on child 0, and backwards starts at 0 so it
    // lands on the last child.
    int start = -1;
    for (int i = 0; i < count; ++i) {
        if (children[static_cast<size_t>(i)] == from) start = i;
    }
    if (start < 0) start = backwards ? 0 : count - 1;
    for (int step = 1; step <= count; ++step) {
        // Adding count before the second modulo keeps a negative remainder in range: with count 4,
        // start 0, backwards, step 1 gives (-1 % 4 + 4) % 4 = 3. The final step reaches `from`
        // itself, so a lone tab stop keeps the focus.
        const int i = ((start + (backwards ? -step : step)) % count + count) % count;
        const HWND candidate = children[static_cast<size_t>(i)];
        Window* control = Find(candidate);
        if (control && (control->style & WS_TABSTOP) && CanTakeFocus(candidate)) return candidate;
    }
    return 0;
}

// Walks the children in creation order and returns the first with WS_TABSTOP that can take the
// focus, or 0 when there is none.
HWND FirstTabStop(HWND dialog) {
    Window* window = Find(dialog);
    if (!window) return 0;
    for (HWND child : window->children) {
        Window* control = Find(child);
        if (control && (control->style & WS_TABSTOP) && CanTakeFocus(child)) return child;
    }
    return 0;
}

// The next or previous control of the focused control's group, wrapping within the group.
HWND NextInGroup(HWND dialog, HWND from, bool backwards) {
    Window* window = Find(dialog);
    if (!window) return 0;
    const std::vector<HWND>& children = window->children;
    const int count = static_cast<int>(children.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (children[static_cast<size_t>(i)] == from) at = i;
    }
    if (at < 0) return 0;
    // A group begins at child 0 or at any child with WS_GROUP, and it runs up to the child before
    // the next such start.
    auto startsGroup = [&](int i) {
        Window* control = Find(children[static_cast<size_t>(i)]);
        return i == 0 || (control && (control->style & WS_GROUP));
    };
    int first = at;
    while (!startsGroup(first)) --first;
    int last = at;
    while (last + 1 < count && !startsGroup(last + 1)) ++last;
    const int size = last - first + 1;
    // step stays below size, so `from` itself is never returned and a one-control group gives 0.
    // Example: six children with WS_GROUP on 2 and 5 and at = 3 give first 2, last 4, size 3.
    // Forwards, step 1 picks child 4; backwards, it picks child 2. WS_TABSTOP is not checked here.
    for (int step = 1; step < size; ++step) {
        const int offset = ((at - first + (backwards ? -step : step)) % size + size) % size;
        const HWND candidate = children[static_cast<size_t>(first + offset)];
        if (CanTakeFocus(candidate)) return candidate;
    }
    return 0;
}

void FocusControl(HWND control) {
    SetFocus(control);
    const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    // A control that reports DLGC_HASSETSEL gets all its text selected, from 0 to 0xFFFF, as it
    // gains the focus.
    if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

// A disabled control only beeps. An auto check box flips its check before WM_COMMAND is sent, so
// the dialog procedure reads the new state. wParam carries the id, and lParam carries the handle
// with BN_CLICKED.
void Press(HWND dialog, HWND control) {
    Window* window = Find(control);
    if (!window) return;
    if (!IsReallyEnabled(control)) {
        MessageBeep(0);
        return;
    }
    const DWORD type = window->style & BS_TYPEMASK;
    if (window->className == "BUTTON" && type == BS_AUTOCHECKBOX) {
        SendMessage(control, BM_SETCHECK, window->button.check ? 0 : 1, 0);
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(window->id), MAKELONG(control, BN_CLICKED));
}

// Carries out the control whose mnemonic is `ch`; false when none has it.
bool DoMnemonic(HWND dialog, char ch) {
    // The character is lowered with tolower and compared with what Mnemonic gives for each visible
    // control's text. STATIC controls with SS_NOPREFIX are passed over.
    Window* window = Find(dialog);
    if (!window || ch == 0) return false;
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The loop works on a copy of the children, so windows added or removed by the messages it
    // sends cannot disturb the walk.
    const std::vector<HWND> children = window->children;
    for (size_t i = 0; i < children.size(); ++i) {
        Window* control = Find(children[i]);
        if (!control || !IsReallyVisible(children[i]) || (control->style & SS_NOPREFIX && control->className == "STATIC")) {
            continue;
        }
        if (Mnemonic(control->text) != wanted) continue;
        if (control->className == "STATIC") {
            // A label hands the focus to the control that follows it.
            for (size_t j = i + 1; j < children.size(); ++j) {
                if (CanTakeFocus(children[j])) {
                    FocusControl(children[j]);
                    break;
                }
            }
            // The mnemonic counts as handled even when no later control can take the focus.
            return true;
        }
        if (control->className == "BUTTON") {
            // Check boxes and other non-push buttons take the focus before they are pressed; push
            // buttons are pressed and the focus stays where it was.
            if (!IsPushButton(*control)) SetFocus(children[i]);
            Press(dialog, children[i]);
            return true;
        }
        FocusControl(children[i]);
        return true;
    }
    return false;
}

int DefaultId(HWND dialog) {
    const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // The low word is read as signed 16 bits, so a negative id comes back intact. When the answer
    // lacks DC_HASDEFID, IDOK is used.
    return HIWORD(answer) == DC_HASDEFID ? static_cast<int16_t>(LOWORD(answer)) : IDOK;
}

LRESULT DefaultDialogProcessing(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hDlg);
    if (!window) return 0;
    switch (message) {
    // Reports the first BUTTON whose type is BS_DEFPUSHBUTTON; when there is none it answers 0,
    // which makes DefaultId fall back to IDOK.
    case DM_GETDEFID:
        for (HWND child : window->children) {
            Window* control = Find(child);
            if (control && control->className == "BUTTON" && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                return MAKELONG(control->id, DC_HASDEFID);
            }
        }
        return 0;
    // Rewrites the type of every push button: the one whose id matches becomes the default and all
    // the others plain. Each one is repainted.
    case DM_SETDEFID:
        for (HWND child : window->children) {
            Window* control = Find(child);
            if (!control || !IsPushButton(*control)) continue;
            const bool isDefault = control->id == static_cast<INT>(wParam);
            control->style = (control->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            Invalidate(child, false);
        }
        return TRUE;
    // Closing acts as Cancel. The command is posted, not sent, so it runs after this message
    // returns. If a cancel button exists but is disabled, closing only beeps.
    case WM_CLOSE: {
        const HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (cancel && !IsReallyEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        // On activation the focus goes back to the last focused control if it still belongs to the
        // dialog and can take the focus; otherwise it goes to the first tab stop.
        if (wParam != 0) {
            HWND target = window->lastFocus;
            if (!target || !IsDescendant(hDlg, target) || !CanTakeFocus(target)) target = FirstTabStop(hDlg);
            if (target) SetFocus(target);
        }
        return 0;
    case WM_SETFOCUS: {
        HWND target = FirstTabStop(hDlg);
        if (target) SetFocus(target);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means wParam is the control's handle. Otherwise a nonzero
        // wParam moves backwards from the current focus.
        const HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam) : NextTabStop(hDlg, GetFocus(), wParam != 0);
        if (target) FocusControl(target);
        return 0;
    }
    case WM_ERASEBKGND:
        // Answering 1 reports the background as already erased.
        return 1;
    default:
        return DefWindowProc(hDlg, message, wParam, lParam);
    }
}

// A rectangle given in dialog units, in pixels.
struct Pixels {
    int x, y, width, height;
};

Pixels PixelsOf(int x, int y, int width, int height) {
    // Each value is multiplied before it is divided, so precision is lost only once, and integer
    // division drops any fraction of a pixel.
    return {x * DIALOG_BASE_X / 4, y * DIALOG_BASE_Y / 8, width * DIALOG_BASE_X / 4, height * DIALOG_BASE_Y / 8};
}

}  // namespace

Window* CreateDialogWindow(const char* caption, DWORD style, const RECT& client, HWND owner, DLGPROC proc) {
    CreateParams params;
    params.className = "#32770";
    params.text = caption;
    params.style = style;
    params.x = client.left;
    params.y = client.top;
    params.width = client.right - client.left;
    params.height = client.bottom - client.top;
    params.owner = owner;
    // Windows of this class all run DialogWindowProc. The program's procedure is attached only
    // after creation, so messages sent while the window is being created reach the default
    // processing alone.
    params.proc = DialogWindowProc;
    Window* window = Find(CreateWindowInternal(params));
    if (window) window->dialogProc = proc;
    return window;
}

namespace {

// Unless DS_ABSALIGN is set, the template's position is taken relative to the owner's client area.
// The frame is the client size plus the non-client insets; it is placed on the screen, and the
// insets are then taken off again to get the client rectangle.
HWND BuildDialog(const char* name, HWND owner, DLGPROC proc) {
    const DialogTemplate* dialog = FindDialogTemplate(name);
    if (!dialog) return 0;
    const Pixels place = PixelsOf(dialog->x, dialog->y, dialog->cx, dialog->cy);
    POINT corner = {static_cast<INT>(place.x), static_cast<INT>(place.y)};
    if (owner && !(dialog->style & DS_ABSALIGN) && Find(owner)) ClientToScreen(owner, &corner);
    RECT insets;
    NonClientSize(dialog->style, true, &insets);
    const int insetsWidth = insets.left + insets.right;
    const int insetsHeight = insets.top + insets.bottom;
    // A dialog of a window near the screen's edge still comes up wholly on the screen.
    const RECT outer = PlaceOnScreen(
        MakeRect(corner.x, corner.y, corner.x + insetsWidth + place.width, corner.y + insetsHeight + place.height));

    // WS_VISIBLE is removed so that every control exists before the dialog first shows.
    Window* window = CreateDialogWindow(
        dialog->caption, dialog->style & ~WS_VISIBLE,
        MakeRect(outer.left + insets.left, outer.top + insets.top, outer.right - insets.right, outer.bottom - insets.bottom),
        owner, proc);
    if (!window) return 0;
    const HWND hDlg = window->handle;

    for (int i = 0; i < dialog->itemCount; ++i) {
        const DialogItemTemplate& item = dialog->items[i];
        const Pixels box = PixelsOf(item.x, item.y, item.cx, item.cy);
        CreateParams control;
        control.className = item.className;
        control.text = item.text;
        control.style = item.style | WS_CHILD;
        control.x = box.x;
        control.y = box.y;
        control.width = box.width;
        control.height = box.height;
        control.parent = hDlg;
        control.id = item.id;
        // If any control fails, the whole dialog is destroyed and 0 is returned.
        if (!CreateWindowInternal(control)) {
            DestroyWindow(hDlg);
            return 0;
        }
    }

    const HWND first = FirstTabStop(hDlg);
    // WM_INITDIALOG receives the first tab stop in wParam. A nonzero answer records that control
    // as lastFocus, which WM_ACTIVATE later focuses.
    const LRESULT focusFirst = Deliver(hDlg, WM_INITDIALOG, first, 0, Delivery::SENT);
    // The dialog is looked up again because its procedure may have destroyed it during
    // WM_INITDIALOG.
    window = Find(hDlg);
    if (!window) return 0;
    if (focusFirst && first && Find(first)) window->lastFocus = first;
    // The dialog is not shown if EndDialog was called during initialisation.
    if ((dialog->style & WS_VISIBLE) && !window->ended) ShowWindow(hDlg, SW_SHOWNORMAL);
    return hDlg;
}

// A modal window is about to go: the activation, and with it the keyboard, goes back to the
// window that had it before (a box under the help), else to the modal window's owner.
void ActivateAfterModal(HWND modal, HWND previous, HWND owner) {
    HWND back = owner;
    // The previous window wins only if it still exists, is visible and enabled, and is not the
    // modal window; otherwise the owner is used. Nothing is activated when that choice is the
    // modal window or no longer exists.
    if (previous != modal && Find(previous) && IsReallyVisible(previous) && IsReallyEnabled(previous)) back = previous;
    if (Find(back) && back != modal) Activate(back);
}

// Set by EndDialog; the nested loop stops once this turns true.
bool DialogEnded(HWND dialog) { return Find(dialog)->ended; }

void DispatchToDialog(HWND dialog, MSG* msg) {
    if (!IsDialogMessage(dialog, msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}

// Runs messages, the dialog's keyboard interface first, until the dialog ends; its result, or
// 0 when it went otherwise.
int RunModalLoop(HWND dialog) {
    return RunNestedLoop(dialog, DialogEnded, DispatchToDialog) ? Find(dialog)->endResult : 0;
}

}  // namespace

// Only plain and default push buttons count; check boxes and radio buttons do not.
bool IsPushButton(const Window& window) {
    if (window.className != "BUTTON") return false;
    const DWORD type = window.style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

LRESULT CALLBACK DialogWindowProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hDlg);
    if (!window) return 0;
    if (window->dialogProc) {
        const BOOL handled = window->dialogProc(hDlg, message, wParam, lParam);
        // A nonzero answer means the message was handled and is returned. The answer to
        // WM_INITDIALOG is returned even when it is zero, so the default processing never sees
        // that message.
        if (handled || message == WM_INITDIALOG) return handled;
    }
    return DefaultDialogProcessing(hDlg, message, wParam, lParam);
}

int RunModal(HWND modal, HWND owner, HWND previousActive) {
    // The owner is disabled for the life of the loop. It is enabled again only if it was enabled
    // before and still exists.
    Find(modal)->modal = true;
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // A dialog may end already while it starts: it goes without being shown.
    if (Window* window = Find(modal); window && !window->ended) ShowWindow(modal, SW_SHOWNORMAL);
    const int result = RunModalLoop(modal);
    if (ownerWasEnabled && Find(owner)) EnableWindow(owner, TRUE);
    // Hand the activation back before the window goes, so the focus returns where it was.
    ActivateAfterModal(modal, previousActive, owner);
    DestroyWindow(modal);
    return result;
}

void RegisterResources(const ResourceTable* table) { resources = table; }
const ResourceTable* Resources() { return resources; }

const IconResource* FindIcon(const char* name) {
    if (!resources || !name) return nullptr;
    for (int i = 0; i < resources->iconCount; ++i) {
        if (lstrcmpi(resources->icons[i]->name, name) == 0) return resources->icons[i];
    }
    return nullptr;
}

}  // namespace platform

using namespace platform;

// The dialog is modeless, and its keyboard interface works only for messages the caller passes
// through IsDialogMessage. The instance handle is ignored because templates come from the
// registered table.
HWND CreateDialog(HINSTANCE, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc) {
    return BuildDialog(lpTemplateName, hWndParent, lpDialogFunc);
}

INT DialogBox(HINSTANCE, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc) {
    // Returns -1 while aborting, when the template is missing or when building fails. The active
    // window is read before the dialog is built.
    if (Aborting()) return -1;
    const HWND previousActive = ActiveWindow();
    const HWND hDlg = BuildDialog(lpTemplateName, hWndParent, lpDialogFunc);
    if (!hDlg) return -1;
    return static_cast<INT>(RunModal(hDlg, hWndParent, previousActive));
}

// Only marks the dialog as ended and stores the result. RunModal's loop notices the mark and
// destroys the window; a modeless dialog is not destroyed here.
void EndDialog(HWND hDlg, INT nResult) {
    Window* window = Find(hDlg);
    if (!window) return;
    window->ended = true;
    window->endResult = nResult;
}

// Accepts only messages for the dialog or its descendants. Every message it accepts returns TRUE,
// because whatever the keyboard handling leaves is translated and dispatched at the end, so the
// caller must not dispatch it again.
BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg) {
    if (!lpMsg || !Find(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsDescendant(hDlg, lpMsg->hwnd)) return FALSE;
    const HWND focus = GetFocus();
    switch (lpMsg->message) {
    case WM_KEYDOWN: {
        const LRESULT code = SendMessage(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, 0);
        if (code & DLGC_WANTALLKEYS) break;
        switch (lpMsg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) break;
            // Shift reverses the direction. Tab is consumed even when no tab stop is found.
            if (HWND next = NextTabStop(hDlg, focus, (KeyModifiers() & MOD_SHIFT) != 0)) FocusControl(next);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) break;
            // Left and Up move backwards within the group, Right and Down forwards.
            if (HWND next = NextInGroup(hDlg, focus, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP)) {
                FocusControl(next);
            }
            return TRUE;
        case VK_RETURN: {
            Window* focused = Find(focus);
            HWND button = 0;
            // Enter presses the focused push button if it belongs to the dialog, otherwise the
            // default button. If neither exists, a WM_COMMAND with the default id and lParam 0 is
            // sent.
            if (focused && IsPushButton(*focused) && IsDescendant(hDlg, focus)) {
                button = focus;
            } else {
                button = GetDlgItem(hDlg, DefaultId(hDlg));
            }
            if (button) {
                Press(hDlg, button);
            } else {
                SendMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(DefaultId(hDlg)), 0);
            }
            return TRUE;
        }
        case VK_ESCAPE: {
            // Works like WM_CLOSE, except that the command is sent rather than posted.
            const HWND cancel = GetDlgItem(hDlg, IDCANCEL);
            if (cancel && !IsReallyEnabled(cancel)) {
                MessageBeep(0);
                return TRUE;
            }
            SendMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
            return TRUE;
        }
        default:
            break;
        }
        break;
    }
    case WM_CHAR: {
        const LRESULT code = SendMessage(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, 0);
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        // Enter, Esc and Tab arrive as characters after their WM_KEYDOWN has already acted, so
        // they are swallowed here.
        if (lpMsg->wParam == '\r' || lpMsg->wParam == 27 || lpMsg->wParam == '\t') return TRUE;
        if (DoMnemonic(hDlg, static_cast<char>(lpMsg->wParam))) return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // Alt-key mnemonics are tried whatever dialog code the focused control reports.
        if (DoMnemonic(hDlg, static_cast<char>(lpMsg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}

HWND GetDlgItem(HWND hDlg, INT nIDDlgItem) {
    Window* window = Find(hDlg);
    if (!window) return 0;
    // Only direct children are searched, and the first with a matching id wins.
    for (HWND child : window->children) {
        Window* control = Find(child);
        if (control && control->id == nIDDlgItem) return child;
    }
    return 0;
}

INT GetDlgCtrlID(HWND hWnd) {
    Window* window = Find(hWnd);
    return window ? window->id : 0;
}

INT GetDlgItemText(HWND hDlg, INT nIDDlgItem, LPSTR lpString, INT nMaxCount) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (!control) {
        // A missing control still leaves an empty string in any buffer that has room.
        if (lpString && nMaxCount > 0) lpString[0] = '\0';
        return 0;
    }
    return GetWindowText(control, lpString, nMaxCount);
}

void SetDlgItemText(HWND hDlg, INT nIDDlgItem, LPCSTR lpString) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (control) SetWindowText(control, lpString);
}

LRESULT SendDlgItemMessage(HWND hDlg, INT nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    // A missing control gives 0, which cannot be told apart from a control that answered 0.
    return control ? SendMessage(control, Msg, wParam, lParam) : 0;
}

void CheckDlgButton(HWND hDlg, INT nIDButton, UINT uCheck) {
    SendDlgItemMessage(hDlg, nIDButton, BM_SETCHECK, uCheck, 0);
}

UINT IsDlgButtonChecked(HWND hDlg, INT nIDButton) {
    return static_cast<UINT>(SendDlgItemMessage(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

// The procedure comes back unchanged, and freeing it does nothing.
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE) { return lpProc; }
void FreeProcInstance(FARPROC) {}
