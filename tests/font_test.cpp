// The system font kept in the cache folder: text drawn from it is the text FreeType draws,
// a start that finds it valid never loads FreeType, and a file that no longer matches the
// font, or is damaged, is set aside and made anew.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "tests/support/harness.h"

namespace {

// The test needs this font on the host; SetUp copies it so tests can change the copy's time, size
// and bytes.
constexpr const char* HOST_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Every byte of the character set once, and text with soft hyphens, undefined bytes,
// controls and mnemonics.
std::string EveryCharacter() {
    std::string all;
    // Starting at 1 puts each non-zero byte value in the text exactly once, in order.
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    return all;
}
const std::vector<std::string> TEXTS = {"C:\\WINDOWS>dir /w", "Vinto Quick Help", EveryCharacter(),
                                        "soft\xADhyphen\xAD", "\x81\x8D\x8F\x90\x9D", "\t\x01 &&x"};

// What a font draws: each text's width and pixels, and a message box icon.
struct Drawn {
    std::vector<int> widths;
    std::vector<std::vector<render::Color>> pictures;
    // Compares every width and every pixel, so a single differing pixel makes two drawings
    // unequal.
    bool operator==(const Drawn& other) const { return widths == other.widths && pictures == other.pictures; }
};

// Each canvas is the text's width plus 8 and two line pitches high, and the text starts 4 pixels
// in. The symbol picture, when drawn, is appended last, so a Drawn without it holds one picture
// fewer.
Drawn DrawAll(bool withSymbol) {
    Drawn drawn;
    for (const std::string& text : TEXTS) {
        render::Canvas canvas;
        canvas.Resize(render::TextWidth(text) + 8, 2 * render::LINE_PITCH, render::WHITE);
        drawn.widths.push_back(render::TextWidth(text));
        render::DrawText(canvas, 4, 8, text, render::BLACK, 10, 30, render::NAVY);
        drawn.pictures.push_back(canvas.Pixels());
    }
    if (withSymbol) {
        render::Canvas canvas;
        canvas.Resize(40, 40, render::WHITE);
        render::DrawSymbol(canvas, {0, 0, 40, 40}, '!', render::BLACK);
        drawn.pictures.push_back(canvas.Pixels());
    }
    return drawn;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FontTest : public ::testing::Test {
protected:
    // Any font left open is closed before the copy is put in use, and the reference drawing is
    // made with no cache folder so it comes from FreeType itself.
    void SetUp() override {
        render::CloseSystemFont();
        fontFile = dir.path() + "/font.ttf";
        WriteFile(fontFile, ReadFile(HOST_FONT));
        render::UseFontFile(fontFile);
        Open("");
        freeType = DrawAll(true);
        render::CloseSystemFont();
    }
    void TearDown() override {
        render::CloseSystemFont();
        render::UseFontFile("");
    }
    // Closing first makes every call open the font anew, so each call reads or makes the kept
    // file. An ASSERT here returns only from this helper, not from the test.
    void Open(const std::string& cache) {
        render::CloseSystemFont();
        std::string error;
        ASSERT_TRUE(render::OpenSystemFont(&error, cache)) << error;
    }

    harness::TempDir dir;
    std::string fontFile;
    // Members are set up in declaration order, so dir must stay above this line for dir.path() to
    // name a made directory.
    std::string cache = dir.path() + "/cache/vinto";
    std::string snapshot = cache + "/system-font";
    Drawn freeType;  // as FreeType draws without the cache
};

TEST_F(FontTest, TheKeptFontDrawsAsFreeTypeDoesWithoutLoadingIt) {
    // The first open with a cache folder finds no kept file, so it loads FreeType and writes the
    // file.
    Open(cache);  // makes the file
    EXPECT_TRUE(render::FreeTypeLoaded());
    EXPECT_EQ(DrawAll(true), freeType);
    Open(cache);  // reads it
    EXPECT_FALSE(render::FreeTypeLoaded());
    // Drawn without the symbol, since drawing it would load FreeType; the loop below then compares
    // only the pictures of the texts.
    const Drawn kept = DrawAll(false);
    EXPECT_FALSE(render::FreeTypeLoaded());
    EXPECT_EQ(kept.widths, freeType.widths);
    for (size_t i = 0; i < kept.pictures.size(); ++i) EXPECT_EQ(kept.pictures[i], freeType.pictures[i]) << i;
    // The message box icons' font is not kept: FreeType is loaded for it then.
    EXPECT_EQ(DrawAll(true), freeType);
    EXPECT_TRUE(render::FreeTypeLoaded());
}

TEST_F(FontTest, AFileThatNoLongerMatchesIsSetAsideAndMadeAnew) {
    const auto touch = [](const std::string& path, long seconds) {
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // The access time is kept and the modification time moved forward by the given seconds.
        const timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + seconds, info.st_mtim.tv_nsec}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const struct {
        const char* label;
        std::function<void(const std::string& font, const std::string& kept)> spoil;
    } cases[] = {
        {"the font file changed later", [&](const std::string& font, const std::string&) { touch(font, 1); }},
        {"the font file grew", [](const std::string& font, const std::string&) {
             WriteFile(font, ReadFile(font) + std::string(4, '\0'));
         }},
        {"another file of the same size and time", [&](const std::string& font, const std::string&) {
             struct stat before;
             ASSERT_EQ(stat(font.c_str(), &before), 0);
             // The font is replaced by a copy under the same name and its old times put back, so
             // size and modification time alone cannot tell it apart.
             WriteFile(font + ".new", ReadFile(font));
             ASSERT_EQ(rename((font + ".new").c_str(), font.c_str()), 0);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, font.c_str(), times, 0), 0);
         }},
        {"cut short", [](const std::string&, const std::string& kept) {
             WriteFile(kept, ReadFile(kept).substr(0, ReadFile(kept).size() / 2));
         }},
        {"one bit changed", [](const std::string&, const std::string& kept) {
             std::string bytes = ReadFile(kept);
             // Flips the lowest bit of the middle byte.
             bytes[bytes.size() / 2] ^= 1;
             WriteFile(kept, bytes);
         }},
        {"empty", [](const std::string&, const std::string& kept) { WriteFile(kept, ""); }},
        {"something else", [](const std::string&, const std::string& kept) { WriteFile(kept, "VINTOFNT and more"); }},
    };
    // Each case starts from the kept file the previous case left made anew: the first open reads
    // or makes it, the spoiled file must be refused with FreeType loaded again, and the third open
    // must find a valid file again.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        Open(cache);
        test.spoil(fontFile, snapshot);
        Open(cache);
        EXPECT_TRUE(render::FreeTypeLoaded()) << "the file was used";
        EXPECT_EQ(DrawAll(false).widths, freeType.widths);
        Open(cache);
        EXPECT_FALSE(render::FreeTypeLoaded()) << "the file was not made anew";
        EXPECT_EQ(DrawAll(true), freeType);
    }
}

}  // namespace
