// The program keeps its text in the 8-bit ANSI code page (Windows-1252); the desktop speaks
// UTF-8. Text crosses between the two only at the edge: titles, typed text, the clipboard
// and what the renderer draws.
#ifndef VINTO_PLATFORM_RENDER_CODEPAGE_H
#define VINTO_PLATFORM_RENDER_CODEPAGE_H

#include <cstdint>
#include <string>

namespace render {

// Every ANSI character has a UTF-8 form; the five holes of the code page (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) pass as the C1 controls of the same number.
std::string AnsiToUtf8(const std::string& ansi);

// The ANSI character for one Unicode code point, or 0 when the code page has none.
uint8_t AnsiFromCodePoint(uint32_t codePoint);

// Characters the code page lacks become '?'; malformed UTF-8 bytes count as one such character.
std::string Utf8ToAnsi(const std::string& utf8);

}  // namespace render

#endif
