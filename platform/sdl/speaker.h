// The beep: a short tone through SDL's audio, opened only while a tone plays, so that an
// idle program holds no sound device and no audio thread; the display's bell when there is
// no sound.
#ifndef VINTO_PLATFORM_SDL_SPEAKER_H
#define VINTO_PLATFORM_SDL_SPEAKER_H

#include <SDL.h>

#include <cstdint>

namespace sdl {

// A beep is shorter than the 50 ms between the alarm's beeps, so that its 15 beeps sound
// as 15 and end after about three quarters of a second.
constexpr int TONE_MS = 40;

// When the queued tones have played, once a tone asked for at `now` is queued after those
// still playing until `silentAt`.
uint32_t QueueTone(uint32_t now, uint32_t silentAt);

class Speaker {
public:
    // Plays one tone after whatever is still playing. `window` is any of the program's
    // windows, for the display's bell.
    void Beep(uint32_t now, SDL_Window* window);
    // Closes the sound device once the last tone has played. Returns the milliseconds until
    // it wants to be called again, or UINT32_MAX when nothing plays.
    uint32_t Tick(uint32_t now);
    void Close();

private:
    bool Open();
    static void Bell(SDL_Window* window);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    uint32_t silentAt_ = 0;  // when the queued tones have played
    bool broken_ = false;    // no sound here: ring the bell from now on
};

}  // namespace sdl

#endif
