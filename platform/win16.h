// The Windows and DOS services Vinto is written against, under their own names and with
// their 16-bit types. Program code includes this header and nothing from the host.
#ifndef VINTO_PLATFORM_WIN16_H
#define VINTO_PLATFORM_WIN16_H

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------
// Types. Handles, WPARAM and most results are 16 bits wide; LPARAM and LRESULT 32 bits.
// ---------------------------------------------------------------------------------------
#define PASCAL
#define CALLBACK
#define WINAPI
#define FAR
#define NEAR
#define EXPORT

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t INT;
typedef uint16_t UINT;
typedef int16_t BOOL;
typedef int32_t LONG;
typedef UINT WPARAM;
typedef LONG LPARAM;
typedef LONG LRESULT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

typedef WORD HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HTASK;
typedef HANDLE HICON;
typedef HANDLE HDC;
typedef HANDLE HDROP;
typedef INT HFILE;
typedef DWORD HHOOK;

#define TRUE 1
#define FALSE 0
#define NULL_HWND ((HWND)0)

#define LOWORD(l) ((WORD)((DWORD)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | (((DWORD)((WORD)(high))) << 16)))
#define MAKELPARAM(low, high) MAKELONG(low, high)

typedef struct tagPOINT {
    INT x;
    INT y;
} POINT;

typedef struct tagRECT {
    INT left;
    INT top;
    INT right;
    INT bottom;
} RECT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
} PAINTSTRUCT;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK* HOOKPROC)(INT code, WPARAM wParam, LPARAM lParam);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);
typedef void (*FARPROC)();

// A message's LPARAM holds 32 bits, too few for a host pointer. Pointers that travel in
// messages (WM_SETTEXT, WM_GETTEXT, LB_ADDSTRING, LB_GETTEXT, ...) go as far pointers that
// the platform hands out and resolves; each stays valid while the next 4096 are made.
LPARAM MakeFarPointer(const void* pointer);
void* FarPointerTarget(LPARAM farPointer);

// ---------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_CANCELMODE 0x001F
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCDESTROY 0x0082
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_DROPFILES 0x0233
#define WM_USER 0x0400

#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
// WM_SYSCOMMAND's wParam holds the command in its high bits; the system uses the low four.
#define SC_COMMAND_MASK 0xFFF0
#define SC_RESTORE 0xF120

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1

// Scroll codes and bars
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

// ---------------------------------------------------------------------------------------
// Window and control styles
// ---------------------------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define ES_LEFT 0x0000L
#define ES_MULTILINE 0x0004L
#define ES_AUTOHSCROLL 0x0080L

#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_GROUPBOX 0x07L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_LEFTTEXT 0x20L
#define BS_TYPEMASK 0x0FL  // the style bits that say which kind of button

#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_NOPREFIX 0x80L

#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_STANDARD 0x00A03L

#define SBS_VERT 0x0001L

// ---------------------------------------------------------------------------------------
// Control messages and notifications
// ---------------------------------------------------------------------------------------
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_LIMITTEXT (WM_USER + 21)

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5

#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_DIR (WM_USER + 14)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// DlgDirList file types
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000

// ---------------------------------------------------------------------------------------
// Showing, placing and minimising windows
// ---------------------------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXFRAME 32
#define SM_CYFRAME 33

// ---------------------------------------------------------------------------------------
// Message boxes and beeps
// ---------------------------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

// ---------------------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------------------
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
// The punctuation keys, by their place on a US keyboard (what they type there).
#define VK_OEM_1 0xBA       // ; and :
#define VK_OEM_PLUS 0xBB    // = and +
#define VK_OEM_COMMA 0xBC   // , and <
#define VK_OEM_MINUS 0xBD   // - and _
#define VK_OEM_PERIOD 0xBE  // . and >
#define VK_OEM_2 0xBF       // / and ?
#define VK_OEM_3 0xC0       // ` and ~
#define VK_OEM_4 0xDB       // [ and {
#define VK_OEM_5 0xDC       // \ and |
#define VK_OEM_6 0xDD       // ] and }
#define VK_OEM_7 0xDE       // ' and "
#define VK_OEM_102 0xE2     // the key beside the left Shift that US keyboards lack

// Whether a key is down, as the last key taken from the queue found it: negative (the high
// bit set) while it is held. Known for VK_SHIFT, VK_CONTROL and VK_MENU; 0 for any other.
INT GetKeyState(INT nVirtKey);

#define WH_KEYBOARD 2
#define HC_ACTION 0
#define HC_NOREMOVE 3

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// ---------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_EXIST 0x4000
#define OFS_MAXPATHNAME 128
typedef struct tagOFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;  // the DOS error when the open failed, else 0
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
} OFSTRUCT;

// ---------------------------------------------------------------------------------------
// Windows services
// ---------------------------------------------------------------------------------------

// The program's entry point, called once by the platform's start-up code.
INT PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, INT nCmdShow);

// Programs and tasks
UINT WinExec(LPCSTR lpCmdLine, UINT nCmdShow);
// What WinExec and LoadModule answer: HINSTANCE_ERROR or more when the program started,
// else one of these codes.
#define HINSTANCE_ERROR 32
#define EXEC_OUT_OF_RESOURCES 0  // the system is out of memory or resources
#define EXEC_FILE_NOT_FOUND 2
#define EXEC_PATH_NOT_FOUND 3    // the file's directory, or the working one, does not exist
#define EXEC_ACCESS_DENIED 5
#define EXEC_NO_MEMORY 8         // not enough memory to start it (or every start slot is taken)
#define EXEC_NOT_WINDOWS 11      // no Windows program: for LoadModule, one to start through DOS
#define EXEC_OTHER_OS 12         // a program for another system (OS/2)
#define EXEC_UNKNOWN_TYPE 14     // a file of a type the loader cannot start, such as a damaged PIF
// When a DOS window is wanted and the host has no terminal program to show it in: a code
// that none of Windows' own loader errors uses.
#define EXEC_NO_TERMINAL 30
typedef struct tagLOADPARAMS {
    WORD segEnv;       // 0: the started program gets a copy of this program's environment
    LPSTR lpCmdTail;   // the argument tail as text: blanks, then the arguments
    UINT FAR* lpShow;  // two words: 2, then the show state
    LPVOID lpReserved;
} LOADPARAMS;
HINSTANCE LoadModule(LPCSTR lpModuleName, LPVOID lpParameterBlock);
UINT GetNumTasks(void);
HTASK GetCurrentTask(void);

// Environment
LPSTR GetDOSEnvironment(void);
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);

// Files
HFILE _lcreat(LPCSTR lpPathName, INT iAttribute);
HFILE _lopen(LPCSTR lpPathName, INT iReadWrite);
UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes);
UINT _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes);
HFILE _lclose(HFILE hFile);
// Opens as _lopen does (OF_READ, OF_WRITE, OF_READWRITE), or with OF_EXIST only looks
// whether the file can be opened and closes it again (a value other than HFILE_ERROR
// then). On failure lpReOpenBuff->nErrCode tells why: DOSERR_FILE_NOT_FOUND or
// DOSERR_PATH_NOT_FOUND when there is no such file, DOSERR_ACCESS_DENIED when there is one
// that cannot be opened.
HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT wStyle);
// Creates a new, empty file of a name nobody has, for writing, beside the one lpPathName
// names: a unique part goes before the extension ("C:\dir\Vinto.TMP" becomes
// "C:\dir\Vinto-k3x9q2.TMP") and the full name is written back into lpPathName, which
// holds nSize bytes. Two programs that save at once thus never share a file. Returns the
// handle, or HFILE_ERROR with lpPathName unchanged.
HFILE DosCreateUniqueFile(LPSTR lpPathName, INT nSize);
// Puts a file written in full in place of another, in one step: the data of lpTempName
// reaches the disk first, then it takes the name lpFinalName, replacing a file of that name,
// so that a crash leaves either the old file or the new one. Both names on one drive. When
// lpFinalName is a symbolic link, the file it leads to is replaced and the link stays; the
// replaced file's permissions (and, where allowed, its owner) pass to the new one.
// Returns 0, or a DOS error code; on failure neither file changes.
INT DosReplaceFile(LPCSTR lpTempName, LPCSTR lpFinalName);

// Strings: NUL-ended 8-bit ANSI text
LPSTR lstrcpy(LPSTR lpString1, LPCSTR lpString2);
LPSTR lstrcpyn(LPSTR lpString1, LPCSTR lpString2, INT iMaxLength);
LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2);
INT lstrlen(LPCSTR lpString);
INT lstrcmp(LPCSTR lpString1, LPCSTR lpString2);
INT lstrcmpi(LPCSTR lpString1, LPCSTR lpString2);
LPSTR AnsiLower(LPSTR lpString);
// %d %i %u %x %X %c %s %%, with '-', '0', width, precision, and 'l' for 32-bit numbers.
// The output is cut at 1024 characters, as the system's own formatter cuts it.
INT wsprintf(LPSTR lpOutput, LPCSTR lpFormat, ...);

// Dialogs
HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc);
INT DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc);
void EndDialog(HWND hDlg, INT nResult);
BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg);
HWND GetDlgItem(HWND hDlg, INT nIDDlgItem);
INT GetDlgCtrlID(HWND hWnd);
INT GetDlgItemText(HWND hDlg, INT nIDDlgItem, LPSTR lpString, INT nMaxCount);
void SetDlgItemText(HWND hDlg, INT nIDDlgItem, LPCSTR lpString);
LRESULT SendDlgItemMessage(HWND hDlg, INT nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND hDlg, INT nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, INT nIDButton);
INT DlgDirList(HWND hDlg, LPSTR lpPathSpec, INT nIDListBox, INT nIDStaticPath, UINT uFileType);
BOOL DlgDirSelect(HWND hDlg, LPSTR lpString, INT nIDListBox);
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);

// Windows
BOOL IsWindow(HWND hWnd);
BOOL ShowWindow(HWND hWnd, INT nCmdShow);
void UpdateWindow(HWND hWnd);
void MoveWindow(HWND hWnd, INT X, INT Y, INT nWidth, INT nHeight, BOOL bRepaint);
void SetWindowPos(HWND hWnd, HWND hWndInsertAfter, INT X, INT Y, INT cx, INT cy, UINT uFlags);
void GetWindowRect(HWND hWnd, RECT* lpRect);
void GetClientRect(HWND hWnd, RECT* lpRect);
void ClientToScreen(HWND hWnd, POINT* lpPoint);
void ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL IsIconic(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
void CloseWindow(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
void SetWindowText(HWND hWnd, LPCSTR lpString);
INT GetWindowText(HWND hWnd, LPSTR lpString, INT nMaxCount);
INT GetWindowTextLength(HWND hWnd);
HWND SetFocus(HWND hWnd);
HWND GetFocus(void);
HWND GetActiveWindow(void);
// The top-level window of that class and caption (either may be null to match any),
// topmost first; 0 when none.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
void InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
INT GetSystemMetrics(INT nIndex);

// Monitors: a handle for each connected one, found by a rectangle on the screen.
typedef WORD HMONITOR;
#define MONITOR_DEFAULTTONULL 0x0000
#define MONITOR_DEFAULTTOPRIMARY 0x0001
#define MONITOR_DEFAULTTONEAREST 0x0002
typedef struct tagMONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;  // the monitor's area
    RECT rcWork;     // the part of it windows may take
    DWORD dwFlags;   // MONITORINFOF_PRIMARY for the primary one
} MONITORINFO;
#define MONITORINFOF_PRIMARY 0x0001
// The monitor that holds most of the rectangle. When none holds any of it: 0 with
// MONITOR_DEFAULTTONULL, the primary with MONITOR_DEFAULTTOPRIMARY, the one nearest to it
// with MONITOR_DEFAULTTONEAREST.
HMONITOR MonitorFromRect(const RECT* lprc, DWORD dwFlags);
// Fills lpmi (whose cbSize the caller sets) for a monitor; FALSE for an unknown handle.
BOOL GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* lpmi);

// Messages
BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG* lpMsg);
LONG DispatchMessage(const MSG* lpMsg);
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(INT nExitCode);

// Painting
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
BOOL TextOut(HDC hdc, INT x, INT y, LPCSTR lpString, INT nCount);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL DrawIcon(HDC hdc, INT x, INT y, HICON hIcon);

// Scrolling: a window's own scroll bars
INT SetScrollPos(HWND hWnd, INT nBar, INT nPos, BOOL bRedraw);
INT GetScrollPos(HWND hWnd, INT nBar);
void SetScrollRange(HWND hWnd, INT nBar, INT nMinPos, INT nMaxPos, BOOL bRedraw);
void GetScrollRange(HWND hWnd, INT nBar, INT* lpMinPos, INT* lpMaxPos);

// Time. Sleep waits without handling messages and without burning the processor.
UINT SetTimer(HWND hWnd, UINT nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT uIDEvent);
DWORD GetTickCount(void);
void Sleep(DWORD dwMilliseconds);

// Keyboard hook
HHOOK SetWindowsHookEx(INT idHook, HOOKPROC lpfn, HINSTANCE hMod, HTASK hTask);
LRESULT CallNextHookEx(HHOOK hhk, INT nCode, WPARAM wParam, LPARAM lParam);
BOOL UnhookWindowsHookEx(HHOOK hhk);

// Feedback
INT MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
void MessageBeep(UINT uType);

// Dropped files
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cb);
void DragFinish(HDROP hDrop);

// ---------------------------------------------------------------------------------------
// DOS services. Paths are DOS paths ("C:\HOME\ann", "..", "\", "d:file"); names resolve
// case-insensitively onto the host directories that the drives stand for.
// Results follow DOS: 0 for success, else a DOS error code.
// ---------------------------------------------------------------------------------------
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_CURRENT_DIRECTORY 16
#define DOSERR_NOT_SAME_DEVICE 17

typedef struct tagDOSDATE {
    WORD year;   // full year, 1980 to 2099
    BYTE month;  // 1 to 12
    BYTE day;    // 1 to 31
    BYTE dayOfWeek;  // 0 = Sunday
} DOSDATE;

typedef struct tagDOSTIME {
    BYTE hour;
    BYTE minute;
    BYTE second;
    BYTE hundredths;
} DOSTIME;

INT DosChangeDir(LPCSTR lpPath);  // a path with a drive changes that drive's directory only
INT DosMakeDir(LPCSTR lpPath);
INT DosRemoveDir(LPCSTR lpPath);  // fails on a directory that is not empty or is current
INT DosDeleteFile(LPCSTR lpPath);  // no wildcards
INT DosRenameFile(LPCSTR lpOldName, LPCSTR lpNewName);  // never overwrites
INT DosSelectDrive(INT nDrive);  // 0 = A; changes nothing for a drive that is not there;
                                 // returns the number of drive letters the system provides
INT DosGetDrive(void);           // 0 = A
// The current drive and directory as "C:\path" (root: "C:\"), into a buffer of nSize bytes.
INT DosGetCurrentDir(LPSTR lpBuffer, INT nSize);
// Looks for a file: first the name itself (relative names in the current directory of the
// current drive), then its file part in each directory of PATH, in order. Wildcards never
// match. On success writes the full DOS path of the first match and returns 0.
INT DosSearchFile(LPCSTR lpName, LPSTR lpResult, INT nSize);
// What DosFindNames says of a name.
#define DOSNAME_DIRECTORY 0x0010
#define DOSNAME_EXECUTABLE 0x0100  // a host program: a file that may run as it is
typedef BOOL(CALLBACK* DOSNAMEPROC)(LPCSTR lpName, UINT uFlags);
// Hands lpProc each name in the directory lpDirectory ("" for the current directory of the
// current drive, "D:" for D:'s) that begins with lpPrefix, letters in either case, in the
// order of the names with case ignored, until lpProc returns FALSE. DOSNAME_DIRECTORY is
// always told; DOSNAME_EXECUTABLE only when uWanted asks for it, since it costs a look at
// each file. For completing what the user types: asked again, it answers from what it read
// before. Returns the number of names handed over, or -1 when lpDirectory is no directory
// that can be read.
INT DosFindNames(LPCSTR lpDirectory, LPCSTR lpPrefix, UINT uWanted, DOSNAMEPROC lpProc);
// The DOS windows started between these two calls belong to one command line: each begins
// its command only once the ones started before it have ended, so that "copy" then "del"
// never run the other way round. The program goes on at once; the windows wait.
void DosBeginLine(void);
void DosEndLine(void);
void DosGetDate(DOSDATE* lpDate);
void DosGetTime(DOSTIME* lpTime);

#endif
