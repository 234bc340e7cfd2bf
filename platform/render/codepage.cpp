// Windows-1252 to and from UTF-8.
#include "platform/render/codepage.h"

namespace render {

namespace {

// 0x80 to 0x9F: the only part of the code page that differs from Latin-1.
const uint16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80 to 0x9F go through the table; every other byte equals its Latin-1 code point. For
// example, 0x80 gives 0x20AC.
uint32_t CodePointOf(uint8_t ansi) {
    if (ansi >= 0x80 && ansi < 0xA0) return HIGH_CONTROLS[ansi - 0x80];
    return ansi;
}

// Three bytes at most, which covers every value CodePointOf yields, since all are below 0x10000.
// For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string* out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out->push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

std::string AnsiToUtf8(const std::string& ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(&out, CodePointOf(static_cast<uint8_t>(c)));
    return out;
}

uint8_t AnsiFromCodePoint(uint32_t codePoint) {
    // ASCII and 0xA0 to 0xFF map straight. Any other code point is matched only by searching the
    // 32 table entries.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<uint8_t>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (HIGH_CONTROLS[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    }
    // Zero means no mapping, which is the same value as U+0000; Utf8ToAnsi tells the two apart.
    return 0;
}

std::string Utf8ToAnsi(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        uint32_t codePoint = 0;
        size_t length = 0;
        if (lead < 0x80) {
            codePoint = lead;
            length = 1;
        } else if ((lead & 0xE0) == 0xC0) {
            codePoint = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            codePoint = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            codePoint = lead & 0x07;
            length = 4;
        }
        // A stray continuation byte, a lead byte of 0xF8 or above, or a sequence cut off at the
        // end is invalid.
        bool valid = length > 0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Advancing one byte resynchronises on the next byte. For example, "\xC3A" becomes "?A".
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        const uint8_t ansi = codePoint == 0 ? 0 : AnsiFromCodePoint(codePoint);
        // U+0000 is kept as a NUL byte; any other unmapped code point, such as one decoded from
        // four bytes, becomes one '?'.
        out.push_back(ansi || codePoint == 0 ? static_cast<char>(ansi) : '?');
        i += length;
    }
    return out;
}

}  // namespace render
