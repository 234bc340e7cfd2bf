// Another program on the test's display, for what Vinto exchanges with others:
//   xclient copy TEXT            owns the clipboard with TEXT (UTF-8) until it has served
//                                one request for it, or 20 seconds passed
//   xclient paste                prints the clipboard's text, as UTF-8
//   xclient drop WINDOW URI...   drags the URIs onto WINDOW and drops them there (XDND 5)
//   xclient ping WINDOW          pings WINDOW as a window manager does (_NET_WM_PING) and
//                                waits for its answer
//   xclient close WINDOW         asks WINDOW to close as a window manager does (WM_DELETE_WINDOW)
// Exits 0 when done, 1 when the other side did not answer in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Shared by every helper below; main opens it before running any command and closes it at the end.
Display* display = nullptr;
// The 1x1 window created in main: it owns the selections, receives pasted text and is named as the
// source in XDND messages.
Window own = 0;

// Uses only_if_exists False, so the atom is created when the server does not have it yet.
Atom Intern(const char* name) { return XInternAtom(display, name, False); }

// Waits up to `seconds` for an event that `wanted` accepts, handing selection requests for
// `offered` (of type `type`) on the way.
template <typename Wanted>
bool Await(double seconds, Atom selection, Atom type, const std::string& offered, Wanted wanted, XEvent* out) {
    // The deadline is on the steady clock, so changes to wall-clock time do not stretch or cut the
    // wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // Every queued event is handled before the 5 ms sleep, so a burst of events is not slowed
        // down by the polling.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // Requests are answered even while waiting for some other event. During a drop, the
            // target fetches the URI list this way before it sends XdndFinished. Paste and Ping
            // pass None and serve nothing.
            if (event.type == SelectionRequest && event.xselectionrequest.selection == selection) {
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XEvent reply = {};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = request.requestor;
                reply.xselection.selection = request.selection;
                reply.xselection.target = request.target;
                reply.xselection.time = request.time;
                // A property of None in the reply refuses any target other than those handled
                // below.
                reply.xselection.property = None;
                if (request.target == type || request.target == XA_STRING) {
                    // A requestor that names no property gets the data in a property named after
                    // the target.
                    const Atom property = request.property ? request.property : request.target;
                    XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(offered.data()),
                                    static_cast<int>(offered.size()));
                    // The same bytes are given for STRING as for the offered type.
                    reply.xselection.property = property;
                } else if (request.target == Intern("TARGETS")) {
                    const Atom targets[] = {type, Intern("TARGETS")};
                    XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(targets), 2);
                    reply.xselection.property = request.property;
                }
                // Sent with an empty event mask, so the reply goes to the client that created the
                // requestor window.
                XSendEvent(display, request.requestor, False, 0, &reply);
                XFlush(display);
            }
            // A request that was just served is still passed to `wanted`, so one event can both be
            // answered and end the wait; Copy relies on this.
            if (wanted(event)) {
                if (out) *out = event;
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int Copy(const std::string& text) {
    const Atom clipboard = Intern("CLIPBOARD");
    XSetSelectionOwner(display, clipboard, own, CurrentTime);
    // Another client may hold the clipboard after the set; in that case this exits 1 without
    // printing.
    if (XGetSelectionOwner(display, clipboard) != own) return 1;
    // Flushed so that a reader of stdout learns that ownership is in place before the wait begins.
    std::puts("owner");
    std::fflush(stdout);
    bool served = false;
    Await(20, clipboard, Intern("UTF8_STRING"), text,
          [&](const XEvent& event) {
              // A TARGETS query alone does not count, so a requestor that first asks for the list
              // does not end the wait before it fetches the text.
              if (event.type == SelectionRequest && event.xselectionrequest.target != Intern("TARGETS")) served = true;
              // Losing the clipboard (SelectionClear) also ends the wait, but `served` stays
              // false, so the exit code is 1.
              return served || event.type == SelectionClear;
          },
          nullptr);
    return served ? 0 : 1;
}

int Paste() {
    const Atom clipboard = Intern("CLIPBOARD");
    const Atom property = Intern("XCLIENT_PASTE");
    // Asks the owner to put the UTF8_STRING text into XCLIENT_PASTE on `own`. The answer arrives
    // as SelectionNotify.
    XConvertSelection(display, clipboard, Intern("UTF8_STRING"), property, own, CurrentTime);
    XEvent event;
    if (!Await(10, None, None, "", [](const XEvent& e) { return e.type == SelectionNotify; }, &event)) return 1;
    // None means that the owner refused or that no one owns the clipboard.
    if (event.xselection.property == None) return 1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads at most 65536 32-bit units and deletes the property; anything beyond that is not read.
    // The text is printed as it is, with no newline added.
    if (XGetWindowProperty(display, own, property, 0, 65536, True, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success) {
        return 1;
    }
    std::fwrite(data, 1, count, stdout);
    XFree(data);
    return 0;
}

void SendDnd(Window target, const char* message, long l1, long l2, long l3, long l4) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = Intern(message);
    event.xclient.format = 32;
    // l[0] of every XDND message sent here is the source window, `own`.
    event.xclient.data.l[0] = static_cast<long>(own);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

int Drop(Window target, int argc, char** argv) {
    std::string list;
    // Each URI, including the last, ends in CRLF, as text/uri-list separates its lines.
    for (int i = 0; i < argc; ++i) list += std::string(argv[i]) + "\r\n";
    const Atom selection = Intern("XdndSelection");
    const Atom uriList = Intern("text/uri-list");
    XSetSelectionOwner(display, selection, own, CurrentTime);
    Window child = 0;
    int x = 0;
    int y = 0;
    // The point 200,40 inside the target is turned into root coordinates, because XdndPosition
    // carries root coordinates. For example, a target at root 100,50 gives 300,90.
    XTranslateCoordinates(display, target, DefaultRootWindow(display), 200, 40, &x, &y, &child);
    // Builds a predicate that accepts a ClientMessage of the named type.
    const auto message = [](const char* name) {
        return [name](const XEvent& e) { return e.type == ClientMessage && e.xclient.message_type == Intern(name); };
    };
    // l[1] holds protocol version 5 in its top byte. Its bit 0 is clear, so the types are the ones
    // given in l[2..4], which here is only text/uri-list.
    SendDnd(target, "XdndEnter", 5L << 24, static_cast<long>(uriList), 0, 0);
    // x goes in the high 16 bits and y in the low: 300,90 packs to 0x012C005A. l[4] asks for the
    // copy action.
    SendDnd(target, "XdndPosition", 0, (static_cast<long>(x) << 16) | y, CurrentTime,
            static_cast<long>(Intern("XdndActionCopy")));
    XEvent status;
    if (!Await(10, selection, uriList, list, message("XdndStatus"), &status)) {
        std::fprintf(stderr, "xclient: no XdndStatus\n");
        return 1;
    }
    // Bit 0 of XdndStatus l[1] is set when the target will accept the drop; otherwise the drag is
    // left with XdndLeave.
    if (!(status.xclient.data.l[1] & 1)) {
        SendDnd(target, "XdndLeave", 0, 0, 0, 0);
        std::fprintf(stderr, "xclient: the drop was refused\n");
        return 1;
    }
    // After XdndDrop the target asks for XdndSelection, and that request is served inside the
    // Await below.
    SendDnd(target, "XdndDrop", 0, CurrentTime, 0, 0);
    if (!Await(10, selection, uriList, list, message("XdndFinished"), nullptr)) {
        std::fprintf(stderr, "xclient: no XdndFinished\n");
        return 1;
    }
    return 0;
}

// A window manager's message to a client: sent to the window with no event mask, so that the
// X server gives it to the program that made the window.
void SendProtocol(Window target, const char* protocol) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Intern(protocol));
    event.xclient.data.l[1] = CurrentTime;
    // l[2] names the window, and Ping's answer check matches on it.
    event.xclient.data.l[2] = static_cast<long>(target);
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

int Ping(Window target) {
    const Window root = DefaultRootWindow(display);
    // The client's ping answer is sent to the root window; selecting SubstructureNotify on root
    // lets this program receive it.
    XSelectInput(display, root, SubstructureNotifyMask);
    SendProtocol(target, "_NET_WM_PING");
    const Atom ping = Intern("_NET_WM_PING");
    // Accepts only the echo: a message on root whose l[0] is the ping atom and whose l[2] is the
    // pinged window.
    const auto answer = [root, ping, target](const XEvent& e) {
        return e.type == ClientMessage && e.xclient.window == root && e.xclient.data.l[0] == static_cast<long>(ping) &&
               e.xclient.data.l[2] == static_cast<long>(target);
    };
    if (!Await(10, None, None, "", answer, nullptr)) {
        std::fprintf(stderr, "xclient: no answer to the ping\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xclient copy TEXT | paste | drop WINDOW URI... | ping WINDOW | close WINDOW\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) return 1;
    // Never mapped; it only needs to exist in order to own selections and hold the pasted
    // property.
    own = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Stays 2, the usage code, for an unknown command or a wrong argument count.
    int result = 2;
    if (std::strcmp(argv[1], "copy") == 0 && argc == 3) result = Copy(argv[2]);
    if (std::strcmp(argv[1], "paste") == 0) result = Paste();
    if (std::strcmp(argv[1], "drop") == 0 && argc >= 4) {
        // The URIs are all arguments after the window id.
        result = Drop(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), argc - 3, argv + 3);
    }
    if (argc == 3 && std::strcmp(argv[1], "ping") == 0) result = Ping(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        // close does not wait for any answer, so it always reports 0.
        SendProtocol(static_cast<Window>(std::strtoul(argv[2], nullptr, 0)), "WM_DELETE_WINDOW");
        result = 0;
    }
    // Closing the connection also destroys `own`, which gives up any selection it owned.
    XCloseDisplay(display);
    return result;
}
