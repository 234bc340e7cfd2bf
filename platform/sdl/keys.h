// The keyboard as the program knows it: SDL's keys turned into virtual-key codes, and the
// characters that keys type when no text event names them.
#ifndef VINTO_PLATFORM_SDL_KEYS_H
#define VINTO_PLATFORM_SDL_KEYS_H

#include <SDL.h>

#include "platform/backend.h"

namespace sdl {

// The virtual-key code of a key, or 0 for keys the program has no code for.
WORD VirtualKey(const SDL_Keysym& key);

// MOD_SHIFT, MOD_CONTROL and MOD_ALT as held with the key.
uint8_t Modifiers(const SDL_Keysym& key);

// The character a key types when SDL sends no text for it: Enter, Esc, Backspace and Tab;
// Ctrl with a letter gives its control character; Alt with a letter or digit gives the
// lower-case character (for mnemonics). 0 for none.
uint8_t KeyCharacter(const SDL_Keysym& key, WORD vk);

}  // namespace sdl

#endif
