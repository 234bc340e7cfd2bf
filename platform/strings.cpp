// The string services: copying, joining, comparing and changing the case of 8-bit ANSI
// text, and the system's small formatter.
#include "platform/win16.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "platform/codepage.h"

namespace {

constexpr int FORMAT_LIMIT = 1024;  // characters wsprintf writes at most, before its NUL

using codepage::LowerAnsi;

// A pointer below 64 KB is no text: as in the 16-bit original, its low byte is one
// character to convert, handed back the same way.
bool IsCharacterArgument(LPCSTR text) { return reinterpret_cast<uintptr_t>(text) <= 0xFFFF; }

int Compare(LPCSTR a, LPCSTR b, bool ignoreCase) {
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++left, ++right) {
        unsigned char l = *left;
        unsigned char r = *right;
        if (ignoreCase) {
            l = LowerAnsi(l);
            r = LowerAnsi(r);
        }
        if (l != r) return l < r ? -1 : 1;
        if (l == 0) return 0;
    }
}

// The formatter's output: counts and cuts at the limit.
struct Output {
    LPSTR buffer;
    int length = 0;

    void Put(char c) {
        if (length < FORMAT_LIMIT) buffer[length++] = c;
    }
    void Repeat(char c, int count) {
        for (int i = 0; i < count; ++i) Put(c);
    }
};

struct Field {
    bool leftAlign = false;
    bool zeroPad = false;
    bool hexPrefix = false;
    int width = 0;
    int precision = -1;  // none given
    bool isLong = false;
};

// Puts the body of a field (sign, prefix, digits or text) padded to the field's width.
void PutPadded(Output* out, const Field& field, const char* prefix, const char* body, int bodyLength) {
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    const int padding = field.width - prefixLength - bodyLength;
    if (!field.leftAlign && !field.zeroPad) out->Repeat(' ', padding);
    for (int i = 0; i < prefixLength; ++i) out->Put(prefix[i]);
    if (!field.leftAlign && field.zeroPad) out->Repeat('0', padding);
    for (int i = 0; i < bodyLength; ++i) out->Put(body[i]);
    if (field.leftAlign) out->Repeat(' ', padding);
}

void PutNumber(Output* out, const Field& field, uint32_t magnitude, bool negative, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char text[40];
    int length = 0;
    do {
        text[length++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    while (length < field.precision && length < static_cast<int>(sizeof text)) text[length++] = '0';
    char body[40];
    for (int i = 0; i < length; ++i) body[i] = text[length - 1 - i];
    const char* prefix = negative ? "-" : "";
    if (field.hexPrefix && base == 16) prefix = upper ? "0X" : "0x";
    PutPadded(out, field, prefix, body, length);
}

// Reads one conversion's flags, width, precision and size; leaves `at` on its type letter.
Field ReadField(LPCSTR* at) {
    Field field;
    LPCSTR p = *at;
    for (;; ++p) {
        if (*p == '-') field.leftAlign = true;
        else if (*p == '0') field.zeroPad = true;
        else if (*p == '#') field.hexPrefix = true;
        else break;
    }
    while (*p >= '0' && *p <= '9') field.width = field.width * 10 + (*p++ - '0');
    if (*p == '.') {
        ++p;
        field.precision = 0;
        while (*p >= '0' && *p <= '9') field.precision = field.precision * 10 + (*p++ - '0');
    }
    if (*p == 'l' || *p == 'L') {
        field.isLong = true;
        ++p;
    }
    *at = p;
    return field;
}

}  // namespace

LPSTR lstrcpy(LPSTR lpString1, LPCSTR lpString2) {
    if (!lpString1 || !lpString2) return nullptr;
    std::memmove(lpString1, lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

LPSTR lstrcpyn(LPSTR lpString1, LPCSTR lpString2, INT iMaxLength) {
    if (!lpString1 || !lpString2) return nullptr;
    if (iMaxLength <= 0) return lpString1;
    int i = 0;
    for (; i < iMaxLength - 1 && lpString2[i] != '\0'; ++i) lpString1[i] = lpString2[i];
    lpString1[i] = '\0';
    return lpString1;
}

LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2) {
    if (!lpString1 || !lpString2) return nullptr;
    std::memmove(lpString1 + std::strlen(lpString1), lpString2, std::strlen(lpString2) + 1);
    return lpString1;
}

INT lstrlen(LPCSTR lpString) { return lpString ? static_cast<INT>(std::strlen(lpString)) : 0; }

INT lstrcmp(LPCSTR lpString1, LPCSTR lpString2) { return static_cast<INT>(Compare(lpString1, lpString2, false)); }

INT lstrcmpi(LPCSTR lpString1, LPCSTR lpString2) { return static_cast<INT>(Compare(lpString1, lpString2, true)); }

LPSTR AnsiLower(LPSTR lpString) {
    if (IsCharacterArgument(lpString)) {
        const unsigned char c = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(lpString) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(LowerAnsi(c)));
    }
    for (LPSTR p = lpString; *p; ++p) *p = static_cast<char>(LowerAnsi(static_cast<unsigned char>(*p)));
    return lpString;
}

// Numbers are 16-bit unless marked 'l': a plain %d shows the low 16 bits of its argument as
// the 16-bit original would, and %ld reads a 32-bit LONG (an int here, as `long` is wider).
// A bad conversion is copied as it stands.
INT wsprintf(LPSTR lpOutput, LPCSTR lpFormat, ...) {
    if (!lpOutput) return 0;
    Output out{lpOutput};
    va_list args;
    va_start(args, lpFormat);
    for (LPCSTR p = lpFormat ? lpFormat : ""; *p; ++p) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        LPCSTR start = p++;
        Field field = ReadField(&p);
        switch (*p) {
        case '%':
            out.Put('%');
            break;
        case 'd':
        case 'i': {
            const int raw = va_arg(args, int);
            const int32_t value = field.isLong ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
            const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            PutNumber(&out, field, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const unsigned raw = va_arg(args, unsigned);
            const uint32_t value = field.isLong ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
            PutNumber(&out, field, value, false, *p == 'u' ? 10 : 16, *p == 'X');
            break;
        }
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            PutPadded(&out, field, "", &c, 1);
            break;
        }
        case 's': {
            LPCSTR text = va_arg(args, LPCSTR);
            if (!text) text = "(null)";
            int length = 0;
            while (text[length] != '\0' && (field.precision < 0 || length < field.precision)) ++length;
            field.zeroPad = false;
            PutPadded(&out, field, "", text, length);
            break;
        }
        default:
            // Not a conversion: show it as typed; a format that ends inside it stops there.
            for (LPCSTR q = start; q < p; ++q) out.Put(*q);
            if (*p == '\0') --p;
            else out.Put(*p);
            break;
        }
    }
    va_end(args);
    lpOutput[out.length] = '\0';
    return static_cast<INT>(out.length);
}
