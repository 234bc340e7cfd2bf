// Running a command line: reading it from the command edit box, cutting it into its
// ";"-separated commands and running them one by one, reporting each failure.
#ifndef VINTO_INTERP_EXECUTE_H
#define VINTO_INTERP_EXECUTE_H

#include "app/shared.h"

// A 127-character line holds at most 64 commands ("a;a;...;a"), so a list this long takes
// every command of any line the edit box can give.
#define COMMAND_LIST_SIZE 64

// The text of an error box: a command and the question whether to go on.
#define BOX_TEXT_SIZE 192

// The line being run, cut in place into its commands.
extern char commandLine[TEXT_LINE_SIZE];
// Entry k (1 to the count) is the first character of command k inside commandLine;
// entry 0 is unused.
extern LPSTR CommandList[COMMAND_LIST_SIZE + 1];

// Cuts commandLine at every ";" into CommandList, dropping the blanks around each command
// and the commands left empty; blanks inside a command stay. Writes NULs into
// commandLine. Returns the number of commands, 0 to COMMAND_LIST_SIZE.
INT SplitCommands(void);

// Command k (1-based) of the line being run, as split; an empty text for a number that
// names no command.
LPCSTR CommandText(INT k);

// Runs the line in the command edit box of mainDialog: sets historyFresh, pushes the line
// into the history, runs each command as a built-in or else as a program, and shows a box
// for each failure (Yes/No to go on when more commands follow, No ends the line). Empties
// the edit box. While a box is up, dialogMode is MODE_MSGBOX and the window is no longer
// topmost when stayOnTop is on. A call that arrives while an execution is still running
// (from the loop of one of its boxes) takes the edit box's line at once and runs it after
// that execution has ended.
void ExecuteCommandLine(void);

// The main window is closing while a line runs: the line's error box is answered No (an OK
// box OK), and neither its later commands nor any waiting line will run. Does nothing when
// no line runs.
void EndExecutionForClose(void);

// Forgets the line, its commands and any line waiting to run: for tests.
void ResetExecuteState(void);

#endif
