// The SDL backend: windows on the desktop, input from it, the clock, the beep and the
// clipboard. Each visible top-level window of the program is a borderless SDL window on
// which the renderer draws the caption and frame, so that the rectangle the program sees is
// the rectangle on the screen. Everything runs on the program's one thread; between
// messages the program sleeps in SDL_WaitEventTimeout until input comes or a timer is due,
// so that an idle Vinto costs nothing.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/driver.h"
#include "platform/kernel/dos_layer.h"
#include "platform/kernel/doswindow.h"
#include "platform/kernel/spawn.h"
#include "platform/render/font.h"
#include "platform/render/icons.h"
#include "platform/render/renderer.h"
#include "platform/sdl/early_window.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/signals.h"
#include "platform/sdl/speaker.h"
#include "platform/sdl/x11_guard.h"
#include "platform/user/resource.h"

namespace sdl {

namespace {

constexpr uint32_t BLINK_MS = 500;        // the caret's half period: two wake-ups a second
constexpr uint32_t SETTLE_MS = 200;       // a size from the window manager is passed on once it rests
constexpr uint32_t SETTLE_FOCUS_MS = 100;  // the keyboard passing between the program's windows
constexpr int MAX_SCALE = 4;
constexpr float BASE_DPI = 96.0f;

using Clock = std::chrono::steady_clock;
using render::FramePart;

// One of the program's top-level windows on the desktop.
struct HostWindow {
    HWND handle = 0;
    SDL_Window* window = nullptr;
    // A window shown before SDL started (see early_window.h): made at its first drawing, then
    // its X id for as long as it lives, SDL's window once SDL has taken it over.
    bool earlyPending = false;
    unsigned long early = 0;
    platform::TopLevelState state;
    RECT shown = {0, 0, 0, 0};  // the rectangle the desktop has, in the program's pixels
    std::string title;          // as last given to the desktop
    bool minimized = false;
    bool unmapped = false;      // taken off the screen by the desktop since last shown
    bool toldMinimize = false;  // the program heard of the desktop's minimise, not yet followed
    bool focused = false;
    bool dirty = true;
    bool everShown = false;
    bool topmost = false;       // as last told to the desktop
    bool moveWaiting = false;   // a rectangle from the window manager, held until it rests
    RECT movedTo = {0, 0, 0, 0};
    uint32_t moveDue = 0;
    FramePart pressed = FramePart::NOWHERE;  // a caption box held down by the mouse
    FramePart holding = FramePart::NOWHERE;  // which box the mouse went down on
    int scale = 1;
    // What the desktop shows, so that a blink redraws and sends only the caret's pixels.
    render::Canvas canvas;
    render::Box caret;          // the caret's pixels in the canvas, empty when none shows
    bool caretShown = false;    // the phase the canvas holds
    bool caretStale = false;    // the caret changed phase since
};

// The desktop shows the program's first icon for its windows, at twice its size and the
// screen's scale, each pixel from the drawing's nearest one: size x size pixels, 0xAARRGGBB,
// none when the program has no icon.
std::vector<uint32_t> IconPixels(int scale) {
    const platform::IconResource* programIcon = platform::ProgramIcon();
    if (!programIcon) return {};
    const int size = std::min(256, platform::ICON_SIZE * 2 * scale);
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    for (int y = 0; y < size; ++y) {
        const char* row = programIcon->rows[y * platform::ICON_SIZE / size];
        for (int x = 0; x < size; ++x) {
            const int source = x * platform::ICON_SIZE / size;
            render::Color color = 0;
            const bool opaque = row && row[source] && render::IconColor(row[source], &color);
            pixels[static_cast<size_t>(y * size + x)] = opaque ? 0xFF000000u | color : 0;
        }
    }
    return pixels;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Due(uint32_t due, uint32_t now) { return static_cast<int32_t>(now - due) >= 0; }

// The part of a top-level window's frame under a point relative to its outer corner.
FramePart PartAt(HWND top, int x, int y) {
    render::FrameScene frame;
    return platform::DescribeFrame(top, &frame) ? render::HitTest(frame, x, y) : FramePart::NOWHERE;
}

uint32_t Until(uint32_t due, uint32_t now) { return Due(due, now) ? 0 : due - now; }

// Trailing blanks pad the program's captions; the desktop has no use for them.
std::string DesktopTitle(const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? "" : codepage::AnsiToUtf8(text.substr(0, end + 1));
}

// Variables set for SDL's start alone, where the user has not set them: put back before
// anything else reads the environment, so that programs started later inherit it as it was.
class StartEnvironment {
public:
    void SetIfUnset(const char* name, const std::string& value) {
        if (std::getenv(name) || value.empty()) return;
        setenv(name, value.c_str(), 1);
        set_.push_back(name);
    }
    ~StartEnvironment() {
        for (const char* name : set_) unsetenv(name);
    }

private:
    std::vector<const char*> set_;
};

// The user's folder for the compiled keyboard compose table, made when missing; empty when
// there is none to have. Xlib keeps no such cache for the superuser.
std::string ComposeCacheFolder() {
    if (geteuid() == 0) return "";
    const std::string folder = dos::CacheDirectoryHost();
    if (folder.empty()) return "";
    for (const std::string& part : {folder.substr(0, folder.rfind('/')), folder, folder + "/compose"}) {
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return "";
    }
    return folder + "/compose";
}

// SDL's video. SDL looks for the desktop's input methods on the session's message bus; where
// none is named, D-Bus would start one (forking dbus-launch before the first frame, and
// leaving a bus behind when the program ends). An input method lives on the session's own
// bus, so there is nothing to find on a new one: SDL is pointed at an address that fails at
// once. Opening Xlib's own input method parses the locale's Compose file, thousands of lines,
// at every start unless a cache folder is named; there Xlib keeps the table compiled (and
// compiles it again once a day).
bool InitVideo() {
    StartEnvironment environment;
    environment.SetIfUnset("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    environment.SetIfUnset("XCOMPOSECACHE", ComposeCacheFolder());
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}

class SdlBackend : public platform::Backend {
public:
    bool Start(std::string* error);
    bool Started() const { return sdlStarted_; }

    uint32_t Ticks() override {
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
    }

    void LocalTime(DOSDATE* date, DOSTIME* time) override {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        tm local;
        localtime_r(&now.tv_sec, &local);
        if (date) {
            date->year = static_cast<WORD>(local.tm_year + 1900);
            date->month = static_cast<BYTE>(local.tm_mon + 1);
            date->day = static_cast<BYTE>(local.tm_mday);
            date->dayOfWeek = static_cast<BYTE>(local.tm_wday);
        }
        if (time) {
            time->hour = static_cast<BYTE>(local.tm_hour);
            time->minute = static_cast<BYTE>(local.tm_min);
            time->second = static_cast<BYTE>(local.tm_sec);
            time->hundredths = static_cast<BYTE>(now.tv_nsec / 10000000);
        }
    }

    void Pause(uint32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

    platform::WaitResult WaitInput(uint32_t timeoutMs, platform::InputEvent* event) override;
    void SyncTopLevel(const platform::TopLevelState& state) override;
    void DestroyTopLevel(HWND window) override;

    void Invalidate(HWND window) override {
        auto found = windows_.find(window);
        if (found != windows_.end()) found->second.dirty = true;
        RestartBlink();
    }

    void Beep() override {
        StartSdl();
        SDL_Window* any = nullptr;
        for (auto& entry : windows_) {
            if (entry.second.window) any = entry.second.window;
        }
        speaker_.Beep(Ticks(), any);
    }

    UINT StartProgram(const platform::ProgramStart& request) override { return platform::SpawnDetached(request); }
    UINT StartDosWindow(const platform::DosWindowStart& request) override { return platform::OpenDosWindow(request); }
    UINT CountTasks() override { return platform::SessionTaskCount(shell_); }
    void ShowOtherCopy() override { ActivateOtherCopy(); }

    std::string ClipboardText() override {
        StartSdl();
        char* text = SDL_GetClipboardText();
        if (!text) return "";
        std::string utf8 = text;
        SDL_free(text);
        return utf8;
    }

    void SetClipboardText(const std::string& text) override {
        StartSdl();
        SDL_SetClipboardText(text.c_str());
    }

    void ScreenSize(INT* width, INT* height) override {
        *width = screenWidth_;
        *height = screenHeight_;
    }

    // Each display's usable area (without the desktop's panels), in the program's pixels.
    std::vector<RECT> Monitors() override {
        std::vector<RECT> monitors;
        const auto pixels = [this](int value) { return std::clamp(value / scale_, -0x7FFF, 0x7FFF); };
        for (const early::Area& area : UsableAreas()) {
            monitors.push_back(platform::MakeRect(pixels(area.x), pixels(area.y), pixels(area.x + area.width),
                                                  pixels(area.y + area.height)));
        }
        if (monitors.empty()) return Backend::Monitors();
        return monitors;
    }

private:
    static SDL_HitTestResult HitTestCallback(SDL_Window* window, const SDL_Point* area, void* data);

    // Starts SDL's video, once; false with the reason when it cannot.
    bool StartVideo(std::string* error);
    // Starts SDL where a window was shown before it, and hands SDL those windows. The program
    // cannot go on without it: a failure ends it.
    void StartSdl();
    // Each display's area for windows, the primary first; `primaryDpi`, when asked for, the
    // primary display's resolution, 0 when unknown.
    std::vector<early::Area> UsableAreas(float* primaryDpi = nullptr);
    bool ShowEarly(HostWindow& host);
    void PresentEarly(HostWindow& host);
    void Adopt(HostWindow& host);
    void Decorate(HostWindow& host);

    HostWindow* HostOf(Uint32 windowId);
    void FocusActive(HWND leaving);
    void Create(HostWindow& host);
    void Present(HostWindow& host);
    void PresentCaret(HostWindow& host);
    void PresentDirty();
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void TranslateText(const char* utf8);
    void TranslateMouse(const SDL_Event& event);
    void Push(const platform::InputEvent& event) { pending_.push_back(event); }
    // A menu is up or a window is moved by the keyboard: the pointer matters without a button.
    bool PointerFollowed() const {
        for (const auto& entry : windows_) {
            const platform::TopLevelState& state = entry.second.state;
            if ((state.popup && state.visible) || state.tracking) return true;
        }
        return false;
    }
    void PushDrop(Uint32 windowId);
    bool AnyEarlyShown() const {
        for (const auto& entry : windows_) {
            if (entry.second.early && !entry.second.window) return true;
        }
        return false;
    }

    POINT ScreenPoint(const HostWindow& host, int x, int y) const;
    void RestartBlink();
    // Sleeps until input may have come or the time is up; false when the time ran out and
    // nothing came, so that the display need not be looked at again at once.
    bool Sleep(uint32_t milliseconds);
    // Milliseconds until the caret, a resting size or the speaker needs the loop again.
    uint32_t Chores(uint32_t now);

    Clock::time_point start_ = Clock::now();
    std::map<HWND, HostWindow> windows_;
    std::deque<platform::InputEvent> pending_;
    int scale_ = 1;
    INT screenWidth_ = platform::SCREEN_WIDTH;
    INT screenHeight_ = platform::SCREEN_HEIGHT;
    bool caretOn_ = true;
    uint32_t blinkDue_ = 0;
    HWND blinking_ = 0;  // the window whose caret blinks, 0 when none
    Speaker speaker_;
    bool cancelCheck_ = false;  // the keyboard left a window while a menu or a move was on
    uint32_t cancelDue_ = 0;
    std::vector<std::string> dropped_;  // files of a drop in progress
    bool dropping_ = false;
    int signals_ = -1;            // readable when a signal ends the session
    Uint32 endSessionEvent_ = 0;  // the event such a signal puts into SDL's queue, if any
    int connection_ = -1;         // the X connection, once a window shows which it is
    bool sdlStarted_ = false;
    bool shell_ = false;          // alone on the display at start: the session's shell
};

bool SdlBackend::StartVideo(std::string* error) {
    if (sdlStarted_) return true;
    std::string reason;
    if (!LoadSdl(&reason)) {
        *error = "cannot load SDL: " + reason;
        return false;
    }
    // The software path: no OpenGL, so no GPU emulation threads and a small, quick start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The signals that end a session are the program's own (WatchEndSignals), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A shell window stays open all day: it must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A click on an inactive window activates it and also does what it clicked.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Two clicks make a double click only when the second lands where the first did, so that
    // quick clicks on neighbouring list entries stay clicks of their own.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
    // Only the desktop that is there is tried, so no other one complains on the way; where
    // windows were shown before SDL, SDL must be on their display.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11;
    const bool hasWayland = wayland && *wayland;
    if (early::IsOpen()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    } else if (hasX11 != hasWayland) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 ? "x11" : "wayland");
    }
    if (!InitVideo()) {
        *error = std::string("cannot open the display ") + (hasX11 ? x11 : hasWayland ? wayland : "") + ": " +
                 SDL_GetError();
        return false;
    }
    // Unless asked for another, SDL falls back to drawing off screen when no desktop answers:
    // a window nobody can see is no window at all.
    const char* chosen = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool desktop = chosen && (std::strcmp(chosen, "x11") == 0 || std::strcmp(chosen, "wayland") == 0);
    if (!desktop && !(asked && *asked)) {
        *error = std::string("cannot open the display ") + (hasX11 ? x11 : "(wayland)");
        SDL_Quit();
        return false;
    }
    if (chosen && std::strcmp(chosen, "wayland") == 0) {
        // SDL's Wayland driver keeps no window surface of its own: the window's pixels go
        // through an accelerated renderer there (Mesa's software one where there is no GPU),
        // which the hints above forbid. X11 keeps its plain, quicker path.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    GuardX11();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // Off X11 the loop sleeps in SDL_WaitEvent, which only an event in SDL's queue wakes.
    if (std::strcmp(chosen, "x11") != 0) endSessionEvent_ = EndSignalEvents();
    sdlStarted_ = true;
    return true;
}

void SdlBackend::StartSdl() {
    if (sdlStarted_) return;
    std::string error;
    if (!StartVideo(&error)) {
        std::fprintf(stderr, "vinto: %s\n", error.c_str());
        std::exit(1);
    }
    for (auto& entry : windows_) {
        if (entry.second.early && !entry.second.window) Adopt(entry.second);
    }
}

std::vector<early::Area> SdlBackend::UsableAreas(float* primaryDpi) {
    if (early::IsOpen()) return early::UsableAreas(primaryDpi);
    if (primaryDpi && SDL_GetDisplayDPI(0, primaryDpi, nullptr, nullptr) != 0) *primaryDpi = 0;
    std::vector<early::Area> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(i, &area) != 0 || area.w <= 0) {
            if (SDL_GetDisplayBounds(i, &area) != 0 || area.w <= 0) continue;
        }
        areas.push_back({area.x, area.y, area.w, area.h});
    }
    return areas;
}

bool SdlBackend::Start(std::string* error) {
    // The font is opened while the display answers, neither waiting for the other. On X11
    // the first window shows before SDL is loaded; elsewhere SDL starts now.
    std::string fontError;
    bool fontOpen = false;
    const std::string fontCache = dos::CacheDirectoryHost();
    std::thread fontOpener([&] { fontOpen = render::OpenSystemFont(&fontError, fontCache); });
    const bool displayOpen = early::Open() || StartVideo(error);
    fontOpener.join();
    if (!displayOpen) return false;
    if (!fontOpen) {
        *error = fontError;
        if (sdlStarted_) SDL_Quit();
        return false;
    }
    platform::SetTextMeasure(render::TextWidth);
    // Like the shell of old, Vinto is the shell when it is the first thing on the display:
    // started by an X session script with no window manager and no other program shown.
    float xftDpi = 0;
    if (early::IsOpen()) {
        shell_ = early::Alone();
        xftDpi = early::XftDpi();
    } else {
        shell_ = AloneOnDisplay(&xftDpi);
    }
    // The pixel scale: asked for, then as the desktop scales its toolkits' windows and
    // fonts, then from the screen's own resolution.
    float dpi = 0;
    const std::vector<early::Area> areas = UsableAreas(&dpi);
    const char* forced = std::getenv("VINTO_SCALE");
    const char* gdk = std::getenv("GDK_SCALE");
    if (forced && std::atoi(forced) > 0) {
        scale_ = std::clamp(std::atoi(forced), 1, MAX_SCALE);
    } else if (gdk && std::atoi(gdk) > 0) {
        scale_ = std::clamp(std::atoi(gdk), 1, MAX_SCALE);
    } else if (xftDpi > 0) {
        scale_ = std::clamp(static_cast<int>(xftDpi / BASE_DPI + 0.5f), 1, MAX_SCALE);
    } else if (dpi > 0) {
        scale_ = std::clamp(static_cast<int>(dpi / BASE_DPI + 0.5f), 1, MAX_SCALE);
    }
    if (!areas.empty() && areas.front().width > 0) {
        const early::Area& usable = areas.front();
        screenWidth_ = static_cast<INT>(std::min(0x7FFF, (usable.x + usable.width) / scale_));
        screenHeight_ = static_cast<INT>(std::min(0x7FFF, (usable.y + usable.height) / scale_));
    }
    signals_ = WatchEndSignals();
    return true;
}

HostWindow* SdlBackend::HostOf(Uint32 windowId) {
    for (auto& entry : windows_) {
        if (entry.second.window && SDL_GetWindowID(entry.second.window) == windowId) return &entry.second;
    }
    return nullptr;
}

SDL_HitTestResult SdlBackend::HitTestCallback(SDL_Window*, const SDL_Point* area, void* data) {
    auto* host = static_cast<HostWindow*>(data);
    // A window that takes no input (its modal box is up) is not moved or sized either.
    if (!platform::TakesInput(host->handle)) return SDL_HITTEST_NORMAL;
    switch (PartAt(host->handle, area->x / host->scale, area->y / host->scale)) {
    case FramePart::CAPTION: return SDL_HITTEST_DRAGGABLE;
    case FramePart::LEFT: return SDL_HITTEST_RESIZE_LEFT;
    case FramePart::RIGHT: return SDL_HITTEST_RESIZE_RIGHT;
    case FramePart::TOP: return SDL_HITTEST_RESIZE_TOP;
    case FramePart::BOTTOM: return SDL_HITTEST_RESIZE_BOTTOM;
    case FramePart::TOP_LEFT: return SDL_HITTEST_RESIZE_TOPLEFT;
    case FramePart::TOP_RIGHT: return SDL_HITTEST_RESIZE_TOPRIGHT;
    case FramePart::BOTTOM_LEFT: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case FramePart::BOTTOM_RIGHT: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default: return SDL_HITTEST_NORMAL;
    }
}

void SdlBackend::Create(HostWindow& host) {
    const RECT& rect = host.state.rect;
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (host.state.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // A menu lies over everything, outside the window manager's care, and leaves the keyboard
    // with the window it belongs to.
    if (host.state.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    // A sizing frame is sizable through the window manager too: its size hints must not
    // pin the window to the size it has now.
    if (platform::HasSizingFrame(host.handle)) flags |= SDL_WINDOW_RESIZABLE;
    host.title = DesktopTitle(host.state.title);
    host.window = SDL_CreateWindow(host.title.c_str(), rect.left * scale_, rect.top * scale_,
                                   std::max(1, rect.right - rect.left) * scale_,
                                   std::max(1, rect.bottom - rect.top) * scale_, flags);
    if (!host.window) {
        std::fprintf(stderr, "vinto: cannot open a window: %s\n", SDL_GetError());
        return;
    }
    host.shown = rect;
    host.scale = scale_;
    MarkUndecorated(host.window);
    host.topmost = host.state.topmost;
    Decorate(host);
}

// What every window of the program gets from SDL, whether SDL made it or took it over.
void SdlBackend::Decorate(HostWindow& host) {
    if (connection_ < 0) connection_ = X11Connection(host.window);
    SDL_SetWindowHitTest(host.window, HitTestCallback, &host);
    // A window made before SDL has its icon from then.
    const std::vector<uint32_t> pixels = host.early ? std::vector<uint32_t>() : IconPixels(scale_);
    const int size = static_cast<int>(std::sqrt(pixels.size()));
    if (size > 0) {
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888)) {
            for (int y = 0; y < size; ++y) {
                std::memcpy(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch, pixels.data() + y * size,
                            static_cast<size_t>(size) * 4);
            }
            SDL_SetWindowIcon(host.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    if (const HWND ownerHandle = platform::OwnerOf(host.handle); ownerHandle && !host.state.popup) {
        auto owner = windows_.find(ownerHandle);
        if (owner != windows_.end() && owner->second.window) SDL_SetWindowModalFor(host.window, owner->second.window);
    }
}

// The program's first window, shown before SDL has started: made with Xlib at its first
// drawing, with its picture, then handed to SDL. Only a plain top-level window of its own,
// shown normally, goes this way: a menu, an owned window or a minimised one needs what only
// SDL's windows do.
bool SdlBackend::ShowEarly(HostWindow& host) {
    if (sdlStarted_ || !early::IsOpen() || host.state.popup || host.state.iconic || platform::OwnerOf(host.handle)) {
        return false;
    }
    host.earlyPending = true;
    host.title = DesktopTitle(host.state.title);
    host.shown = host.state.rect;
    host.scale = scale_;
    host.topmost = host.state.topmost;
    host.everShown = true;
    return true;
}

void SdlBackend::PresentEarly(HostWindow& host) {
    const RECT& rect = host.shown;
    const int width = std::max(1, rect.right - rect.left) * scale_;
    const int height = std::max(1, rect.bottom - rect.top) * scale_;
    if (host.early) {
        early::Draw(host.early, host.canvas, scale_, width, height);
        return;
    }
    host.earlyPending = false;
    early::WindowRequest request;
    request.area = {rect.left * scale_, rect.top * scale_, width, height};
    request.title = host.title;
    request.topmost = host.topmost;
    request.resizable = platform::HasSizingFrame(host.handle);
    request.icon = IconPixels(scale_);
    host.early = early::CreateWindow(request, host.canvas, scale_);
    if (host.early) return;
    StartSdl();
    Create(host);
    host.dirty = true;
}

void SdlBackend::Adopt(HostWindow& host) {
    host.window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(host.early));
    if (!host.window) {
        std::fprintf(stderr, "vinto: SDL cannot take over the window: %s\n", SDL_GetError());
        std::exit(1);
    }
    early::HandOver(host.early, host.window);
    // SDL learns the window's place on the screen from the hand-over before it sizes it.
    SDL_PumpEvents();
    // What SDL does not read back from the window it is told, so that it can undo it later.
    if (platform::HasSizingFrame(host.handle)) SDL_SetWindowResizable(host.window, SDL_TRUE);
    if (host.topmost) SDL_SetWindowAlwaysOnTop(host.window, SDL_TRUE);
    Decorate(host);
    // SDL takes over a window that has the keyboard without a word of it.
    host.focused = (SDL_GetWindowFlags(host.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    if (host.focused) RestartBlink();
    host.dirty = true;
}

void SdlBackend::SyncTopLevel(const platform::TopLevelState& state) {
    HostWindow& host = windows_[state.window];
    const bool wasActive = host.state.active;
    host.handle = state.window;
    host.state = state;
    host.dirty = true;
    if (!host.window && host.earlyPending) {
        // Not made yet: it is made as it is when first drawn.
        host.earlyPending = false;
        if (state.visible && ShowEarly(host)) return;
    }
    if (!host.window && host.early) {
        // Shown before SDL: as long as it stays as it was made, SDL need not start for it.
        if (state.visible && !state.iconic && SameRect(state.rect, host.shown) && state.topmost == host.topmost &&
            DesktopTitle(state.title) == host.title) {
            return;
        }
        StartSdl();
    }
    if (!host.window) {
        if (!state.visible) return;
        if (ShowEarly(host)) return;
        StartSdl();
        Create(host);
        if (!host.window) return;
    }
    const std::string title = DesktopTitle(state.title);
    // A blank caption (the program blanks it while minimised) keeps the last one on the desktop.
    if (!title.empty() && title != host.title) {
        host.title = title;
        SDL_SetWindowTitle(host.window, title.c_str());
    }
    if (!state.iconic && !SameRect(state.rect, host.shown)) {
        const RECT& r = state.rect;
        if (r.left != host.shown.left || r.top != host.shown.top) SDL_SetWindowPosition(host.window, r.left * scale_, r.top * scale_);
        if (r.right - r.left != host.shown.right - host.shown.left || r.bottom - r.top != host.shown.bottom - host.shown.top) {
            SDL_SetWindowSize(host.window, std::max(1, r.right - r.left) * scale_, std::max(1, r.bottom - r.top) * scale_);
        }
        host.shown = r;
        host.moveWaiting = false;
    }
    if (state.topmost != host.topmost) {
        host.topmost = state.topmost;
        SDL_SetWindowAlwaysOnTop(host.window, state.topmost ? SDL_TRUE : SDL_FALSE);
    }
    const Uint32 flags = SDL_GetWindowFlags(host.window);
    if (!state.visible) {
        if (flags & SDL_WINDOW_SHOWN) SDL_HideWindow(host.window);
        if (host.focused) FocusActive(state.window);
        return;
    }
    // A window shown for the first time gets the keyboard from the window manager; one the
    // program activates again is asked for it.
    const bool firstShow = !host.everShown;
    host.everShown = true;
    // A minimised window is off the screen too; mapping it again would bring it back.
    if (!(flags & SDL_WINDOW_SHOWN) && !host.minimized) SDL_ShowWindow(host.window);
    if (host.toldMinimize) {
        // The program has yet to follow a minimise the desktop made (and may have undone).
        if (state.iconic) host.toldMinimize = false;
    } else if (state.iconic && !host.minimized) {
        host.minimized = true;
        SDL_MinimizeWindow(host.window);
    } else if (!state.iconic && host.minimized) {
        host.minimized = false;
        SDL_RestoreWindow(host.window);
    }
    if (state.active && !wasActive && !firstShow) {
        SDL_RaiseWindow(host.window);
        // Handing the keyboard between the program's own windows (back to the main window when
        // a dialog closes) is the program's business; with other programs it stays the
        // window manager's.
        for (auto& entry : windows_) {
            if (!entry.second.focused || entry.first == state.window) continue;
            SDL_SetWindowInputFocus(host.window);
            break;
        }
    }
}

void SdlBackend::DestroyTopLevel(HWND window) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    if (found->second.window) {
        NoteDestroyed(found->second.window);
        SDL_DestroyWindow(found->second.window);
    }
    // SDL leaves a window it took over to the connection that made it.
    if (found->second.early) early::Destroy(found->second.early);
    if (blinking_ == window) blinking_ = 0;
    const bool focused = found->second.focused;
    windows_.erase(found);
    if (focused) FocusActive(window);
}

void SdlBackend::FocusActive(HWND leaving) {
    // The display gives a menu the keyboard when it shows; when the menu goes, the keyboard
    // goes back to the program's active window rather than to nowhere.
    for (auto& entry : windows_) {
        HostWindow& host = entry.second;
        if (entry.first == leaving || !host.window || !host.state.active || !host.state.visible) continue;
        host.focused = true;
        SDL_SetWindowInputFocus(host.window);
        return;
    }
}

namespace {

// Copies the canvas's pixels inside `box` (canvas pixels) to the window's surface at its scale
// and sends that part to the desktop; the surface beyond the canvas is black. False when the
// surface is not there.
bool Blit(SDL_Window* window, const render::Canvas& canvas, int scale, const render::Box& box) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    SDL_Rect area = {box.left * scale, box.top * scale, box.Width() * scale, box.Height() * scale};
    const SDL_Rect whole = {0, 0, surface->w, surface->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return true;
    if (surface->format->BytesPerPixel != 4) return false;
    SDL_LockSurface(surface);
    const int width = canvas.Width() * scale;
    const int height = canvas.Height() * scale;
    const bool direct = surface->format->Rmask == 0xFF0000 && surface->format->Gmask == 0x00FF00 &&
                        surface->format->Bmask == 0x0000FF;
    const render::Color* pixels = canvas.Pixels().data();
    auto* base = static_cast<uint8_t*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(base + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
        const render::Color* source = y < height ? pixels + static_cast<size_t>(y / scale) * canvas.Width() : nullptr;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const render::Color color = source && x < width ? source[x / scale] : 0;
            row[x] = direct ? color
                            : SDL_MapRGB(surface->format, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                                         static_cast<Uint8>(color));
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurfaceRects(window, &area, 1);
    return true;
}

}  // namespace

void SdlBackend::Present(HostWindow& host) {
    // A window that cannot be seen now keeps its need to be drawn for when it can.
    if (!host.window && !host.early && !host.earlyPending) return;
    if (!host.state.visible || host.minimized) return;
    host.dirty = false;
    host.caretStale = false;
    render::RenderOptions options;
    options.hostFocused = host.focused;
    options.caretOn = caretOn_;
    options.pressed = host.pressed;
    render::Scene scene;
    if (!platform::DescribeTopLevel(host.handle, &scene)) return;
    render::Render(scene, options, &host.canvas, &host.caret);
    host.caretShown = caretOn_;
    if (!host.window) {
        PresentEarly(host);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (!surface) return;
    Blit(host.window, host.canvas, scale_, {0, 0, (surface->w + scale_ - 1) / scale_, (surface->h + scale_ - 1) / scale_});
}

// The caret's phase alone changed: its pixels are inverted in the picture the desktop has and
// only they are sent, instead of drawing and sending the whole window twice a second.
void SdlBackend::PresentCaret(HostWindow& host) {
    host.caretStale = false;
    if (!host.window || !host.state.visible || host.minimized || host.caretShown == caretOn_) return;
    if (host.caret.Empty()) {
        host.caretShown = caretOn_;
        return;
    }
    // A window whose surface no longer matches the picture (sized meanwhile) is drawn whole.
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (!surface || surface->w < host.canvas.Width() * scale_ || surface->h < host.canvas.Height() * scale_) {
        Present(host);
        return;
    }
    host.canvas.Invert(host.caret);
    host.caretShown = caretOn_;
    // On X11 the display inverts those pixels itself: sending them through the window's
    // surface makes SDL wait for the server to have read it, a second wake-up each blink.
    // The surface keeps the other phase there until the window is next drawn whole.
    const render::Box caret = render::Intersect(host.caret, {0, 0, host.canvas.Width(), host.canvas.Height()});
    const unsigned long planes = surface->format->Rmask | surface->format->Gmask | surface->format->Bmask;
    if (surface->format->BytesPerPixel == 4 &&
        InvertOnX11(host.window, caret.left * scale_, caret.top * scale_, caret.Width() * scale_, caret.Height() * scale_,
                    planes)) {
        return;
    }
    if (!Blit(host.window, host.canvas, scale_, host.caret)) Present(host);
}

void SdlBackend::PresentDirty() {
    for (auto& entry : windows_) {
        if (entry.second.dirty) {
            Present(entry.second);
        } else if (entry.second.caretStale) {
            PresentCaret(entry.second);
        }
    }
}

void SdlBackend::RestartBlink() {
    caretOn_ = true;
    blinkDue_ = Ticks() + BLINK_MS;
    if (blinking_) {
        auto found = windows_.find(blinking_);
        if (found != windows_.end()) found->second.dirty = true;
    }
}

uint32_t SdlBackend::Chores(uint32_t now) {
    uint32_t wait = speaker_.Tick(now);
    // The caret blinks only in an edit box of a window that has the desktop's keyboard.
    HWND blinking = 0;
    if (const HWND caretTop = platform::CaretTopLevel()) {
        auto found = windows_.find(caretTop);
        if (found != windows_.end() && found->second.focused && !found->second.minimized) {
            blinking = found->first;
        }
    }
    if (blinking != blinking_) {
        blinking_ = blinking;
        caretOn_ = true;
        blinkDue_ = now + BLINK_MS;
    }
    if (blinking_) {
        if (Due(blinkDue_, now)) {
            caretOn_ = !caretOn_;
            blinkDue_ = now + BLINK_MS;
            windows_[blinking_].caretStale = true;
        }
        wait = std::min(wait, Until(blinkDue_, now));
    }
    if (cancelCheck_) {
        if (Due(cancelDue_, now)) {
            cancelCheck_ = false;
            bool ours = false;
            for (const auto& entry : windows_) ours = ours || entry.second.focused;
            if (!ours && PointerFollowed()) {
                platform::InputEvent cancel;
                cancel.kind = platform::InputEvent::CANCEL_MODE;
                Push(cancel);
            }
        } else {
            wait = std::min(wait, Until(cancelDue_, now));
        }
    }
    for (auto& entry : windows_) {
        HostWindow& host = entry.second;
        if (!host.moveWaiting) continue;
        if (Due(host.moveDue, now)) {
            host.moveWaiting = false;
            platform::InputEvent moved;
            moved.kind = platform::InputEvent::MOVED;
            moved.window = host.handle;
            moved.rect = host.movedTo;
            Push(moved);
        } else {
            wait = std::min(wait, Until(host.moveDue, now));
        }
    }
    return wait;
}

platform::WaitResult SdlBackend::WaitInput(uint32_t timeoutMs, platform::InputEvent* event) {
    const uint32_t begin = Ticks();
    // A wait that ended with nothing has just read the display: looking again at once, as each
    // blink of the caret would, only costs system calls.
    bool justLooked = false;
    for (;;) {
        SDL_Event sdlEvent;
        if (pending_.empty() && sdlStarted_) {
            if (!justLooked) SDL_PumpEvents();
            while (pending_.empty() && SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
                Translate(sdlEvent);
            }
        }
        justLooked = false;
        if (TakeEndSignal()) {
            platform::InputEvent end;
            end.kind = platform::InputEvent::END_SESSION;
            Push(end);
        }
        const uint32_t now = Ticks();
        const uint32_t chores = Chores(now);
        if (!pending_.empty()) {
            *event = pending_.front();
            pending_.pop_front();
            return platform::WaitResult::EVENT;
        }
        if (timeoutMs == 0) return platform::WaitResult::TIMEOUT;
        const uint32_t left = timeoutMs == platform::WAIT_FOREVER ? platform::WAIT_FOREVER
                                                                  : Until(begin + timeoutMs, now);
        if (left == 0) return platform::WaitResult::TIMEOUT;
        // About to sleep: everything the program drew goes to the screen first, then the work
        // kept for idle moments takes a slice, input being looked for again after each.
        PresentDirty();
        // The first frame is out: now SDL, which everything after it needs.
        if (!sdlStarted_ && AnyEarlyShown()) {
            StartSdl();
            continue;
        }
        // Work kept for idle moments waits for SDL too: it would hold back the first frame.
        if (sdlStarted_ && platform::WorkWhileIdle()) continue;
        justLooked = !Sleep(std::min(left, chores));
    }
}

bool SdlBackend::Sleep(uint32_t milliseconds) {
    const bool forever = milliseconds == platform::WAIT_FOREVER || milliseconds == UINT32_MAX;
    int timeout = forever ? -1 : static_cast<int>(std::min<uint32_t>(milliseconds, 0x7FFFFFFF));
    if (connection_ >= 0 || !sdlStarted_) {
        // On X11 the loop sleeps on the connection itself. SDL_WaitEvent would name a window
        // that another event is to wake with an X event, and when that window is gone by then
        // the server answers with an error about it. The program's own connection, where
        // windows shown before SDL were made, is listened to as well.
        if (sdlStarted_) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        }
        if (early::Queued()) {
            early::TakeEvents();
            return true;
        }
        pollfd ready[3];
        nfds_t count = 0;
        for (int fd : {early::Connection(), connection_, signals_}) {
            if (fd >= 0) ready[count++] = {fd, POLLIN, 0};
        }
        if (poll(ready, count, timeout) == 0) return false;
        if (early::IsOpen() && (ready[0].revents & POLLIN)) early::TakeEvents();
        return true;
    }
    // No window yet on X11: nothing would wake SDL for a signal, so look again soon.
    if (endSessionEvent_ == 0 && signals_ >= 0 && (timeout < 0 || timeout > 100)) timeout = 100;
    SDL_Event event;
    if (!(timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout))) return false;
    Translate(event);
    return true;
}

POINT SdlBackend::ScreenPoint(const HostWindow& host, int x, int y) const {
    return {static_cast<INT>(host.shown.left + x / scale_), static_cast<INT>(host.shown.top + y / scale_)};
}

void SdlBackend::Translate(const SDL_Event& event) {
    // A signal's event only wakes the loop, which then takes the signal itself.
    if (endSessionEvent_ != 0 && event.type == endSessionEvent_) return;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        TranslateMouse(event);
        break;
    case SDL_DROPBEGIN:
        dropped_.clear();
        dropping_ = true;
        break;
    case SDL_DROPFILE:
        if (event.drop.file) {
            dropped_.push_back(event.drop.file);
            SDL_free(event.drop.file);
        }
        if (!dropping_) PushDrop(event.drop.windowID);
        break;
    case SDL_DROPCOMPLETE:
        dropping_ = false;
        PushDrop(event.drop.windowID);
        break;
    default:
        break;
    }
}

void SdlBackend::PushDrop(Uint32 windowId) {
    if (dropped_.empty()) return;
    HostWindow* host = HostOf(windowId);
    platform::InputEvent drop;
    drop.kind = platform::InputEvent::DROP_FILES;
    drop.window = host ? host->handle : 0;
    drop.files = dropped_;
    dropped_.clear();
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    if (host) drop.point = ScreenPoint(*host, x, y);
    Push(drop);
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& event) {
    HostWindow* host = HostOf(event.windowID);
    if (!host) return;
    platform::InputEvent out;
    out.window = host->handle;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        out.kind = platform::InputEvent::CLOSE;
        Push(out);
        break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        if (host->minimized) break;
        RECT rect = host->moveWaiting ? host->movedTo : host->shown;
        if (event.event == SDL_WINDOWEVENT_MOVED) {
            const int left = event.data1 / scale_;
            const int top = event.data2 / scale_;
            rect = platform::MakeRect(left, top, left + rect.right - rect.left, top + rect.bottom - rect.top);
        } else {
            rect = platform::MakeRect(rect.left, rect.top, rect.left + event.data1 / scale_,
                                      rect.top + event.data2 / scale_);
            host->dirty = true;
        }
        if (SameRect(rect, host->shown)) {
            host->moveWaiting = false;
            break;
        }
        host->movedTo = rect;
        host->moveWaiting = true;
        host->moveDue = Ticks() + SETTLE_MS;
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        host->minimized = true;
        if (!host->state.iconic && !host->toldMinimize) {
            out.kind = platform::InputEvent::MINIMIZE;
            Push(out);
            host->toldMinimize = true;
        }
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        host->unmapped = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        host->dirty = true;
        break;
    case SDL_WINDOWEVENT_SHOWN: {
        host->dirty = true;
        // Some window managers bring a minimised window back by mapping it again and say
        // nothing else: a window that comes back on the screen is no longer minimised.
        const bool back = host->unmapped && host->minimized;
        host->unmapped = false;
        if (!back) break;
        [[fallthrough]];
    }
    case SDL_WINDOWEVENT_RESTORED:
        host->minimized = false;
        host->dirty = true;
        // A window manager that starts or ends takes the window off the screen and puts it
        // back: a minimise the program has not followed yet is undone as well.
        if (host->state.iconic || host->toldMinimize) {
            out.kind = platform::InputEvent::RESTORE;
            Push(out);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        host->focused = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        host->dirty = true;
        RestartBlink();
        // Without a window manager the display hands a menu the keyboard as it shows; the
        // keyboard stays with the window the menu belongs to.
        if (host->focused && host->state.popup) {
            host->focused = false;
            FocusActive(host->handle);
            break;
        }
        // The user may have gone to another program while a menu was up or a window was being
        // moved. The keyboard also passes between the program's own windows (to a menu as it
        // shows), so look again once it has settled.
        if (!host->focused && PointerFollowed()) {
            cancelCheck_ = true;
            cancelDue_ = Ticks() + SETTLE_FOCUS_MS;
        }
        break;
    default:
        break;
    }
}

void SdlBackend::TranslateKey(const SDL_KeyboardEvent& event) {
    const WORD vk = VirtualKey(event.keysym);
    if (vk == 0) return;
    platform::InputEvent key;
    key.kind = event.type == SDL_KEYDOWN ? platform::InputEvent::KEY_DOWN : platform::InputEvent::KEY_UP;
    key.vk = vk;
    key.modifiers = Modifiers(event.keysym);
    key.repeat = event.repeat != 0;
    if (event.type == SDL_KEYUP) {
        Push(key);
        return;
    }
    RestartBlink();
    key.ch = KeyCharacter(event.keysym, vk);
    // The text a key types comes as the very next event; it belongs with the key.
    SDL_Event next;
    SDL_PumpEvents();
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        const bool command = (event.keysym.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
        const std::string ansi = codepage::Utf8ToAnsi(next.text.text);
        if (!command && ansi.size() == 1) {
            key.ch = static_cast<uint8_t>(ansi[0]);
            // Right Alt that types a character is the AltGr key, not Alt.
            if (event.keysym.mod & KMOD_RALT) key.modifiers &= static_cast<uint8_t>(~platform::MOD_ALT);
        } else if (!command) {
            Push(key);
            TranslateText(next.text.text);
            return;
        }
    }
    Push(key);
}

void SdlBackend::TranslateText(const char* utf8) {
    RestartBlink();
    for (char c : codepage::Utf8ToAnsi(utf8)) {
        platform::InputEvent typed;
        typed.kind = platform::InputEvent::CHAR;
        typed.ch = static_cast<uint8_t>(c);
        Push(typed);
    }
}

void SdlBackend::TranslateMouse(const SDL_Event& event) {
    const Uint32 windowId = event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID;
    HostWindow* host = HostOf(windowId);
    if (!host) return;
    if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT) return;
    const int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
    const int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
    const FramePart part = PartAt(host->handle, x / scale_, y / scale_);
    platform::InputEvent mouse;
    mouse.window = host->handle;
    mouse.point = ScreenPoint(*host, x, y);
    // The caption's boxes are the backend's own: the program only hears what they do.
    if (host->holding != FramePart::NOWHERE) {
        const FramePart pressed = part == host->holding ? part : FramePart::NOWHERE;
        if (pressed != host->pressed) {
            host->pressed = pressed;
            host->dirty = true;
        }
        if (event.type == SDL_MOUSEBUTTONUP) {
            if (pressed == FramePart::MINIMIZE_BOX) {
                mouse.kind = platform::InputEvent::MINIMIZE;
                Push(mouse);
            }
            host->holding = host->pressed = FramePart::NOWHERE;
            host->dirty = true;
        }
        return;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN && platform::TakesInput(host->handle)) {
        if (part == FramePart::MINIMIZE_BOX || part == FramePart::MAXIMIZE_BOX) {
            host->holding = host->pressed = part;
            host->dirty = true;
            return;
        }
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        mouse.kind = event.button.clicks % 2 == 0 ? platform::InputEvent::MOUSE_DBLCLK : platform::InputEvent::MOUSE_DOWN;
        break;
    case SDL_MOUSEBUTTONUP:
        mouse.kind = platform::InputEvent::MOUSE_UP;
        break;
    default:
        // Moves matter only while the button drags something, or a menu follows the pointer.
        if (!(event.motion.state & SDL_BUTTON_LMASK) && !PointerFollowed()) return;
        mouse.kind = platform::InputEvent::MOUSE_MOVE;
        break;
    }
    Push(mouse);
}

// Starts SDL's video on the desktop's display and opens the system font. Null, with the
// reason in `error`, when there is no display or no font.
platform::Backend* StartBackend(std::string* error) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!driver || !*driver) && (!x11 || !*x11) && (!wayland || !*wayland)) {
        *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    static std::unique_ptr<SdlBackend> backend;
    backend = std::make_unique<SdlBackend>();
    if (!backend->Start(error)) {
        backend.reset();
        return nullptr;
    }
    // Hand the display and the desktop's message bus back in order when the program ends.
    std::atexit([] {
        platform::SetTextMeasure(nullptr);
        render::CloseSystemFont();
        if (backend && backend->Started()) SDL_Quit();
    });
    return backend.get();
}

}  // namespace

}  // namespace sdl

platform::Backend* platform::CreateBackend() {
    std::string error;
    platform::Backend* backend = sdl::StartBackend(&error);
    if (!backend) {
        std::fprintf(stderr, "vinto: %s\n", error.c_str());
        std::exit(1);
    }
    return backend;
}
