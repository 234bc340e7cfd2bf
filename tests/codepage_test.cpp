// The program's code page and the host's UTF-8: characters both ways, the code page's
// letters in either case, and how host names and host text look inside the program.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CodePageTest, AnsiAndUtf8BothWays) {
    struct Case {
        const char* ansi;
        const char* utf8;
    };
    const Case cases[] = {
        {"c:\\work", "c:\\work"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80 5", "\xE2\x82\xAC 5"},          // the euro sign
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codepage::AnsiToUtf8(c.ansi), c.utf8) << c.ansi;
        EXPECT_EQ(codepage::Utf8ToAnsi(c.utf8), c.ansi) << c.ansi;
    }
    // Typed text: what the code page lacks is left out rather than typed as "?", which
    // would turn "del <Greek name>" into a wildcard delete.
    EXPECT_EQ(codepage::Utf8ToAnsi("del \xCE\xB1\xCE\xB2.txt"), "del .txt") << "no such character in the code page";
    EXPECT_EQ(codepage::Utf8ToAnsi("a\xC3"), "a") << "a cut sequence";
}

// Each host name as the DOS layer spells it and as the program shows it: itself where it
// can, else its alias, which has the alias's shape and is plain ASCII.
TEST(CodePageTest, HostNamesInTheProgram) {
    struct Case {
        const char* label;
        std::string host;
        std::string dosName;   // in the DOS window
        std::string ansiName;  // in the program
    };
    const Case cases[] = {
        {"ascii", "notes.txt", "notes.txt", "notes.txt"},
        {"dot name", ".profile", ".profile", ".profile"},
        {"accented", "Caf\xC3\xA9.txt", "Caf\xC3\xA9.txt", "Caf\xE9.txt"},
        {"euro", "\xE2\x82\xAC 5.txt", "\xE2\x82\xAC 5.txt", "\x80 5.txt"},
        {"greek", "\xCE\xA9mega.doc", "\xCE\xA9mega.doc", "mega~4344AB1E.doc"},
        {"combining accent", "e\xCC\x81t\xC3\xA9", "e\xCC\x81t\xC3\xA9", "et~7BD6F74D"},
        {"no utf-8", "caf\xE9.txt", "caf~B0ECBCAA.txt", "caf~B0ECBCAA.txt"},
        {"overlong slash", "a\xC0\xAF", "a~57CF1DB1", "a~57CF1DB1"},
        {"backslash", "a\\b.txt", "ab~2962EAB0.txt", "ab~2962EAB0.txt"},
        {"control", "tab\tname", "tabn~D93EF29C", "tabn~D93EF29C"},
        {"odd extension", "\xE6\x97\xA5.t\xC3\xA9l\xC3\xA9", "\xE6\x97\xA5.t\xC3\xA9l\xC3\xA9", "~CFB663B5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codepage::DosName(c.host), c.dosName) << c.label;
        EXPECT_EQ(codepage::AnsiName(c.dosName), c.ansiName) << c.label;
        const bool aliased = c.ansiName != codepage::Utf8ToAnsi(c.host) || c.dosName != c.host;
        EXPECT_EQ(codepage::NeedsAlias(c.host), aliased) << c.label;
        EXPECT_EQ(codepage::LooksLikeAlias(c.ansiName), aliased) << c.label;
    }
    // Only the shape of an alias makes one: short names with a tilde are names.
    for (const char* name : {"PROGRA~1", "x~1234567.txt", "~1234567G", "a~12345678b"}) {
        EXPECT_FALSE(codepage::LooksLikeAlias(name)) << name;
    }
    // A path keeps its drive and separators; each name goes its own way.
    EXPECT_EQ(codepage::AnsiPath("C:\\Donn\xC3\xA9" "es\\\xCE\xA9mega.doc"), "C:\\Donn\xE9" "es\\mega~4344AB1E.doc");
}

TEST(CodePageTest, LettersOfTheCodePageChangeCaseInHostNames) {
    EXPECT_EQ(codepage::FoldName("CAF\xC3\x89 \xC5\x92UVRE \xC5\xB8 \xCE\xA9 \xE9X"),
              "caf\xC3\xA9 \xC5\x93uvre \xC3\xBF \xCE\xA9 \xE9x");
    EXPECT_EQ(codepage::UpperName("caf\xC3\xA9 \xC3\x9F \xC3\xB7"), "CAF\xC3\x89 \xC3\x9F \xC3\xB7");
}

// Desktop text (the clipboard, the environment): a word the code page cannot hold becomes
// its alias, so that a pasted file name still names the file.
TEST(CodePageTest, HostTextKeepsWhatTheCodePageHolds) {
    EXPECT_EQ(codepage::AnsiText("cd /tmp/\xCE\xB1\xCE\xB2\xCE\xB3 caf\xC3\xA9\tx"), "cd /tmp/~8287BA53 caf\xE9\tx");
    EXPECT_EQ(codepage::HostText("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

}  // namespace
