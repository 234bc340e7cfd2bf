// Text through FreeType: the font file found on the host, each glyph hinted for a one-bit
// target and drawn without smoothing, copied into the canvas pixel by pixel. Once sized, the
// font is kept in the cache folder (every glyph the program's character set can ask for), so
// that later starts draw their text without loading FreeType at all.
#include "platform/render/font.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/codepage.h"
#include "platform/render/freetype_library.h"
#include "platform/replace_file.h"

namespace render {

namespace {

constexpr const char* DEBIAN_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int SYMBOL_POINTS = 22;
constexpr int LARGEST_POINTS = 16;
constexpr int SMALLEST_POINTS = 8;
constexpr int FIRST_GUESS_POINTS = 11;  // right for DejaVu Sans Bold
constexpr double AVERAGE_WIDTH = 8.0;  // the dialog base unit across
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
constexpr uint32_t SOFT_HYPHEN = 0xAD;  // marks where a word may break: takes no room, shows nothing

// 26.6 fixed point to whole pixels.
int Floor(FT_Pos value) { return static_cast<int>((value & -64) / 64); }
int Ceil(FT_Pos value) { return Floor(value + 63); }

// One glyph at one size: the box its outline takes (for the line's extent), its advance, and
// its one-bit image, one byte a pixel.
struct Glyph {
    int boxLeft = 0;
    int boxTop = 0;
    int boxWidth = 0;
    int boxRows = 0;
    FT_Pos advance = 0;  // 26.6, hinted
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> bits;
};

// A glyph placed on a line: its pen position in 26.6 from the line's start.
struct Placed {
    const Glyph* glyph;
    FT_Pos x;
};

// A line of text laid out: where its glyphs go, and the box they fill. Glyphs reaching left
// of the pen's start or above the line shift the whole box (`shiftX`, `shiftY`).
struct Line {
    std::vector<Placed> glyphs;
    int width = 0;
    int height = 0;
    int shiftX = 0;
    int shiftY = 0;
};

FT_Library library = nullptr;
std::string fontFile;

// FreeType loaded and started, once; false, with the reason in `error`, when it cannot be.
bool StartFreeType(std::string* error) {
    if (library) return true;
    std::string why;
    if (!LoadFreeType(&why)) {
        if (error) *error = "cannot start the font engine: " + why;
        return false;
    }
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        if (error) *error = "cannot start the font engine";
        return false;
    }
    return true;
}

class Font {
public:
    ~Font() {
        if (face_) FT_Done_Face(face_);
    }

    bool Open(int points) {
        points_ = points;
        if (!OpenFace()) return false;
        const FT_Fixed scale = face_->size->metrics.y_scale;
        ascent_ = Ceil(FT_MulFix(face_->ascender, scale));
        height_ = Ceil(FT_MulFix(face_->ascender - face_->descender, scale));
        return true;
    }

    int Points() const { return points_; }
    int Ascent() const { return ascent_; }
    int Height() const { return height_; }

    // Glyphs follow each other by their hinted advances, without kerning.
    Line Layout(const std::string& utf8) {
        Line line;
        FT_Pos x = 0;
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = height_;
        for (size_t at = 0; at < utf8.size();) {
            const uint32_t code = Decode(utf8, &at);
            const bool hidden = code == SOFT_HYPHEN;
            FT_UInt index = 0;
            if (!IndexOf(hidden ? ' ' : code, &index)) return Line();
            const Glyph* glyph = Load(index);
            if (!glyph) return Line();
            line.glyphs.push_back({glyph, x});
            const int left = Floor(x) + glyph->boxLeft;
            const int top = ascent_ - glyph->boxTop;
            minX = std::min(minX, left);
            maxX = std::max(maxX, left + glyph->boxWidth);
            minY = std::min(minY, top);
            maxY = std::max(maxY, top + glyph->boxRows);
            if (!hidden) x += glyph->advance;
        }
        maxX = std::max(maxX, Floor(x));
        line.shiftX = minX < 0 ? -minX : 0;
        line.shiftY = minY < 0 ? -minY : 0;
        line.width = maxX - minX;
        line.height = maxY - minY;
        return line;
    }

    // Calls `pixel(x, y)` for each inked pixel of the line, in the line's box.
    template <typename Pixel>
    void Draw(const Line& line, Pixel pixel) const {
        for (const Placed& placed : line.glyphs) {
            const Glyph& glyph = *placed.glyph;
            const int x = line.shiftX + Floor(placed.x) + glyph.left;
            const int y = line.shiftY + ascent_ - glyph.top;
            for (int row = 0; row < glyph.rows; ++row) {
                const int py = y + row;
                if (py < 0 || py >= line.height) continue;
                const uint8_t* bits = glyph.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
                for (int column = 0; column < glyph.width; ++column) {
                    const int px = x + column;
                    if (bits[column] && px >= 0 && px < line.width) pixel(px, py);
                }
            }
        }
    }

    static uint32_t Decode(const std::string& utf8, size_t* at) {
        const size_t length = codepage::CharacterLength(utf8, *at);
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data() + *at);
        *at += length;
        if (length == 1) return bytes[0] < 0x80 ? bytes[0] : 0xFFFD;
        uint32_t code = bytes[0] & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3F);
        return code;
    }

    // The glyph index of a character: from the kept font where it is there, else from the face.
    bool IndexOf(uint32_t code, FT_UInt* index) {
        const auto kept = indexes_.find(code);
        if (kept != indexes_.end()) {
            *index = kept->second;
            return true;
        }
        if (!OpenFace()) return false;
        *index = FT_Get_Char_Index(face_, code);
        return true;
    }

    const Glyph* Load(FT_UInt index) {
        auto found = cache_.find(index);
        if (found != cache_.end()) return &found->second;
        if (!OpenFace()) return nullptr;
        Glyph glyph;
        if (!Make(index, &glyph)) return nullptr;
        return &cache_.emplace(index, std::move(glyph)).first->second;
    }

    // The font as kept in the cache and read back from it: its size, the index of each
    // character and the glyphs. The face is opened only when something else is asked for.
    void Keep(int points, int ascent, int height, std::unordered_map<uint32_t, FT_UInt> indexes,
              std::unordered_map<FT_UInt, Glyph> glyphs) {
        points_ = points;
        ascent_ = ascent;
        height_ = height;
        indexes_ = std::move(indexes);
        cache_ = std::move(glyphs);
    }
    const std::unordered_map<FT_UInt, Glyph>& Glyphs() const { return cache_; }

private:
    bool OpenFace() {
        if (face_) return true;
        if (!StartFreeType(nullptr)) return false;
        FT_Face face = nullptr;
        if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) return false;
        face_ = face;
        ChooseCharMap();
        if (FT_IS_SCALABLE(face_) && FT_Set_Char_Size(face_, 0, points_ * 64, 0, 0) == 0) return true;
        FT_Done_Face(face_);
        face_ = nullptr;
        return false;
    }

    // A Unicode map: the full one where the font has it, else the basic one.
    void ChooseCharMap() {
        FT_CharMap found = nullptr;
        for (int i = 0; i < face_->num_charmaps && !found; ++i) {
            const FT_CharMap map = face_->charmaps[i];
            if (map->platform_id == 3 && map->encoding_id == 10) found = map;
        }
        for (int i = 0; i < face_->num_charmaps && !found; ++i) {
            const FT_CharMap map = face_->charmaps[i];
            if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
                (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
                found = map;
            }
        }
        if (found) FT_Set_Charmap(face_, found);
    }

    bool Make(FT_UInt index, Glyph* made) {
        // The advance first: asking for it may load the glyph into the slot again.
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_, index, LOAD_FLAGS, &advance) != 0) return false;
        if (FT_Load_Glyph(face_, index, LOAD_FLAGS) != 0) return false;
        FT_GlyphSlot slot = face_->glyph;
        Glyph& glyph = *made;
        glyph.advance = static_cast<FT_Pos>((std::abs(advance) + (1 << 9)) >> 10);
        glyph.boxLeft = slot->bitmap_left;
        glyph.boxTop = slot->bitmap_top;
        glyph.boxWidth = static_cast<int>(slot->bitmap.width);
        glyph.boxRows = static_cast<int>(slot->bitmap.rows);
        if (glyph.boxLeft == 0 && glyph.boxTop == 0 && glyph.boxWidth == 0 && glyph.boxRows == 0) {
            const FT_Glyph_Metrics& metrics = slot->metrics;
            const int minX = Floor(metrics.horiBearingX);
            const int maxX = Ceil(metrics.horiBearingX + metrics.width);
            const int maxY = Floor(metrics.horiBearingY);
            glyph.boxLeft = minX;
            glyph.boxTop = maxY;
            glyph.boxRows = Ceil(metrics.height);
            glyph.boxWidth = maxX - minX;
        }
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = glyph.width == 0 ? 0 : static_cast<int>(bitmap.rows);
        glyph.bits.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows), 0);
        for (int row = 0; row < glyph.rows; ++row) {
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            uint8_t* target = glyph.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
            for (int column = 0; column < glyph.width; ++column) {
                switch (bitmap.pixel_mode) {
                case FT_PIXEL_MODE_MONO: target[column] = (source[column / 8] >> (7 - column % 8)) & 1; break;
                case FT_PIXEL_MODE_GRAY2: target[column] = ((source[column / 4] >> (6 - 2 * (column % 4))) & 2) != 0; break;
                case FT_PIXEL_MODE_GRAY4: target[column] = ((source[column / 2] >> (4 - 4 * (column % 2))) & 8) != 0; break;
                default: target[column] = source[column] >= 0x80; break;
                }
            }
        }
        return true;
    }

    FT_Face face_ = nullptr;
    int points_ = 0;
    int ascent_ = 0;
    int height_ = 0;
    std::unordered_map<uint32_t, FT_UInt> indexes_;
    std::unordered_map<FT_UInt, Glyph> cache_;
};

Font* systemFont = nullptr;
Font* symbolFont = nullptr;
std::string fontFileOverride;

// Elsewhere than Debian, fontconfig says where the font lives: its best match, as the
// desktop's own font choice would find it. It is loaded only then, so that a start where the
// font is in its usual place does not pay for it.
std::string AskFontconfig() {
    std::string file;
    void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return file;
    const auto parse = reinterpret_cast<decltype(&FcNameParse)>(dlsym(library, "FcNameParse"));
    const auto substitute = reinterpret_cast<decltype(&FcConfigSubstitute)>(dlsym(library, "FcConfigSubstitute"));
    const auto defaults = reinterpret_cast<decltype(&FcDefaultSubstitute)>(dlsym(library, "FcDefaultSubstitute"));
    const auto match = reinterpret_cast<decltype(&FcFontMatch)>(dlsym(library, "FcFontMatch"));
    const auto getString = reinterpret_cast<decltype(&FcPatternGetString)>(dlsym(library, "FcPatternGetString"));
    const auto destroy = reinterpret_cast<decltype(&FcPatternDestroy)>(dlsym(library, "FcPatternDestroy"));
    if (!parse || !substitute || !defaults || !match || !getString || !destroy) return file;
    FcPattern* pattern = parse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (!pattern) return file;
    substitute(nullptr, pattern, FcMatchPattern);
    defaults(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* best = match(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (getString(best, FC_FILE, 0, &path) == FcResultMatch && path) file = reinterpret_cast<const char*>(path);
        destroy(best);
    }
    destroy(pattern);
    return file;
}

std::string FindFontFile() {
    if (!fontFileOverride.empty()) return fontFileOverride;
    if (access(DEBIAN_FONT, R_OK) == 0) return DEBIAN_FONT;
    return AskFontconfig();
}

Font* Open(int points) {
    auto* font = new Font;
    if (font->Open(points)) return font;
    delete font;
    return nullptr;
}

double AverageWidth(Font* font) {
    return font->Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").width / 52.0;
}

// The largest size whose average character is no wider than the dialog base unit. Widths
// grow in step with the size, so one measurement names the size; a second one checks it
// when the step is close.
Font* SizeFont() {
    int points = FIRST_GUESS_POINTS;
    int ceiling = LARGEST_POINTS + 1;  // the smallest size known to be too large
    Font* font = Open(points);
    while (font) {
        const double average = AverageWidth(font);
        const bool fits = average <= AVERAGE_WIDTH && font->Height() <= LINE_PITCH;
        const int guess = static_cast<int>(AVERAGE_WIDTH * points / average);
        if (fits && (guess <= points || points + 1 >= ceiling)) return font;
        delete font;
        font = nullptr;
        int next = points + 1;
        if (!fits) {
            ceiling = points;
            next = std::min(points - 1, guess);
        }
        if (next < SMALLEST_POINTS) break;
        points = next;
        font = Open(points);
    }
    return nullptr;
}

// The sized font kept in the cache folder: the file it came from and the FreeType that made
// its glyphs (each by path, size, change time and inode, so that a new version of either
// makes it anew), its size, the glyph index of every character the program's character set
// has, and those glyphs. It ends with a checksum; anything short, damaged or foreign is made
// anew, written beside and renamed into place so that a half-written file never counts.
constexpr char SNAPSHOT_MAGIC[8] = {'V', 'I', 'N', 'T', 'O', 'F', 'N', 'T'};
constexpr uint32_t SNAPSHOT_VERSION = 1;  // raise when the layout, the sizing or the glyphs' making change
constexpr const char* SNAPSHOT_NAME = "system-font";
constexpr uint32_t MOST_GLYPHS = 4096;
constexpr int32_t LARGEST_GLYPH = 256;  // pixels across or down

uint64_t Checksum(const char* data, size_t size) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

class Writer {
public:
    template <typename Number>
    void Put(Number value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(const std::string& text) {
        Put(static_cast<uint32_t>(text.size()));
        bytes_ += text;
    }
    void PutBytes(const char* data, size_t size) { bytes_.append(data, size); }
    std::string& Bytes() { return bytes_; }

private:
    std::string bytes_;
};

class Reader {
public:
    Reader(const char* data, size_t size) : data_(data), size_(size) {}
    template <typename Number>
    bool Get(Number* value) {
        if (size_ - at_ < sizeof *value) return false;
        std::memcpy(value, data_ + at_, sizeof *value);
        at_ += sizeof *value;
        return true;
    }
    bool Get(std::string* text) {
        uint32_t size = 0;
        if (!Get(&size) || size_ - at_ < size) return false;
        text->assign(data_ + at_, size);
        at_ += size;
        return true;
    }
    const char* Take(size_t size) {
        if (size_ - at_ < size) return nullptr;
        at_ += size;
        return data_ + at_ - size;
    }
    bool AtEnd() const { return at_ == size_; }

private:
    const char* data_;
    size_t size_;
    size_t at_ = 0;
};

// A file as it is now: its path with its size, change time and inode; empty where it is gone.
std::string Stamp(const std::string& path) {
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return "";
    Writer stamp;
    stamp.Put(path);
    stamp.Put(static_cast<int64_t>(info.st_size));
    stamp.Put(static_cast<int64_t>(info.st_mtim.tv_sec));
    stamp.Put(static_cast<int64_t>(info.st_mtim.tv_nsec));
    stamp.Put(static_cast<uint64_t>(info.st_dev));
    stamp.Put(static_cast<uint64_t>(info.st_ino));
    return stamp.Bytes();
}

// Every character text can hold: each of the character set's 256, and the replacement
// character for text that could not be read.
std::vector<uint32_t> Characters() {
    std::vector<uint32_t> codes;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string utf8 = codepage::AnsiToUtf8(std::string(1, static_cast<char>(byte)));
        size_t at = 0;
        codes.push_back(Font::Decode(utf8, &at));
    }
    codes.push_back(0xFFFD);
    return codes;
}

void WriteSnapshot(const std::string& folder, Font* font) {
    const std::string fontStamp = Stamp(fontFile);
    const std::string engineStamp = Stamp(FreeTypeFile());
    if (fontStamp.empty() || engineStamp.empty()) return;
    std::unordered_map<uint32_t, FT_UInt> indexes;
    for (uint32_t code : Characters()) {
        FT_UInt index = 0;
        if (!font->IndexOf(code, &index) || !font->Load(index)) return;
        indexes[code] = index;
    }
    Writer out;
    out.PutBytes(SNAPSHOT_MAGIC, sizeof SNAPSHOT_MAGIC);
    out.Put(SNAPSHOT_VERSION);
    out.PutBytes(fontStamp.data(), fontStamp.size());
    out.PutBytes(engineStamp.data(), engineStamp.size());
    out.Put(static_cast<int32_t>(font->Points()));
    out.Put(static_cast<int32_t>(font->Ascent()));
    out.Put(static_cast<int32_t>(font->Height()));
    out.Put(static_cast<uint32_t>(indexes.size()));
    for (const auto& [code, index] : indexes) {
        out.Put(code);
        out.Put(static_cast<uint32_t>(index));
    }
    out.Put(static_cast<uint32_t>(font->Glyphs().size()));
    for (const auto& [index, glyph] : font->Glyphs()) {
        out.Put(static_cast<uint32_t>(index));
        for (int32_t value : {glyph.boxLeft, glyph.boxTop, glyph.boxWidth, glyph.boxRows, glyph.left, glyph.top,
                              glyph.width, glyph.rows}) {
            out.Put(value);
        }
        out.Put(static_cast<int64_t>(glyph.advance));
        std::string packed((glyph.bits.size() + 7) / 8, '\0');
        for (size_t i = 0; i < glyph.bits.size(); ++i) {
            if (glyph.bits[i]) packed[i / 8] = static_cast<char>(packed[i / 8] | (0x80 >> (i % 8)));
        }
        out.PutBytes(packed.data(), packed.size());
    }
    out.Put(Checksum(out.Bytes().data(), out.Bytes().size()));

    platform::ReplaceFile(folder + "/" + SNAPSHOT_NAME, out.Bytes());
}

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return bytes;
    struct stat info;
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size < (1 << 24)) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t step = read(file, bytes.data() + got, bytes.size() - got);
            if (step <= 0) break;
            got += static_cast<size_t>(step);
        }
        bytes.resize(got);
    }
    close(file);
    return bytes;
}

// The kept font when it is whole and made from the font file and FreeType as they are now;
// null otherwise.
Font* ReadSnapshot(const std::string& folder) {
    const std::string bytes = ReadWhole(folder + "/" + SNAPSHOT_NAME);
    uint64_t checksum = 0;
    if (bytes.size() < sizeof SNAPSHOT_MAGIC + sizeof checksum) return nullptr;
    const size_t body = bytes.size() - sizeof checksum;
    std::memcpy(&checksum, bytes.data() + body, sizeof checksum);
    if (checksum != Checksum(bytes.data(), body)) return nullptr;
    Reader in(bytes.data(), body);
    const char* magic = in.Take(sizeof SNAPSHOT_MAGIC);
    uint32_t version = 0;
    if (!magic || std::memcmp(magic, SNAPSHOT_MAGIC, sizeof SNAPSHOT_MAGIC) != 0) return nullptr;
    if (!in.Get(&version) || version != SNAPSHOT_VERSION) return nullptr;
    // Each stamp is checked against the file it names as that file is now.
    std::string path;
    for (const std::string& expected : {fontFile, std::string()}) {
        Reader peek = in;
        if (!peek.Get(&path) || (!expected.empty() && path != expected)) return nullptr;
        const std::string now = Stamp(path);
        const char* kept = in.Take(now.size());
        if (now.empty() || !kept || std::memcmp(kept, now.data(), now.size()) != 0) return nullptr;
    }
    int32_t points = 0, ascent = 0, height = 0;
    uint32_t count = 0;
    if (!in.Get(&points) || !in.Get(&ascent) || !in.Get(&height) || !in.Get(&count) || count > MOST_GLYPHS) {
        return nullptr;
    }
    if (points < SMALLEST_POINTS || points > LARGEST_POINTS || height <= 0 || height > LINE_PITCH || ascent < 0 ||
        ascent > height) {
        return nullptr;
    }
    std::unordered_map<uint32_t, FT_UInt> indexes;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t code = 0, index = 0;
        if (!in.Get(&code) || !in.Get(&index)) return nullptr;
        indexes[code] = index;
    }
    std::unordered_map<FT_UInt, Glyph> glyphs;
    if (!in.Get(&count) || count > MOST_GLYPHS) return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        Glyph glyph;
        int64_t advance = 0;
        if (!in.Get(&index)) return nullptr;
        for (int* value : {&glyph.boxLeft, &glyph.boxTop, &glyph.boxWidth, &glyph.boxRows, &glyph.left, &glyph.top,
                           &glyph.width, &glyph.rows}) {
            int32_t read = 0;
            if (!in.Get(&read) || read < -LARGEST_GLYPH || read > LARGEST_GLYPH) return nullptr;
            *value = read;
        }
        if (!in.Get(&advance) || advance < 0 || advance > 64 * LARGEST_GLYPH || glyph.width < 0 || glyph.rows < 0) {
            return nullptr;
        }
        glyph.advance = static_cast<FT_Pos>(advance);
        glyph.bits.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
        const char* packed = in.Take((glyph.bits.size() + 7) / 8);
        if (!packed) return nullptr;
        for (size_t bit = 0; bit < glyph.bits.size(); ++bit) glyph.bits[bit] = (packed[bit / 8] >> (7 - bit % 8)) & 1;
        glyphs[index] = std::move(glyph);
    }
    if (!in.AtEnd()) return nullptr;
    // Every character must lead to a glyph kept, or text would need FreeType after all.
    for (const auto& entry : indexes) {
        if (!glyphs.count(entry.second)) return nullptr;
    }
    auto* font = new Font;
    font->Keep(points, ascent, height, std::move(indexes), std::move(glyphs));
    return font;
}

}  // namespace

bool OpenSystemFont(std::string* error, const std::string& cacheFolder) {
    if (systemFont) return true;
    fontFile = FindFontFile();
    if (fontFile.empty()) {
        if (error) *error = "the font DejaVu Sans Bold is not installed (Debian package fonts-dejavu-core)";
        return false;
    }
    if (!cacheFolder.empty()) systemFont = ReadSnapshot(cacheFolder);
    if (systemFont) return true;
    if (!StartFreeType(error)) return false;
    systemFont = SizeFont();
    if (!systemFont) {
        if (error) *error = "cannot read the font " + fontFile;
        return false;
    }
    if (!cacheFolder.empty()) WriteSnapshot(cacheFolder, systemFont);
    return true;
}

void UseFontFile(const std::string& path) { fontFileOverride = path; }

void CloseSystemFont() {
    delete systemFont;
    delete symbolFont;
    systemFont = symbolFont = nullptr;
    if (library) FT_Done_FreeType(library);
    library = nullptr;
    UnloadFreeType();
}

int TextWidth(const std::string& ansi) {
    if (ansi.empty()) return 0;
    if (!systemFont) return static_cast<int>(ansi.size()) * 8;
    return systemFont->Layout(codepage::AnsiToUtf8(ansi)).width;
}

int DrawText(Canvas& canvas, int x, int top, const std::string& ansi, Color color, int markLeft, int markRight,
             Color markColor) {
    if (ansi.empty() || !systemFont) return 0;
    const Line line = systemFont->Layout(codepage::AnsiToUtf8(ansi));
    if (line.width == 0) return 0;
    const int y = top + BASELINE - systemFont->Ascent();
    systemFont->Draw(line, [&](int column, int row) {
        const int px = x + column;
        canvas.Pixel(px, y + row, px >= markLeft && px < markRight ? markColor : color);
    });
    return line.width;
}

std::string StripMnemonic(const std::string& text, int* underlined) {
    std::string shown;
    *underlined = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && *underlined < 0) *underlined = static_cast<int>(shown.size());
        }
        shown.push_back(text[i]);
    }
    return shown;
}

void DrawSymbol(Canvas& canvas, const Box& box, char symbol, Color color) {
    if (!systemFont) return;
    if (!symbolFont) symbolFont = Open(SYMBOL_POINTS);
    if (!symbolFont) return;
    const Line line = symbolFont->Layout(std::string(1, symbol));
    if (line.width == 0) return;
    // Centre the ink itself, not the line box around it.
    int minX = line.width, maxX = -1, minY = line.height, maxY = -1;
    symbolFont->Draw(line, [&](int column, int row) {
        minX = std::min(minX, column);
        maxX = std::max(maxX, column);
        minY = std::min(minY, row);
        maxY = std::max(maxY, row);
    });
    if (maxX < 0) return;
    const int x = box.left + (box.Width() - (maxX - minX + 1)) / 2 - minX;
    const int y = box.top + (box.Height() - (maxY - minY + 1)) / 2 - minY;
    symbolFont->Draw(line, [&](int column, int row) { canvas.Pixel(x + column, y + row, color); });
}

}  // namespace render
