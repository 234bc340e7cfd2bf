// The real window's keyboard: SDL's keys as virtual-key codes, the modifiers held with them,
// and the characters keys type when the desktop sends no text for them.
#include <gtest/gtest.h>

#include "platform/sdl/keys.h"

namespace {

SDL_Keysym Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    // Zero-initialising the whole SDL_Keysym leaves every field not set below at zero, so only
    // scancode, sym and mod can sway the results.
    SDL_Keysym key = {};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

// VirtualKey goes by the layout's symbol for letters, so SDLK_a on the Q place still gives 'A'; a
// symbol outside a..z falls back to the place, digits always take their place whatever they type,
// and a key with no mapping gives 0.
TEST(KeysTest, VirtualKeysFollowTheLayoutForLettersAndThePlaceForTheRest) {
    struct Case {
        const char* label;
        SDL_Keysym key;
        WORD vk;
    };
    // Keypad 7 expects 0x67, not the main row's '7', so the keypad keeps codes of its own.
    const Case cases[] = {
        {"a letter", Key(SDL_SCANCODE_A, SDLK_a), 'A'},
        {"a French keyboard's A sits where Q is", Key(SDL_SCANCODE_Q, SDLK_a), 'A'},
        {"a letter the layout names otherwise keeps its place", Key(SDL_SCANCODE_Q, 0x40000000 | 0x1234), 'Q'},
        {"a digit by its place, whatever it types", Key(SDL_SCANCODE_2, 0xE9), '2'},
        {"zero", Key(SDL_SCANCODE_0, SDLK_0), '0'},
        {"F1", Key(SDL_SCANCODE_F1, SDLK_F1), VK_F1},
        {"F10", Key(SDL_SCANCODE_F10, SDLK_F10), VK_F10},
        {"Enter on the keypad", Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), VK_RETURN},
        {"Page Up", Key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), VK_PRIOR},
        {"Page Down", Key(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), VK_NEXT},
        {"right Alt", Key(SDL_SCANCODE_RALT, SDLK_RALT), VK_MENU},
        {"semicolon", Key(SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON), VK_OEM_1},
        {"backslash", Key(SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH), VK_OEM_5},
        {"keypad 7", Key(SDL_SCANCODE_KP_7, SDLK_KP_7), 0x67},
        {"a key without a code", Key(SDL_SCANCODE_MUTE, SDLK_MUTE), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sdl::VirtualKey(c.key), c.vk) << c.label;
}

// KeyCharacter is handed the result of VirtualKey, so these cases run both; an expected 0 means
// the key types nothing here, either because the desktop sends text for it (a plain letter) or
// because no character belongs to it (Alt+F4, Ctrl+Alt+A).
TEST(KeysTest, CharactersOfKeysThatTypeNoText) {
    struct Case {
        const char* label;
        SDL_Keysym key;
        uint8_t ch;
        uint8_t modifiers;
    };
    // Ctrl+V expects 22, V's place in the alphabet; Alt keeps the lower-case letter or the digit,
    // so it can serve as a mnemonic.
    const Case cases[] = {
        {"Enter", Key(SDL_SCANCODE_RETURN, SDLK_RETURN), '\r', platform::MOD_NONE},
        {"Esc", Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), 27, platform::MOD_NONE},
        {"Backspace", Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), 8, platform::MOD_NONE},
        {"Shift+Tab", Key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), '\t', platform::MOD_SHIFT},
        {"Ctrl+V", Key(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL), 22, platform::MOD_CONTROL},
        {"Alt+A for a mnemonic", Key(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), 'a', platform::MOD_ALT},
        {"Alt+7", Key(SDL_SCANCODE_7, SDLK_7, KMOD_LALT), '7', platform::MOD_ALT},
        {"Alt+F4 types nothing", Key(SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT), 0, platform::MOD_ALT},
        {"a plain letter comes as text", Key(SDL_SCANCODE_A, SDLK_a), 0, platform::MOD_NONE},
        {"Ctrl+Alt+A is neither", Key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT), 0,
         platform::MOD_CONTROL | platform::MOD_ALT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::KeyCharacter(c.key, sdl::VirtualKey(c.key)), c.ch) << c.label;
        // Modifiers is checked apart from the character: Ctrl+Alt+A types nothing yet still
        // reports both bits, and left-hand KMOD flags count as the plain modifier.
        EXPECT_EQ(sdl::Modifiers(c.key), c.modifiers) << c.label;
    }
}

}  // namespace
