/*
 * Keeps the X connection from ending the program, and does the few X11 things SDL has no call for:
 * taking the window manager's frame off, finding and raising another copy's window, inverting
 * pixels on the display, and asking whether the display is still empty. OnError and the
 * NoteDestroyed pair share the ring of destroyed window ids, so a window must be noted before it
 * is destroyed for errors about it to be dropped silently. The functions that take an SDL_Window
 * reach its X display and window through SDL_GetWindowWMInfo, and give up when the window is not
 * on X11.
 */
#include "platform/sdl/x11_guard.h"

#include "platform/sdl/early_window.h"
#include "platform/sdl/sdl_library.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <vector>

#ifdef VINTO_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace sdl {

#ifdef VINTO_HAVE_X11
namespace {

// The X ids of the last windows destroyed; a late error names one of these.
constexpr int REMEMBERED = 64;
// A ring: NoteDestroyed writes slot nextSlot and moves on, so the 65th id noted overwrites the
// first. Slots start as zero, and zero never matches.
unsigned long destroyed[REMEMBERED];
int nextSlot = 0;

bool WasDestroyed(unsigned long id) {
    for (unsigned long known : destroyed) {
        if (known != 0 && known == id) return true;
    }
    return false;
}

// The core protocol's request code of SetInputFocus, compared with the failed request's code.
constexpr unsigned char SET_INPUT_FOCUS = 42;

int OnError(Display* display, XErrorEvent* error) {
    // Every path returns, so the program goes on; only whether a line is printed differs.
    if (WasDestroyed(error->resourceid)) return 0;
    // The keyboard asked for a window that the window manager has just taken off the screen
    // (while it starts, or minimises it): the request simply comes too late.
    if (error->error_code == BadMatch && error->request_code == SET_INPUT_FOCUS) return 0;
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "vinto: X error ignored: %s (request %d.%d, resource 0x%lx)\n", text,
                 error->request_code, error->minor_code, error->resourceid);
    return 0;
}

int OnConnectionLost(Display* display) {
    // Nothing may touch the connection again, and the exit handlers would: leave at once.
    char line[256];
    const int length = std::snprintf(line, sizeof line, "vinto: lost the display %s\n",
                                     display ? DisplayString(display) : "");
    if (length > 0) {
        // snprintf returns the full length even when it cut the text, so the write is limited to
        // what the buffer holds, short of the terminator.
        const ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length) < sizeof line ? length : sizeof line - 1);
        (void)written;
    }
    // _exit skips the exit handlers and stdio's flushing.
    _exit(1);
}

bool OnX11() {
    // A connection of the program's own means X11, and SDL may not be loaded yet.
    if (early::IsOpen()) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

}  // namespace

void GuardConnection() {
    // Xlib keeps one handler of each kind for the whole process, so these also cover any other
    // connection it opens.
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

void GuardX11() {
    if (OnX11()) GuardConnection();
}

void NoteDestroyed(unsigned long xWindow) {
    destroyed[nextSlot] = xWindow;
    nextSlot = (nextSlot + 1) % REMEMBERED;
}

void NoteDestroyed(SDL_Window* window) {
    if (!window || !OnX11()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    NoteDestroyed(info.info.x11.window);
}

bool InvertOnX11(SDL_Window* window, int x, int y, int width, int height, unsigned long planes) {
    if (!window || !OnX11()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XGCValues values;
    // GXinvert turns each destination bit inside plane_mask into its opposite and leaves the
    // others, so inverting the same rectangle twice restores it.
    values.function = GXinvert;
    values.plane_mask = planes;
    GC gc = XCreateGC(display, info.info.x11.window, GCFunction | GCPlaneMask, &values);
    if (!gc) return false;
    XFillRectangle(display, info.info.x11.window, gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display, gc);
    XFlush(display);
    return true;
}

int X11Connection(SDL_Window* window) {
    if (!window || !OnX11()) return -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    // ConnectionNumber is the connection's socket descriptor, which can be polled for readability.
    return ConnectionNumber(info.info.x11.display);
}

bool AloneOnDisplay(float* xftDpi) {
    *xftDpi = 0;
    if (!OnX11()) return false;
    // A connection of its own, asked once before the program shows anything.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const bool alone = DisplayAlone(display, xftDpi);
    XCloseDisplay(display);
    return alone;
}

bool DisplayAlone(Display* display, float* xftDpi, bool* managed) {
    *xftDpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        // Reads the number after the 8 characters of "Xft.dpi:". strtof skips the tab or space
        // before it, so "Xft.dpi:\t96" gives 96, and no number there gives 0.
        if (const char* found = std::strstr(resources, "Xft.dpi:")) *xftDpi = std::strtof(found + 8, nullptr);
    }
    const Window root = DefaultRootWindow(display);
    bool alone = true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A running EWMH window manager sets this root property to one window id; any such property
    // counts as managed, without that window being checked.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (count == 1 && format == 32) alone = false;
        XFree(data);
    }
    // managed reflects only the property, not the scan of the root's children below.
    if (managed) *managed = !alone;
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    // Only top-level windows that are shown and not override-redirect count, so windows such as
    // menus leave the display alone.
    if (alone && XQueryTree(display, root, &rootReturn, &parent, &children, &childCount)) {
        for (unsigned int i = 0; i < childCount && alone; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                !attributes.override_redirect) {
                alone = false;
            }
        }
        if (children) XFree(children);
    }
    return alone;
}

void MarkUndecorated(SDL_Window* window) {
    if (!window || !OnX11()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL sets these hints only when a window manager has made their name known already.
    Display* display = info.info.x11.display;
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // The Motif hints are five longs: flags, functions, decorations, input mode and status. Flag 2
    // says decorations is given, and 0 there asks for none.
    const long value[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
    XChangeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 5);
}

namespace {

// The first long of a window's property, or `fallback`.
unsigned long LongProperty(Display* display, Window window, Atom property, Atom type, unsigned long fallback) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long value = fallback;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data) {
        // Xlib returns format-32 items as unsigned long; a missing property, another type or
        // another count leaves the fallback.
        if (count == 1 && format == 32) value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

// Whether the window is a main window of another copy of this program: same class, another
// process, owned by no other window.
bool OtherCopysMainWindow(Display* display, Window window, const char* className) {
    XClassHint hint = {nullptr, nullptr};
    if (!XGetClassHint(display, window, &hint)) return false;
    // Only res_class is compared; both strings are freed whatever the result.
    const bool same = hint.res_class && std::strcmp(hint.res_class, className) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    if (!same) return false;
    Window owner = 0;
    // A window with a transient-for owner is a dialog, not a main window.
    if (XGetTransientForHint(display, window, &owner) && owner) return false;
    const Atom pid = XInternAtom(display, "_NET_WM_PID", False);
    // A window that sets no _NET_WM_PID reads 0, and so counts as another process's.
    return LongProperty(display, window, pid, XA_CARDINAL, 0) != static_cast<unsigned long>(getpid());
}

}  // namespace

std::string WindowClassName() {
    if (const char* given = std::getenv("SDL_VIDEO_X11_WMCLASS")) return given;
    char path[4096];
    // readlink writes no terminator, hence the byte kept free and set below; /usr/bin/vinto gives
    // vinto.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "SDL_App";
    path[length] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool ActivateOtherCopy() {
    if (!OnX11()) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window root = DefaultRootWindow(display);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    // Managed when the root names a supporting window; 0 means no such property.
    const bool managed = LongProperty(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False),
                                      XA_WINDOW, 0) != 0;
    // The windows the window manager lists, or, with none, those on the screen's root.
    std::vector<Window> candidates;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Up to 4096 window ids from the client list, in the window manager's order; the first match
    // below wins.
    if (managed && XGetWindowProperty(display, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                                      &after, &data) == Success && data) {
        auto* windows = reinterpret_cast<unsigned long*>(data);
        candidates.assign(windows, windows + count);
        XFree(data);
    } else {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &childCount) && children) {
            candidates.assign(children, children + childCount);
            XFree(children);
        }
    }
    const std::string className = WindowClassName();
    Window found = 0;
    for (Window window : candidates) {
        if (OtherCopysMainWindow(display, window, className.c_str())) {
            found = window;
            break;
        }
    }
    if (found) {
        if (managed) {
            // The window manager restores and raises it, as a pager or a task bar asks.
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = found;
            event.xclient.message_type = active;
            event.xclient.format = 32;
            // Source indication 2, as from a pager, and no timestamp.
            event.xclient.data.l[0] = 2;
            event.xclient.data.l[1] = CurrentTime;
            // The message goes to the root with both substructure masks, where the window manager
            // listens for it.
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            // With no window manager, the program maps, raises and focuses the window itself.
            XMapRaised(display, found);
            XSetInputFocus(display, found, RevertToParent, CurrentTime);
        }
        // XSync makes sure the server has the requests before the connection is closed.
        XSync(display, False);
    }
    XCloseDisplay(display);
    return found != 0;
}

#else

// Built without X11: a fixed class name, and every other function answers as it does when the
// display is not X11.
std::string WindowClassName() { return "vinto"; }
bool ActivateOtherCopy() { return false; }
void MarkUndecorated(SDL_Window*) {}

bool AloneOnDisplay(float* xftDpi) {
    *xftDpi = 0;
    return false;
}
bool DisplayAlone(_XDisplay*, float* xftDpi, bool* managed) {
    *xftDpi = 0;
    if (managed) *managed = false;
    return false;
}
int X11Connection(SDL_Window*) { return -1; }
bool InvertOnX11(SDL_Window*, int, int, int, int, unsigned long) { return false; }
void GuardX11() {}
void GuardConnection() {}
void NoteDestroyed(SDL_Window*) {}
void NoteDestroyed(unsigned long) {}

#endif

}  // namespace sdl
