// The main window's rectangle and caption: recording and applying the rectangle with the
// height rule, the default size, the caption built from the current directory, and the
// focus back to the command line.
#ifndef VINTO_APP_GEOMETRY_H
#define VINTO_APP_GEOMETRY_H

#include "platform/win16.h"

#define SYNC_RECORD 0
#define SYNC_APPLY 1
#define SYNC_RECORD_APPLY 2

#define DEFAULT_WIDTH 460
#define DEFAULT_HEIGHT 82
#define CURRENT_DIR_SIZE 128
// The longest current directory the host allows, with its drive.
#define DIR_PATH_SIZE 4096
#define DRIVE_SPEC_SIZE 6
#define CAPTION_SIZE 256
#define APP_TITLE_LENGTH 19

typedef struct tagWINDOWGEOMETRY {
    INT left;
    INT top;
    INT right;
    INT bottom;
    INT width;
    INT height;
} WINDOWGEOMETRY;

extern WINDOWGEOMETRY WindowGeometry;
extern char currentDir[CURRENT_DIR_SIZE];
extern char driveSpec[DRIVE_SPEC_SIZE];
extern char captionText[CAPTION_SIZE];
extern char appTitle[APP_TITLE_LENGTH + 1];

// Records the window's rectangle into WindowGeometry (SYNC_RECORD; nothing while it is
// minimised), applies it back with the height rule (SYNC_APPLY), or both.
void SyncWindowRect(HWND window, INT mode);
// A rectangle that lies on no connected monitor (one unplugged since, a smaller screen) is
// moved onto the nearest monitor's area with its size kept: within it, or from its top-left
// corner when it is larger. Any other rectangle stays as it is. Changes only *rect.
void KeepOnScreen(WINDOWGEOMETRY* rect);
// Gives the window 460 x 79 pixels at its present position.
void RestoreDefaultSize(HWND window);
// Reads the current drive and directory into currentDir (in lower case; a path too long
// for it keeps its end behind a leading "...") and driveSpec, and sets the caption. When
// the directory cannot be read, both keep what they held.
void UpdateCaption(HWND window);
// Puts the keyboard focus into the command edit box of the window.
void FocusCommandLine(HWND window);
// Back to the state at program start, for tests.
void ResetGeometryState(void);

#endif
