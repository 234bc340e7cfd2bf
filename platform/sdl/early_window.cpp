#include "platform/sdl/early_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/render/canvas.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/x11_guard.h"

#ifdef VINTO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace sdl::early {

#ifdef VINTO_HAVE_X11
namespace {

// What the connection hears of a window until it is handed over: input, to be passed on to
// SDL with the hand-over. The window needs no drawing meanwhile: the X server paints it from
// its background, which is the picture.
constexpr long EARLY_EVENTS = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask;
// What SDL's connection hears of each of its own windows.
constexpr long SDL_EVENTS = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | PropertyChangeMask |
                            StructureNotifyMask | KeymapStateMask;
// Events are passed on as sent events to the clients that listen for this on the window:
// SDL does, window managers (which listen for structure and property changes) do not.
constexpr long RELAY_MASK = KeymapStateMask;

struct Early {
    unsigned long id = 0;
    Pixmap picture = None;  // what the window shows, its background until the hand-over
    bool handedOver = false;
    std::vector<XEvent> held;  // input and messages that came before the hand-over
};

Display* display = nullptr;
std::vector<Early> windows;

// The atoms a window's properties need, asked for as the connection opens: making the window
// then waits for no answer from the server.
enum { NAME, ICON_NAME, UTF8, ICON, PID, STATE, ABOVE, TYPE, NORMAL, BYPASS, MOTIF, DELETE, TAKE_FOCUS, PING,
       CLIENT_MACHINE, WORKAREA, ATOM_COUNT };
const char* const ATOM_NAMES[ATOM_COUNT] = {
    "_NET_WM_NAME", "_NET_WM_ICON_NAME", "UTF8_STRING", "_NET_WM_ICON", "_NET_WM_PID", "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_BYPASS_COMPOSITOR",
    "_MOTIF_WM_HINTS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_CLIENT_MACHINE", "_NET_WORKAREA"};
Atom atoms[ATOM_COUNT] = {};
bool alone = false;
bool managed = false;
float xftDpi = 0;

Early* Find(unsigned long id) {
    for (Early& window : windows) {
        if (window.id == id) return &window;
    }
    return nullptr;
}

void SetLongs(Window window, Atom property, Atom type, const long* values, int count) {
    XChangeProperty(display, window, property, type, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(values),
                    count);
}

// The first four longs of the root's work area (the first desktop's), as SDL reads it.
bool WorkArea(Area* area) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atoms[WORKAREA], 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data) {
        if (format == 32 && count >= 4) {
            const long* values = reinterpret_cast<const long*>(data);
            *area = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                     static_cast<int>(values[3])};
            found = true;
        }
        XFree(data);
    }
    return found;
}

Area Intersect(const Area& a, const Area& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

struct Monitor {
    Area bounds;
    int widthMm = 0;
    int heightMm = 0;
};

// The monitors as the screen's RandR extension lists them, the primary first; the whole
// screen when it lists none.
std::vector<Monitor> Monitors() {
    std::vector<Monitor> monitors;
    int event = 0;
    int error = 0;
    int count = 0;
    const int screen = DefaultScreen(display);
    if (XRRQueryExtension(display, &event, &error)) {
        if (XRRMonitorInfo* info = XRRGetMonitors(display, RootWindow(display, screen), True, &count)) {
            for (int i = 0; i < count; ++i) {
                const Monitor monitor = {{info[i].x, info[i].y, info[i].width, info[i].height}, info[i].mwidth,
                                         info[i].mheight};
                if (info[i].primary) {
                    monitors.insert(monitors.begin(), monitor);
                } else {
                    monitors.push_back(monitor);
                }
            }
            XRRFreeMonitors(info);
        }
    }
    if (monitors.empty()) {
        monitors.push_back({{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)},
                            DisplayWidthMM(display, screen), DisplayHeightMM(display, screen)});
    }
    return monitors;
}

// Whether the screen takes pixels as the renderer makes them: 0xRRGGBB in 32 bits.
bool PixelsFit() {
    const int screen = DefaultScreen(display);
    const Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (visual->c_class != TrueColor || visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
        visual->blue_mask != 0x0000FF || (depth != 24 && depth != 32)) {
        return false;
    }
    int count = 0;
    bool fits = false;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i) {
            if (formats[i].depth == depth) fits = formats[i].bits_per_pixel == 32;
        }
        XFree(formats);
    }
    return fits;
}

// Puts the canvas into the pixmap of width x height, each pixel `scale` times in each
// direction; what lies beyond it is black.
void PutPicture(Pixmap pixmap, const render::Canvas& canvas, int scale, int width, int height) {
    std::vector<uint32_t> scaled;
    const uint32_t* pixels = canvas.Pixels().data();
    if (scale != 1 || canvas.Width() != width || canvas.Height() != height) {
        scaled.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        const int columns = std::min(canvas.Width(), (width + scale - 1) / scale);
        const int rows = std::min(canvas.Height(), (height + scale - 1) / scale);
        for (int row = 0; row < rows; ++row) {
            const uint32_t* source = pixels + static_cast<size_t>(row) * static_cast<size_t>(canvas.Width());
            uint32_t* line = scaled.data() + static_cast<size_t>(row * scale) * static_cast<size_t>(width);
            for (int column = 0, x = 0; column < columns; ++column) {
                for (int i = 0; i < scale && x < width; ++i) line[x++] = source[column];
            }
            for (int i = 1; i < scale && row * scale + i < height; ++i) {
                std::copy(line, line + width, line + static_cast<size_t>(i) * static_cast<size_t>(width));
            }
        }
        pixels = scaled.data();
    }
    const int screen = DefaultScreen(display);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
                                 ZPixmap, 0, reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)),
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!image) return;
    // The pixels are in this machine's order; Xlib reorders them for the server as needed.
    image->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    XPutImage(display, pixmap, DefaultGC(display, screen), image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;
    XDestroyImage(image);
}

void Pass(Window window, XEvent event) {
    event.xany.window = window;
    XSendEvent(display, window, False, RELAY_MASK, &event);
}

}  // namespace

bool Open() {
    if (display) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    if ((driver && *driver && std::strcmp(driver, "x11") != 0) || !x11 || !*x11) return false;
    display = XOpenDisplay(nullptr);
    if (!display) return false;
    if (!PixelsFit()) {
        XCloseDisplay(display);
        display = nullptr;
        return false;
    }
    GuardConnection();
    XInternAtoms(display, const_cast<char**>(ATOM_NAMES), ATOM_COUNT, False, atoms);
    alone = DisplayAlone(display, &xftDpi, &managed);
    return true;
}

bool IsOpen() { return display != nullptr; }

int Connection() { return display ? ConnectionNumber(display) : -1; }

float XftDpi() { return display ? xftDpi : 0; }

bool Alone() { return display && alone; }

std::vector<Area> UsableAreas(float* primaryDpi) {
    std::vector<Area> areas;
    if (primaryDpi) *primaryDpi = 0;
    if (!display) return areas;
    Area work;
    const bool worked = WorkArea(&work);
    const std::vector<Monitor> monitors = Monitors();
    for (const Monitor& monitor : monitors) {
        const Area usable = worked ? Intersect(monitor.bounds, work) : monitor.bounds;
        areas.push_back(usable.width > 0 ? usable : monitor.bounds);
    }
    const Monitor& primary = monitors.front();
    if (primaryDpi && primary.widthMm > 0 && primary.heightMm > 0) {
        const double pixels = std::hypot(primary.bounds.width, primary.bounds.height);
        const double inches = std::hypot(primary.widthMm, primary.heightMm) / 25.4;
        *primaryDpi = static_cast<float>(pixels / inches);
    }
    return areas;
}

unsigned long CreateWindow(const WindowRequest& request, const render::Canvas& canvas, int scale) {
    if (!display || scale < 1) return 0;
    const int screen = DefaultScreen(display);
    const Area& area = request.area;
    const int width = std::max(1, area.width);
    const int height = std::max(1, area.height);
    // The picture goes first: as the window's background the server shows it the moment the
    // window is on the screen, with no drawing to wait for.
    const Pixmap picture = XCreatePixmap(display, RootWindow(display, screen), static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), static_cast<unsigned>(DefaultDepth(display, screen)));
    if (!picture) return 0;
    PutPicture(picture, canvas, scale, width, height);
    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = picture;
    attributes.border_pixel = 0;
    attributes.backing_store = NotUseful;
    attributes.override_redirect = False;
    attributes.event_mask = EARLY_EVENTS;
    const Window window = XCreateWindow(display, RootWindow(display, screen), area.x, area.y, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWBackPixmap | CWBorderPixel | CWBackingStore | CWOverrideRedirect | CWEventMask,
                                        &attributes);
    if (!window) {
        XFreePixmap(display, picture);
        return 0;
    }
    // The properties SDL gives a window of its own, so that the desktop treats both alike.
    XSizeHints size = {};
    size.flags = USPosition;
    size.x = area.x;
    size.y = area.y;
    if (!request.resizable) {
        size.min_width = size.max_width = area.width;
        size.min_height = size.max_height = area.height;
        size.flags |= PMinSize | PMaxSize;
    }
    XSetWMNormalHints(display, window, &size);
    XWMHints hints = {};
    hints.input = True;
    hints.flags = InputHint;
    XSetWMHints(display, window, &hints);
    std::string className = WindowClassName();
    XClassHint classHint = {className.data(), className.data()};
    XSetClassHint(display, window, &classHint);
    // The title in Latin-1 for the old property (what has no place there shown as "?"), in
    // UTF-8 for the new ones.
    std::string latin1 = codepage::Utf8ToAnsi(request.title);
    for (char& c : latin1) {
        if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) c = '?';
    }
    for (Atom property : {XA_WM_NAME, XA_WM_ICON_NAME}) {
        XChangeProperty(display, window, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    }
    for (Atom property : {atoms[NAME], atoms[ICON_NAME]}) {
        XChangeProperty(display, window, property, atoms[UTF8], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(request.title.data()),
                        static_cast<int>(request.title.size()));
    }
    utsname host;
    if (uname(&host) == 0) {
        XChangeProperty(display, window, atoms[CLIENT_MACHINE], XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host.nodename), static_cast<int>(std::strlen(host.nodename)));
    }
    const long pid = getpid();
    SetLongs(window, atoms[PID], XA_CARDINAL, &pid, 1);
    if (request.topmost) {
        const long above = static_cast<long>(atoms[ABOVE]);
        SetLongs(window, atoms[STATE], XA_ATOM, &above, 1);
    }
    const long normal = static_cast<long>(atoms[NORMAL]);
    SetLongs(window, atoms[TYPE], XA_ATOM, &normal, 1);
    const long bypass = 1;
    SetLongs(window, atoms[BYPASS], XA_CARDINAL, &bypass, 1);
    // The program draws its own frame.
    const long undecorated[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
    SetLongs(window, atoms[MOTIF], atoms[MOTIF], undecorated, 5);
    Atom protocols[3] = {atoms[DELETE], atoms[TAKE_FOCUS], atoms[PING]};
    XSetWMProtocols(display, window, protocols, 3);
    XMapRaised(display, window);
    // With no window manager to hand it over, a new window takes the keyboard itself, as SDL's
    // windows do; the map is done by the time the server reads this.
    if (!managed) XSetInputFocus(display, window, RevertToNone, CurrentTime);
    // The icon, the one large property, goes after the map: the picture need not wait for it.
    const long side = std::lround(std::sqrt(static_cast<double>(request.icon.size())));
    if (side > 0) {
        std::vector<long> icon = {side, side};
        icon.insert(icon.end(), request.icon.begin(), request.icon.end());
        SetLongs(window, atoms[ICON], XA_CARDINAL, icon.data(), static_cast<int>(icon.size()));
    }
    XFlush(display);
    windows.push_back({window, picture, false, {}});
    return window;
}

void TakeEvents() {
    if (!display) return;
    while (XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        Early* window = Find(event.xany.window);
        if (!window) continue;
        if (window->handedOver) {
            // Only what was sent to the window with no event mask comes here now.
            Pass(window->id, event);
        } else if (event.type == KeyPress || event.type == KeyRelease || event.type == ButtonPress ||
                   event.type == ButtonRelease || event.type == ClientMessage || event.type == SelectionNotify) {
            window->held.push_back(event);
        }
    }
    XFlush(display);
}

bool Queued() { return display && XEventsQueued(display, QueuedAlready) > 0; }

void Draw(unsigned long window, const render::Canvas& canvas, int scale, int width, int height) {
    Early* early = Find(window);
    if (!early || early->handedOver) return;
    PutPicture(early->picture, canvas, scale, width, height);
    XClearWindow(display, window);
    XFlush(display);
}

void HandOver(unsigned long window, SDL_Window* adopted) {
    Early* early = Find(window);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!early || !display || !SDL_GetWindowWMInfo(adopted, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Only one connection may hear a window's clicks: this one lets go first, and what it
    // heard until then is collected.
    XSelectInput(display, window, NoEventMask);
    XSync(display, False);
    TakeEvents();
    Display* sdlDisplay = info.info.x11.display;
    XSelectInput(sdlDisplay, window, SDL_EVENTS);
    XSync(sdlDisplay, False);
    early->handedOver = true;
    // SDL draws the window from now on; its windows have no background for the server to paint.
    XSetWindowBackgroundPixmap(display, window, None);
    XFreePixmap(display, early->picture);
    early->picture = None;
    for (const XEvent& event : early->held) Pass(window, event);
    early->held.clear();
    // SDL looked for the keyboard as it took the window over, before it listened: had the
    // window manager handed it the keyboard in between, SDL would never hear of it.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(sdlDisplay, &focus, &revert);
    if (focus == window && SDL_GetKeyboardFocus() != adopted) {
        XEvent in = {};
        in.xfocus.type = FocusIn;
        in.xfocus.display = display;
        in.xfocus.mode = NotifyNormal;
        in.xfocus.detail = NotifyNonlinear;
        Pass(window, in);
    }
    // SDL reads the window's place from its attributes, which under a window manager are
    // relative to the manager's frame; told where it is on the screen, as a window manager
    // tells a window it has moved, SDL does not move it to the frame's corner later on.
    XWindowAttributes attributes;
    Window child = None;
    XEvent place = {};
    if (XGetWindowAttributes(display, window, &attributes) &&
        XTranslateCoordinates(display, window, attributes.root, 0, 0, &place.xconfigure.x, &place.xconfigure.y, &child)) {
        place.xconfigure.type = ConfigureNotify;
        place.xconfigure.display = display;
        place.xconfigure.window = window;
        place.xconfigure.width = attributes.width;
        place.xconfigure.height = attributes.height;
        Pass(window, place);
    }
    // Everything passed on is in SDL's queue when SDL next looks.
    XSync(display, False);
    XSync(sdlDisplay, False);
}

void Destroy(unsigned long window) {
    if (!display) return;
    if (Early* early = Find(window); early && early->picture) XFreePixmap(display, early->picture);
    windows.erase(std::remove_if(windows.begin(), windows.end(), [window](const Early& early) { return early.id == window; }),
                  windows.end());
    NoteDestroyed(window);
    XDestroyWindow(display, window);
    XFlush(display);
}

#else

bool Open() { return false; }
bool IsOpen() { return false; }
int Connection() { return -1; }
float XftDpi() { return 0; }
bool Alone() { return false; }
std::vector<Area> UsableAreas(float* primaryDpi) {
    if (primaryDpi) *primaryDpi = 0;
    return {};
}
unsigned long CreateWindow(const WindowRequest&, const render::Canvas&, int) { return 0; }
void TakeEvents() {}
bool Queued() { return false; }
void Draw(unsigned long, const render::Canvas&, int, int, int) {}
void HandOver(unsigned long, SDL_Window*) {}
void Destroy(unsigned long) {}

#endif

}  // namespace sdl::early
