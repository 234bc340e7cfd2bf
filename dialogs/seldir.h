// The Select Directory dialog: walk drives and directories; OK keeps the place reached,
// Cancel goes back to where the dialog started.
#ifndef VINTO_DIALOGS_SELDIR_H
#define VINTO_DIALOGS_SELDIR_H

#include "platform/win16.h"

// The dialog's controls
#define IDC_SELDIR_PATH 130    // the drive and directory reached
#define IDC_SELDIR_DIRS 131    // subdirectories of the current directory
#define IDC_SELDIR_DRIVES 132  // the drives

#define DIR_LIST_SPEC_SIZE 128

// What the two lists show: subdirectories only (the parent included), and the drives.
#define SELDIR_DIR_TYPES (DDL_EXCLUSIVE | DDL_DIRECTORY)
#define SELDIR_DRIVE_TYPES DDL_DRIVES

// The path and pattern handed to the directory list and the drive list; set afresh at
// every opening, rewritten by every walk.
extern char dirListSpec[DIR_LIST_SPEC_SIZE];
extern char driveListSpec[DIR_LIST_SPEC_SIZE];

// Runs the dialog modally, owned by `owner`. Returns 1 after OK, with currentDir holding the
// place reached; 0 after Cancel, Esc or closing, with the starting drive and its starting
// directory current again; 0 without a message when the dialog cannot be shown.
INT ShowSelectDirectory(HWND owner);

BOOL CALLBACK FNSELDIRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the drive and directory where the dialog opened current again. Failures are left alone: a
// drive or directory gone since the dialog opened keeps whatever DOS has.
void RestoreDirectory(HWND hDlg);

#endif
