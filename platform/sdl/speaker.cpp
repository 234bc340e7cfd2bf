// A short tone: a square wave with soft edges, queued on a sound device opened for it.
#include "platform/sdl/speaker.h"

#include "platform/sdl/sdl_library.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef VINTO_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace sdl {

namespace {

// At the 22050 Hz asked for, a period is 22050 / 880 = 25 samples: the first 12 are high and the
// other 13 low.
constexpr int TONE_HZ = 880;
// Samples over which each tone's ends ramp linearly between silence and LOUDNESS.
constexpr int FADE_SAMPLES = 64;
constexpr int16_t LOUDNESS = 6000;
constexpr uint32_t LINGER_MS = 100;  // after the tone, before the device closes

// Whether the machine has anything to play sound on. Without one, SDL's probing of every
// sound system takes a tenth of a second and fills the terminal with complaints.
bool HasSound() {
    // A driver or a PulseAudio server named in the environment counts as sound without further
    // checks.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (access("/dev/snd", F_OK) == 0) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime) return false;
    const std::string base = runtime;
    return access((base + "/pulse/native").c_str(), F_OK) == 0 || access((base + "/pipewire-0").c_str(), F_OK) == 0;
}

}  // namespace

uint32_t QueueTone(uint32_t now, uint32_t silentAt) {
    // The signed difference keeps the comparison right when the millisecond counter wraps. With
    // now 1000 and silentAt 1030 the tone starts at 1030 and ends at 1070; with silentAt 900,
    // already past, it starts at 1000 and ends at 1040.
    const uint32_t start = static_cast<int32_t>(silentAt - now) > 0 ? silentAt : now;
    return start + TONE_MS;
}

bool Speaker::Open() {
    if (device_) return true;
    // broken_ never clears, so after one failure every later beep rings the bell without probing
    // again.
    if (broken_) return false;
    if (!HasSound()) {
        broken_ = true;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        broken_ = true;
        return false;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        // Balances the SDL_InitSubSystem above, since no device will be closed to do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        broken_ = true;
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::Beep(uint32_t now, SDL_Window* window) {
    if (!Open()) {
        Bell(window);
        return;
    }
    // At 22050 Hz a 40 ms tone is 882 samples.
    const int samples = rate_ * TONE_MS / 1000;
    const int period = rate_ / TONE_HZ;
    std::vector<int16_t> tone(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // Distance to the nearer end, capped: the first and last 64 samples ramp, and the rest
        // play at full level.
        const int edge = std::min(std::min(i, samples - 1 - i), FADE_SAMPLES);
        const int level = LOUDNESS * edge / FADE_SAMPLES;
        tone[static_cast<size_t>(i)] = static_cast<int16_t>((i % period) < period / 2 ? level : -level);
    }
    SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
    silentAt_ = QueueTone(now, silentAt_);
}

uint32_t Speaker::Tick(uint32_t now) {
    if (!device_) return UINT32_MAX;
    const uint32_t closeAt = silentAt_ + LINGER_MS;
    if (static_cast<int32_t>(now - closeAt) < 0) return closeAt - now;
    // Sound is still queued past closeAt: look again after another LINGER_MS.
    if (SDL_GetQueuedAudioSize(device_) > 0) return LINGER_MS;
    Close();
    return UINT32_MAX;
}

void Speaker::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    // Zero marks the device closed, so the next beep opens a new one and Tick answers UINT32_MAX
    // until then.
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::Bell(SDL_Window* window) {
#ifdef VINTO_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        // Percent 0 rings at the display's base volume; XFlush sends the request now.
        XBell(info.info.x11.display, 0);
        XFlush(info.info.x11.display);
        return;
    }
#else
    (void)window;
#endif
    std::fputc('\a', stderr);
}

}  // namespace sdl
