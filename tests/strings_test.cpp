// The string services: wsprintf's conversions and its 1024-character cut, lstrcpyn's
// limit, and ANSI case for accented letters.
#include "platform/win16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Each case pairs a label printed on failure with a callable that formats into the buffer it is
// given and returns wsprintf's count, plus the exact text expected. A lambda per case lets each
// one pass its own argument types (LONG, DWORD, int, char) through wsprintf's variadic list.
struct FormatCase {
    const char* label;
    std::function<INT(LPSTR)> format;
    const char* expected;
};

// Among the cases, %d and %u take their value as 16 bits: 65535 under %d prints "-1", and 65536 +
// 7 under %u prints "7". An unknown conversion such as %q and a lone trailing % are copied as they
// stand.
TEST(Wsprintf, FormatsAsTheProgramUsesIt) {
    static const FormatCase cases[] = {
        {"%04d", [](LPSTR out) { return wsprintf(out, "%04d", 42); }, "0042"},
        {"%02d", [](LPSTR out) { return wsprintf(out, "%02d", 7); }, "07"},
        {"%02d wider", [](LPSTR out) { return wsprintf(out, "%02d", 123); }, "123"},
        {"clock line",
         [](LPSTR out) { return wsprintf(out, "%d:%02d:%02d  %02d/%02d/%d\n\n", 9, 5, 0, 6, 15, 2026); },
         "9:05:00  06/15/2026\n\n"},
        {"%s", [](LPSTR out) { return wsprintf(out, "[%s]", "C:\\home"); }, "[C:\\home]"},
        {"%-6s", [](LPSTR out) { return wsprintf(out, "%-6s|", "ab"); }, "ab    |"},
        {"%6s", [](LPSTR out) { return wsprintf(out, "%6s|", "ab"); }, "    ab|"},
        {"%.3s", [](LPSTR out) { return wsprintf(out, "%.3s", "abcdef"); }, "abc"},
        {"%ld negative", [](LPSTR out) { return wsprintf(out, "%ld", static_cast<LONG>(-100000)); }, "-100000"},
        {"%ld lowest", [](LPSTR out) { return wsprintf(out, "%ld", static_cast<LONG>(INT32_MIN)); }, "-2147483648"},
        {"%lu", [](LPSTR out) { return wsprintf(out, "%lu", static_cast<DWORD>(4000000000u)); }, "4000000000"},
        {"%lx", [](LPSTR out) { return wsprintf(out, "%lx", static_cast<DWORD>(0xDEADBEEFu)); }, "deadbeef"},
        {"%08lX", [](LPSTR out) { return wsprintf(out, "%08lX", static_cast<DWORD>(0xBEEFu)); }, "0000BEEF"},
        {"%d is 16 bits", [](LPSTR out) { return wsprintf(out, "%d", 65535); }, "-1"},
        {"%u is 16 bits", [](LPSTR out) { return wsprintf(out, "%u", 65536 + 7); }, "7"},
        {"%d of INT", [](LPSTR out) { return wsprintf(out, "%d %i", static_cast<INT>(-32768), static_cast<INT>(32767)); }, "-32768 32767"},
        {"%05d negative", [](LPSTR out) { return wsprintf(out, "%05d", -42); }, "-0042"},
        {"%-5d", [](LPSTR out) { return wsprintf(out, "%-5d|", 42); }, "42   |"},
        {"%x %X", [](LPSTR out) { return wsprintf(out, "%x %X", 0xbeef, 0xbeef); }, "beef BEEF"},
        {"%c %%", [](LPSTR out) { return wsprintf(out, "%c%c 100%%", 'o', 'k'); }, "ok 100%"},
        {"unknown", [](LPSTR out) { return wsprintf(out, "%q %", 1); }, "%q %"},
    };
    for (const FormatCase& c : cases) {
        char out[1100];
        // Filling the buffer with '#' first means a missing terminator would leave '#' after the
        // text, so EXPECT_STREQ also proves that the NUL was written.
        std::memset(out, '#', sizeof out);
        const INT length = c.format(out);
        EXPECT_STREQ(out, c.expected) << c.label;
        // The count excludes the NUL; for example "0042" gives 4.
        EXPECT_EQ(length, static_cast<INT>(std::strlen(c.expected))) << c.label;
    }
}

TEST(Wsprintf, CutsAt1024Characters) {
    // "ab" plus 2000 x's would be 2002 characters. wsprintf keeps the first 1024, returns 1024 and
    // puts the NUL at out[1024].
    const std::string longText(2000, 'x');
    char out[1100];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(wsprintf(out, "ab%s", longText.c_str()), 1024);
    EXPECT_EQ(std::strlen(out), 1024u);
    EXPECT_EQ(std::string(out, 2), "ab");
    // Index 1025 lies one past the NUL, so it must still hold the '#' from memset.
    EXPECT_EQ(out[1025], '#');  // nothing written past the NUL

    // A field padded past the limit is cut the same way.
    std::memset(out, '#', sizeof out);
    // %1500d right-justifies the 5 in a field 1500 wide, so the digit would land past the cut. All
    // 1024 kept characters are padding, which is why out[1023] is a space.
    EXPECT_EQ(wsprintf(out, "%1500d", 5), 1024);
    EXPECT_EQ(out[1023], ' ');
    EXPECT_EQ(out[1024], '\0');
}

// The limit counts the NUL. Limit 5 on "hello" copies "hell" plus the terminator, and limit 1
// writes only the terminator.
TEST(Lstrcpyn, CopiesAtMostOneLessAndAlwaysEnds) {
    struct Case {
        const char* source;
        INT limit;
        const char* expected;
    };
    static const Case cases[] = {
        {"hello", 6, "hello"},
        {"hello", 99, "hello"},
        {"hello", 5, "hell"},
        {"hello", 2, "h"},
        {"hello", 1, ""},
        {"hello", 0, "#######"},  // no room even for the NUL: nothing written
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        char out[8];
        // Only the first seven bytes get '#' and the eighth is the NUL. The limit-0 case, which
        // writes nothing, therefore still reads as the string "#######".
        std::memset(out, '#', sizeof out - 1);
        out[sizeof out - 1] = '\0';
        EXPECT_EQ(lstrcpyn(out, c.source, c.limit), out) << c.source << " " << c.limit;
        EXPECT_STREQ(out, c.expected) << c.source << " " << c.limit;
        // Bytes after the copy stay as they were.
        const size_t used = c.limit > 0 ? std::strlen(c.expected) + 1 : 0;
        // The check starts at the first byte past the copied NUL. For "hello" with limit 2, bytes
        // 0 and 1 hold "h" and the NUL, so bytes 2 to 6 must still be '#'. With limit 0 all seven
        // are checked.
        for (size_t i = used; i < sizeof out - 1; ++i) EXPECT_EQ(out[i], '#') << c.source << " " << c.limit << " at " << i;
    }
}

// AnsiLower works in place and returns its argument. Requiring lstrcmpi to find the lower and
// upper forms equal checks case folding in the other direction without an upper-case call.
TEST(AnsiCase, AccentedLettersChangeCaseAsAnsiDoes) {
    struct Case {
        const char* mixed;
        const char* lower;
        const char* upper;
    };
    static const Case cases[] = {
        {"C:\\Home\\ANN", "c:\\home\\ann", "C:\\HOME\\ANN"},
        {"\xC4\xD6\xDC\xC9", "\xE4\xF6\xFC\xE9", "\xC4\xD6\xDC\xC9"},  // umlauts, e acute
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},  // S, OE, Z caron, Y diaeresis
        {"\xDF\xD7\xF7", "\xDF\xD7\xF7", "\xDF\xD7\xF7"},            // sharp s, times, divide
        {"1-2_[x]", "1-2_[x]", "1-2_[X]"},
    };
    for (const Case& c : cases) {
        char text[32];
        std::strcpy(text, c.mixed);
        EXPECT_STREQ(AnsiLower(text), c.lower) << c.mixed;
        EXPECT_EQ(lstrcmpi(c.lower, c.upper), 0) << c.mixed;
    }
    // A single character passed in place of a pointer.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('Q')))), static_cast<uintptr_t>('q'));
}

TEST(Lstrcmp, OrdersByCodeAndIgnoresCaseOnlyWhenAsked) {
    struct Case {
        const char* left;
        const char* right;
        int exact;
        int folded;
    };
    static const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"\xE9t\xE9", "\xC9T\xC9", 1, 0},
        {"", "", 0, 0},
    };
    // Only the sign is compared, since the comparisons may return any magnitude.
    auto sign = [](INT value) { return value < 0 ? -1 : value > 0 ? 1 : 0; };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(lstrcmp(c.left, c.right)), c.exact) << c.left << " / " << c.right;
        EXPECT_EQ(sign(lstrcmpi(c.left, c.right)), c.folded) << c.left << " / " << c.right;
        // Swapping the arguments must flip the sign, so the folded comparison is checked in both
        // directions.
        EXPECT_EQ(sign(lstrcmpi(c.right, c.left)), -c.folded) << c.right << " / " << c.left;
    }
    char joined[16] = "C:";
    // lstrcat returns its first argument, which is what lets the two calls nest. The 7 bytes of
    // "C:\bin" with its NUL fit in 16.
    EXPECT_STREQ(lstrcat(lstrcat(joined, "\\"), "bin"), "C:\\bin");
    // The count excludes the NUL: C, colon, backslash, b, i, n.
    EXPECT_EQ(lstrlen(joined), 6);
}

}  // namespace
