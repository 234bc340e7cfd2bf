// The first window, shown with plain Xlib before SDL is loaded. SDL and the fifty-odd
// libraries it brings take longer to load and start than everything else the program does
// before its window shows; on X11 the window is therefore made, mapped and drawn on a
// connection of the program's own, and handed to SDL right after its first frame is out
// (SDL_CreateWindowFrom), which then runs it like any window of its own. The connection stays
// open for as long as the window lives: the X server ends a window with the connection that
// made it, and messages sent to the window with no event mask (the window manager's close
// and ping, the keyboard's hand-over, drag and drop) come to that connection, which passes
// them on to SDL's.
#ifndef VINTO_PLATFORM_SDL_EARLY_WINDOW_H
#define VINTO_PLATFORM_SDL_EARLY_WINDOW_H

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace render {
class Canvas;
}

namespace sdl::early {

// A rectangle in the screen's pixels.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Opens the connection when SDL would choose X11 (DISPLAY is set, no other driver is asked
// for) and the screen takes 32-bit pixels of the renderer's layout. False otherwise: then
// nothing here is used and SDL starts before the first window, as it always could.
bool Open();
bool IsOpen();
// The connection's descriptor, -1 when not open.
int Connection();

// What the program asks about the desktop before it shows anything.
float XftDpi();       // the Xft.dpi resource, 0 when the desktop sets none
bool Alone();         // no window manager and no other program's window shown
// Each monitor's area for windows (without the desktop's panels), the primary first; never
// empty. `primaryDpi`, when asked for: the primary monitor's diagonal resolution, 0 when
// unknown.
std::vector<Area> UsableAreas(float* primaryDpi = nullptr);

struct WindowRequest {
    Area area;
    std::string title;  // UTF-8
    bool topmost = false;
    bool resizable = false;
    std::vector<uint32_t> icon;  // square, 0xAARRGGBB; none when empty
};

// Makes and maps an undecorated top-level window showing the canvas, each pixel `scale`
// times in each direction (the window beyond it black); 0 when the server refused.
unsigned long CreateWindow(const WindowRequest& request, const render::Canvas& canvas, int scale);
// Reads what the display sent: input for windows not yet handed over is kept for the
// hand-over; what was sent to handed-over windows with no event mask (the window manager's
// close and ping, the keyboard's hand-over, drag and drop) is passed on to SDL's connection.
void TakeEvents();
bool Queued();  // events already read, waiting to be taken
// Shows the canvas in a window not yet handed over, as CreateWindow does, in place of what
// it showed; width x height are the window's pixels.
void Draw(unsigned long window, const render::Canvas& canvas, int scale, int width, int height);

// Hands the window to SDL, which has just adopted it as `adopted`: SDL's connection hears its
// input from now on, and input that came before is sent on to it.
void HandOver(unsigned long window, SDL_Window* adopted);
void Destroy(unsigned long window);

}  // namespace sdl::early

#endif
