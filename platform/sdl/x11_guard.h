// What the X connection does when something goes wrong. Xlib's own answer to any error is to
// end the process, and SDL sends its wake-up event to the window that last waited, which may
// be a window the program has just destroyed; a lost connection makes Xlib run the exit
// handlers, where SDL_Quit then spins on the dead connection.
#ifndef VINTO_PLATFORM_SDL_X11_GUARD_H
#define VINTO_PLATFORM_SDL_X11_GUARD_H

#include <string>

struct SDL_Window;
struct _XDisplay;

namespace sdl {

// On SDL's X11 driver: errors about a window the program has destroyed are dropped, any
// other error is reported on stderr and the program goes on, and a lost display ends the
// program at once with one line and code 1. Does nothing on other drivers.
void GuardX11();
// The same for a connection of the program's own, before SDL has started.
void GuardConnection();

// The X connection's descriptor, found through one of the program's windows; -1 when the
// window is not on X11.
int X11Connection(SDL_Window* window);

// Whether the display has nothing on it yet: no window manager and no other program's
// window shown. False off X11 (a Wayland compositor is a desktop of its own).
// `xftDpi`: the desktop's font resolution (the Xft.dpi resource), 0 when it sets none.
bool AloneOnDisplay(float* xftDpi);
// The same, asked on an open connection; `managed`, when asked for: whether a window manager
// runs there.
bool DisplayAlone(_XDisplay* display, float* xftDpi, bool* managed = nullptr);

// Tells any window manager, also one that starts later, to draw no frame around the window:
// the program draws its own.
void MarkUndecorated(SDL_Window* window);

// The class SDL gives the program's windows (SDL_VIDEO_X11_WMCLASS, else the program file's
// name), which the first window also gets and another copy looks for.
std::string WindowClassName();

// Brings the main window of another running copy of the program to the front, restored if
// it was minimised. False when none was found or the display is not X11.
bool ActivateOtherCopy();

// Inverts the window's pixels inside the rectangle (window pixels) on the display itself, in
// the bits of each pixel that `planes` covers, and sends the request without waiting for an
// answer. False when the window is not on X11.
bool InvertOnX11(SDL_Window* window, int x, int y, int width, int height, unsigned long planes);

// Called just before a window is destroyed, so that late errors about it are expected.
void NoteDestroyed(SDL_Window* window);
void NoteDestroyed(unsigned long xWindow);

}  // namespace sdl

#endif
