// The Quick Help screen: a fixed text of 44 lines, 23 drawn at a time, moved by the screen's
// own scroll bar and by the arrow and page keys that the keyboard hook turns into scrolling.
#include "dialogs/help.h"

#include "app/shared.h"

INT helpTopLine;

const char* const helpLines[HELP_LINE_COUNT] = {
    "                 Vinto Command Shell, version 0.1",
    "                             written by the Vinto developers",
    "                             ----------------------------------------------------",
    "                                        CONTROLS",
    "DirS:      Brings up a select drive/directory dialog.",
    "DOS:      Starts a new DOS shell.",
    "Wait:      Pauses for a key to be pressed after a dos program",
    "Top:       Makes Vinto windows stay on top.",
    "Mem:      The ten memory buttons 0-9 can permanently",
    "                  store up to 10 command lines in the file Vinto.INI.",
    "              TO STORE A COMMAND: Press one of the 0-9 buttons when",
    "                  there is text on the command line.",
    "              TO RETRIEVE: Press one of the 0-9 buttons when the",
    "                  command line is empty.",
    "M:           Saves mem commands, window position, alarm info to",
    "                  vinto.ini file (also saved on CLOSE or ALT-F4).",
    "Alarm:   Sets up a date/time for reminder alarm or program execution.",
    "",
    "Keys:     F1=Help, F10 = default size, ALT+F4=EXIT.",
    "                  {Esc, UpArrow, DownArrow,}=DosKey.",
    "          Esc minimizes Vinto to icon when command line is empty.",
    "",
    "                           COMMANDLINE COMMANDS",
    "CD, MD, RD, DIR, COPY, DEL, REN, PATH, SET, <drive>: similar to DOS.",
    "Other entries will attempt program execution.",
    "",
    "MULTIPLE COMMANDS are possible with the ';' command seperator.",
    "Example:  D: ; CD \\BUSINESS\\ACCOUNT ; STARTUP.EXE ; ACCT.EXE",
    "Careful with multiple programms - in above, windows will not wait",
    "for STARTUP.EXE to finish before starting ACCOUNT.EXE.",
    "",
    "              EXAMPLE COMMAND-LINE WINDOWS PROGRAMS",
    "SOL                                     Solitaire game.",
    "NOTEPAD [filename]           The notepad editor.",
    "WRITE [filename]                Write program.",
    "PBRUSH [filename]             PaintBrush.",
    "",
    "                            ABOUT VINTO",
    "Vinto is a small DOS-style command line for Linux. Its drives",
    "stand for host directories; C: is the root, /, unless set otherwise.",
    "Vinto.INI lives in the vinto folder of your configuration directory.",
    "The README file that comes with Vinto tells how to build and test it.",
    "",
    "",
};

INT ShowQuickHelp(HWND owner) {
    DLGPROC dialogProc;
    INT result;

    helpOpen = 1;
    dialogProc = (DLGPROC)MakeProcInstance((FARPROC)FNHELPSCRDLGPROC, appInstance);
    result = DialogBox(appInstance, "HelpScr", owner, dialogProc);
    FreeProcInstance((FARPROC)dialogProc);
    helpOpen = 0;
    if (result == -1) return 0;
    return result;
}

static void OnInitDialog(HWND hDlg) {
    activeDialog = hDlg;
    dialogMode = MODE_HELP;
    SetScrollRange(hDlg, SB_VERT, 0, HELP_TOP_LINE_MAX, FALSE);
}

// All 23 lines are drawn whatever part needs it: the text is small.
static void PaintHelp(HWND hDlg) {
    PAINTSTRUCT paint;
    HDC context;
    INT i;

    context = BeginPaint(hDlg, &paint);
    // The thumb follows the text. No redraw asked: the whole screen, bar included, is shown
    // anew when this paint ends, and a redraw asked now would only ask for another paint.
    SetScrollPos(hDlg, SB_VERT, helpTopLine, FALSE);
    for (i = helpTopLine; i < helpTopLine + HELP_LINES_SHOWN; ++i) {
        TextOut(context, HELP_LEFT_MARGIN, (INT)((i - helpTopLine) * HELP_LINE_PITCH), helpLines[i],
                lstrlen(helpLines[i]));
    }
    EndPaint(hDlg, &paint);
}

static void OnScroll(HWND hDlg, WPARAM code, LPARAM lParam) {
    RECT client;
    INT page;

    GetClientRect(hDlg, &client);
    page = (INT)(client.bottom / HELP_LINE_PITCH + 1);
    switch (code) {
    case SB_LINEUP: helpTopLine = (INT)(helpTopLine - 1); break;
    case SB_LINEDOWN: helpTopLine = (INT)(helpTopLine + 1); break;
    case SB_PAGEUP: helpTopLine = (INT)(helpTopLine - page); break;
    case SB_PAGEDOWN: helpTopLine = (INT)(helpTopLine + page); break;
    // A dragged thumb moves the text only where it is let go.
    case SB_THUMBPOSITION: helpTopLine = (INT)LOWORD(lParam); break;
    default: break;
    }
    if (helpTopLine < 0) helpTopLine = 0;
    if (helpTopLine > HELP_TOP_LINE_MAX) helpTopLine = HELP_TOP_LINE_MAX;
    if (GetScrollPos(hDlg, SB_VERT) == helpTopLine) return;
    SetScrollPos(hDlg, SB_VERT, helpTopLine, TRUE);
    InvalidateRect(hDlg, NULL, TRUE);
}

BOOL CALLBACK FNHELPSCRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(hDlg);
        return TRUE;
    case WM_PAINT:
        PaintHelp(hDlg);
        return TRUE;
    case WM_VSCROLL:
        OnScroll(hDlg, wParam, lParam);
        return TRUE;
    case WM_SYSCOMMAND:
        if ((wParam & SC_COMMAND_MASK) != SC_CLOSE) return FALSE;
        EndDialog(hDlg, 0);
        return TRUE;
    default:
        // Neither Enter nor the hidden button does anything.
        return FALSE;
    }
}

void ResetHelpState(void) { helpTopLine = 0; }
