// Windows-1252 to and from UTF-8, the code page's letters, and the aliases of host names the
// code page cannot hold.
#include "platform/codepage.h"

#include <cstdio>

namespace codepage {

namespace {

// 0x80 to 0x9F: the only part of the code page that differs from Latin-1.
const uint16_t HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr size_t ALIAS_STEM_MAX = 4;       // ASCII letters and digits kept before the tilde
constexpr size_t ALIAS_HASH_DIGITS = 8;    // hexadecimal digits after it
constexpr size_t ALIAS_EXTENSION_MAX = 8;  // a longer extension is left out

uint32_t CodePointOf(uint8_t ansi) {
    if (ansi >= 0x80 && ansi < 0xA0) return HIGH_CONTROLS[ansi - 0x80];
    return ansi;
}

// The ANSI character for one Unicode code point, or 0 when the code page has none.
uint8_t AnsiFromCodePoint(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<uint8_t>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (HIGH_CONTROLS[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    }
    return 0;
}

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

// Reads the character at text[at]: its code point and length. False for a byte that
// starts no well-formed sequence (overlong forms and surrogates included); its length is 1.
bool Decode(const std::string& text, size_t at, uint32_t* codePoint, size_t* length) {
    const uint8_t lead = static_cast<uint8_t>(text[at]);
    *length = 1;
    *codePoint = lead;
    if (lead < 0x80) return true;
    size_t count = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (at + count > text.size()) return false;
    for (size_t k = 1; k < count; ++k) {
        const uint8_t next = static_cast<uint8_t>(text[at + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *codePoint = value;
    *length = count;
    return true;
}

// The ANSI form of a whole text, false when any character has none (or the text is no
// valid UTF-8).
bool ToAnsiExactly(const std::string& utf8, std::string* ansi) {
    ansi->clear();
    for (size_t at = 0; at < utf8.size();) {
        uint32_t codePoint;
        size_t length;
        if (!Decode(utf8, at, &codePoint, &length)) return false;
        const uint8_t c = AnsiFromCodePoint(codePoint);
        if (c == 0 && codePoint != 0) return false;
        ansi->push_back(static_cast<char>(c));
        at += length;
    }
    return true;
}

bool IsAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Characters a DOS name cannot hold: they separate or match names, or cannot be typed.
bool IsForbiddenInDosName(uint32_t codePoint) {
    if (codePoint < 0x20 || codePoint == 0x7F) return true;
    switch (codePoint) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return true;
    default:
        return false;
    }
}

// 32-bit FNV-1a over the name's bytes: cheap, and spread well enough over short names.
uint32_t NameHash(const std::string& hostName) {
    uint32_t hash = 2166136261u;
    for (char c : hostName) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

// ---- Characters ------------------------------------------------------------------------

std::string AnsiToUtf8(const std::string& ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(&out, CodePointOf(static_cast<uint8_t>(c)));
    return out;
}

std::string Utf8ToAnsi(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        uint32_t codePoint;
        size_t length;
        const bool valid = Decode(utf8, at, &codePoint, &length);
        const uint8_t ansi = valid ? AnsiFromCodePoint(codePoint) : 0;
        if (ansi || (valid && codePoint == 0)) out.push_back(static_cast<char>(ansi));
        at += length;
    }
    return out;
}

unsigned char LowerAnsi(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // Accented capitals of the ANSI set, all but the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;  // S with caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z with caron
    case 0x9F: return 0xFF;  // Y with diaeresis
    default: return c;
    }
}

bool IsValidUtf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        uint32_t codePoint;
        size_t length;
        if (!Decode(text, at, &codePoint, &length)) return false;
        at += length;
    }
    return true;
}

size_t CharacterLength(const std::string& text, size_t at) {
    uint32_t codePoint;
    size_t length;
    Decode(text, at, &codePoint, &length);
    return length;
}

// ---- Names -----------------------------------------------------------------------------

namespace {

unsigned char UpperAnsi(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Sharp s has no capital; the division sign is no letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

std::string MapCase(const std::string& hostName, unsigned char (*map)(unsigned char)) {
    std::string mapped;
    mapped.reserve(hostName.size());
    for (size_t at = 0; at < hostName.size();) {
        const unsigned char c = static_cast<unsigned char>(hostName[at]);
        if (c < 0x80) {
            mapped.push_back(static_cast<char>(map(c)));  // ASCII maps to ASCII
            ++at;
            continue;
        }
        uint32_t codePoint;
        size_t length;
        const bool valid = Decode(hostName, at, &codePoint, &length);
        const uint8_t ansi = valid ? AnsiFromCodePoint(codePoint) : 0;
        if (ansi != 0) {
            AppendUtf8(&mapped, CodePointOf(map(ansi)));
        } else {
            mapped.append(hostName, at, length);
        }
        at += length;
    }
    return mapped;
}

}  // namespace

std::string FoldName(const std::string& hostName) { return MapCase(hostName, LowerAnsi); }

std::string UpperName(const std::string& hostName) { return MapCase(hostName, UpperAnsi); }

std::string AliasOf(const std::string& hostName) {
    const size_t dot = hostName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string base = hasExtension ? hostName.substr(0, dot) : hostName;
    std::string stem;
    for (char c : base) {
        if (stem.size() == ALIAS_STEM_MAX) break;
        if (IsAsciiAlphanumeric(c)) stem += c;
    }
    char hash[ALIAS_HASH_DIGITS + 1];
    std::snprintf(hash, sizeof hash, "%08X", NameHash(hostName));
    std::string alias = stem + "~" + hash;
    if (hasExtension) {
        const std::string extension = hostName.substr(dot + 1);
        bool plain = !extension.empty() && extension.size() <= ALIAS_EXTENSION_MAX;
        for (char c : extension) plain = plain && IsAsciiAlphanumeric(c);
        if (plain) alias += "." + extension;
    }
    return alias;
}

bool LooksLikeAlias(const std::string& name) {
    const size_t tilde = name.rfind('~', name.find('.'));
    if (tilde == std::string::npos) return false;
    for (size_t k = 1; k <= ALIAS_HASH_DIGITS; ++k) {
        if (tilde + k >= name.size() || !IsHexDigit(name[tilde + k])) return false;
    }
    const size_t after = tilde + ALIAS_HASH_DIGITS + 1;
    return after == name.size() || name[after] == '.';
}

std::string DosName(const std::string& hostName) {
    for (size_t at = 0; at < hostName.size();) {
        uint32_t codePoint;
        size_t length;
        if (!Decode(hostName, at, &codePoint, &length) || IsForbiddenInDosName(codePoint)) return AliasOf(hostName);
        at += length;
    }
    return hostName;
}

bool NeedsAlias(const std::string& hostName) {
    bool plain = true;  // printable ASCII that DOS names may hold: the common case, decided at once
    for (char c : hostName) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80 || IsForbiddenInDosName(u)) {
            plain = false;
            break;
        }
    }
    if (plain) return false;
    std::string ansi;
    return DosName(hostName) != hostName || !ToAnsiExactly(hostName, &ansi);
}

std::string AnsiName(const std::string& dosName) {
    std::string ansi;
    return ToAnsiExactly(dosName, &ansi) ? ansi : AliasOf(dosName);
}

std::string AnsiPath(const std::string& dosPath) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t slash = dosPath.find('\\', start);
        const std::string name = dosPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        out += AnsiName(name);
        if (slash == std::string::npos) break;
        out += '\\';
        start = slash + 1;
    }
    return out;
}

std::string AnsiText(const std::string& hostText) {
    std::string out;
    std::string word;
    auto flush = [&] {
        std::string ansi;
        out += ToAnsiExactly(word, &ansi) ? ansi : AliasOf(word);
        word.clear();
    };
    for (char c : hostText) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '\\') {
            flush();
            out += c;
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

std::string FileLineText(const std::string& line) { return IsValidUtf8(line) ? line : AnsiToUtf8(line); }

}  // namespace codepage
