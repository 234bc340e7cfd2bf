#include "platform/sdl/signals.h"

#include "platform/sdl/sdl_library.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <initializer_list>
#include <thread>

namespace sdl {

namespace {

int pipeEnds[2] = {-1, -1};
std::atomic<bool> came{false};
Uint32 eventType = 0;

// Only write() is safe here; the rest happens in the loop.
void OnSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    const ssize_t written = write(pipeEnds[1], &byte, 1);
    (void)written;
    errno = saved;
}

bool Drain() {
    bool any = false;
    char bytes[16];
    while (read(pipeEnds[0], bytes, sizeof bytes) > 0) any = true;
    return any;
}

// SDL_PushEvent may be called from any thread, and it wakes a loop asleep in SDL_WaitEvent.
void Forward() {
    for (;;) {
        pollfd ready = {pipeEnds[0], POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return;
        if (!Drain()) continue;
        came = true;
        SDL_Event event;
        SDL_zero(event);
        event.type = eventType;
        SDL_PushEvent(&event);
    }
}

}  // namespace

int WatchEndSignals() {
    if (pipeEnds[0] >= 0) return pipeEnds[0];
    // Close-on-exec: the programs Vinto starts must not hold the pipe.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP, SIGINT}) sigaction(number, &action, nullptr);
    return pipeEnds[0];
}

bool TakeEndSignal() {
    if (pipeEnds[0] < 0) return false;
    if (eventType == 0 && Drain()) came = true;
    return came.exchange(false);
}

Uint32 EndSignalEvents() {
    if (eventType != 0) return eventType;
    if (pipeEnds[0] < 0) return 0;
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return 0;
    eventType = type;
    std::thread(Forward).detach();
    return eventType;
}

}  // namespace sdl
