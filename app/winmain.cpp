// Start-up and the message loop: one copy of the program at a time, the main dialog, the
// keyboard hook, and the loop that hands out every message until the window closes.
#include "app/main_window.h"
#include "app/shared.h"
#include "history/hook.h"

INT PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, INT nCmdShow) {
    MSG msg;
    DLGPROC dialogProc;

    (void)lpCmdLine;  // the program takes no arguments
    appInstance = hInstance;
    if (hPrevInstance) {
        MessageBox(0, "Vinto already running", "Notice", MB_SYSTEMMODAL | MB_ICONHAND);
        return 0;
    }
    shellMode = GetNumTasks() == 1 ? 1 : 0;

    dialogProc = (DLGPROC)MakeProcInstance((FARPROC)FNMAINDLGPROC, appInstance);
    mainDialog = CreateDialog(appInstance, "Vinto", 0, dialogProc);
    if (!mainDialog) {
        MessageBox(0, "Unable to display main dialog", "System Error", MB_OK);
        FreeProcInstance((FARPROC)dialogProc);
        return 0;
    }
    ShowWindow(mainDialog, nCmdShow);
    UpdateWindow(mainDialog);
    keyboardHook = SetWindowsHookEx(WH_KEYBOARD, KYBDHOOKFUNC, appInstance, GetCurrentTask());

    msg.wParam = 0;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (IsDialogMessage(mainDialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    UnhookWindowsHookEx(keyboardHook);
    FreeProcInstance((FARPROC)dialogProc);
    return (INT)msg.wParam;
}
