// Key codes: letters by what the layout prints on them, digits and punctuation by their
// place on the keyboard, as a US keyboard's virtual keys are.
#include "platform/sdl/keys.h"

namespace sdl {

namespace {

// Virtual-key codes that the table and VirtualKey use by name, each with its usual Windows value.
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_SNAPSHOT = 0x2C;
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_MULTIPLY = 0x6A;
constexpr WORD VK_ADD = 0x6B;
constexpr WORD VK_SUBTRACT = 0x6D;
constexpr WORD VK_DECIMAL = 0x6E;
constexpr WORD VK_DIVIDE = 0x6F;
constexpr WORD VK_NUMLOCK = 0x90;
constexpr WORD VK_SCROLL = 0x91;

struct ScanKey {
    SDL_Scancode scancode;
    WORD vk;
};

// Looked up in order, first match wins; each side's Shift, Ctrl and Alt fold into one code, keypad
// Enter gives the same code as Return, and punctuation goes by scancode, so the key in the US
// semicolon's place gives VK_OEM_1 on any layout.
const ScanKey SCAN_KEYS[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},      {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},      {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},            {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_LEFT, VK_LEFT},          {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_UP, VK_UP},              {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_HOME, VK_HOME},          {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},       {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_INSERT, VK_INSERT},      {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},       {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},      {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},          {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},   {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},  {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},        {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},  {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},  {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},   {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

}  // namespace

// Letters are tested by sym first, so the layout decides: the key SDL reports as sym 'a' gives 'A'
// wherever it sits.
WORD VirtualKey(const SDL_Keysym& key) {
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<WORD>('A' + (key.sym - SDLK_a));
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
        return static_cast<WORD>('1' + (key.scancode - SDL_SCANCODE_1));
    }
    // SDL_SCANCODE_0 follows SDL_SCANCODE_9, so the range above would give ':' for it; it is
    // handled apart.
    if (key.scancode == SDL_SCANCODE_0) return '0';
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12) {
        return static_cast<WORD>(VK_F1 + (key.scancode - SDL_SCANCODE_F1));
    }
    if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9) {
        // For example, KP_5 gives 0x60 + 1 + 4 = 0x65; KP_0 comes after KP_9 in SDL's order, hence
        // its own case.
        return static_cast<WORD>(VK_NUMPAD0 + 1 + (key.scancode - SDL_SCANCODE_KP_1));
    }
    if (key.scancode == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
    // Letters on layouts whose keys SDL names by something else still have their place.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z && (key.sym < 32 || key.sym > 126)) {
        return static_cast<WORD>('A' + (key.scancode - SDL_SCANCODE_A));
    }
    for (const ScanKey& entry : SCAN_KEYS) {
        if (entry.scancode == key.scancode) return entry.vk;
    }
    // TranslateKey drops a key that gets 0 here, so such keys send no event at all.
    return 0;
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both sides of the keyboard.
uint8_t Modifiers(const SDL_Keysym& key) {
    uint8_t modifiers = platform::MOD_NONE;
    if (key.mod & KMOD_SHIFT) modifiers |= platform::MOD_SHIFT;
    if (key.mod & KMOD_CTRL) modifiers |= platform::MOD_CONTROL;
    if (key.mod & KMOD_ALT) modifiers |= platform::MOD_ALT;
    return modifiers;
}

uint8_t KeyCharacter(const SDL_Keysym& key, WORD vk) {
    switch (vk) {
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    default: break;
    }
    const bool letter = vk >= 'A' && vk <= 'Z';
    const bool digit = vk >= '0' && vk <= '9';
    // Ctrl+C gives 'C' - 'A' + 1 = 3; with Ctrl and Alt held together (as AltGr can report)
    // neither this nor the Alt case applies.
    if ((key.mod & KMOD_CTRL) && !(key.mod & KMOD_ALT) && letter) return static_cast<uint8_t>(vk - 'A' + 1);
    if ((key.mod & KMOD_ALT) && !(key.mod & KMOD_CTRL) && (letter || digit)) {
        // Alt+F gives 'f', while Alt+7 gives '7' unchanged.
        return static_cast<uint8_t>(letter ? vk - 'A' + 'a' : vk);
    }
    // Alt+Space gives a space whether or not Ctrl is held too.
    if ((key.mod & KMOD_ALT) && vk == VK_SPACE) return ' ';
    return 0;
}

}  // namespace sdl
