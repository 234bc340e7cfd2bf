// The program launcher: starts what a command names when it is no built-in (Windows
// programs, PIFs, DOS programs and batch files), runs commands through DOS, and opens the
// DOS prompt.
//
// The text of command k comes from the command list of the line being run, through
// CommandText(k) of interp/execute.h; the launcher never writes into that list.
#ifndef VINTO_INTERP_LAUNCHER_H
#define VINTO_INTERP_LAUNCHER_H

#include "app/shared.h"

// A program name as typed may take a whole command line; behind it come the extension
// tried and, for a PIF, two quotes and the argument tail.
#define PROGRAM_NAME_SIZE (2 * TEXT_LINE_SIZE + 8)
// The blanks and arguments behind the program name: at most a whole command line.
#define ARGUMENT_TAIL_SIZE TEXT_LINE_SIZE

// The DOS command interpreter and the line that has it run one command and end.
#define INTERPRETER_PREFIX "command.com /c "
#define INTERPRETER_LINE_SIZE (15 + TEXT_LINE_SIZE)

// The batch file that runs a DOS command and then waits for a key (Wait on). It lives in
// the Windows directory; its path is quoted when it holds blanks.
#define BATCH_FILE_NAME "\\Vintobt.bat"
#define BATCH_PAUSE_LINE "@pause"
#define WINDOWS_DIR_SIZE 260
#define BATCH_PATH_SIZE (WINDOWS_DIR_SIZE + 16)

// Where the file search writes the place it found; large enough for any host path.
#define SEARCH_RESULT_SIZE 4096

// Result when no program file was found: nothing is started ("Error: File not found").
#define LAUNCH_NOT_FOUND (-EXEC_FILE_NOT_FOUND)
// Result of a DOS command whose batch file could not be created or written completely, or
// whose text holds a line break (CR or LF), which DOS would run as a further command:
// nothing is started, and the error box says "Program Execution Error:" (access denied).
#define LAUNCH_BATCH_FAILED (-EXEC_ACCESS_DENIED)
// Result of a text too long for the launcher's buffers, which no command of a 127-character
// line ever is: nothing is started ("Program Execution Error:", insufficient memory).
#define LAUNCH_TOO_LONG (-EXEC_NO_MEMORY)

// Starts command k of the line being run (1-based). The first word names the program; it
// may be double-quoted to hold blanks. A name without dot is looked for as ".exe", ".com",
// ".bat" and ".pif" in that order, each along the current directory and PATH before the
// next; a name typed with ".com" or ".bat" in lower case must exist. Windows programs go to
// LoadModule with the argument tail, PIFs to WinExec, DOS files and programs that
// LoadModule refuses with EXEC_NOT_WINDOWS through DOS. Returns CMD_DONE when something
// started, LAUNCH_NOT_FOUND when no program file was found, else minus the loader's error
// code (EXEC_OUT_OF_RESOURCES, 0, stays 0).
INT LaunchProgram(INT k);

// Runs a command in a DOS window. With waitAfterDos on, writes the batch file (the command,
// then "@pause", each ended by CR LF) and starts it; when the file cannot be created or
// written in full, starts nothing and returns LAUNCH_BATCH_FAILED. Without Wait,
// viaInterpreter on starts "command.com /c " and the command, off the command itself.
// Returns CMD_DONE when started, else minus WinExec's code.
INT RunThroughDos(LPCSTR command, INT viaInterpreter);

// Calls LoadModule for name with the tail (blanks, then the arguments) and a copy of this
// program's environment, shown normally. Returns LoadModule's result: HINSTANCE_ERROR or
// more when started, EXEC_NOT_WINDOWS when the file is no Windows program, else a loader
// error code.
HINSTANCE StartModule(LPCSTR name, LPSTR tail);

// Writes text and CR LF to an open file. Returns TRUE when every byte was written.
BOOL WriteLine(HFILE file, LPCSTR text);

// Handler of the "&DOS" button: starts "DOSPRMPT.PIF", or "COMMAND.COM" when that fails,
// reports nothing, and gives the focus back to the command line of window.
void StartDosPrompt(HWND window);

#endif
