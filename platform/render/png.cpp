// PNG and the deflate inside it, written from the format's published description: chunks
// with CRCs, a zlib stream with an Adler-32 check, row filters, and deflate blocks.
#include "platform/render/png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace render {

namespace {

const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

constexpr int WINDOW_SIZE = 32768;
constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr int HASH_BITS = 15;
constexpr int MAX_CHAIN = 64;

const uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t DISTANCE_BASE[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t CODE_LENGTH_ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// ---- Writing ----------------------------------------------------------------------------

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>* out) : out_(out) {}
    // Plain values go least significant bit first.
    void Put(uint32_t value, int count) {
        bits_ |= value << used_;
        used_ += count;
        while (used_ >= 8) {
            out_->push_back(static_cast<uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            used_ -= 8;
        }
    }
    // Huffman codes go most significant bit first.
    void PutCode(uint32_t code, int count) {
        uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) reversed = (reversed << 1) | ((code >> i) & 1);
        Put(reversed, count);
    }
    void Flush() {
        if (used_ > 0) out_->push_back(static_cast<uint8_t>(bits_ & 0xFF));
        bits_ = 0;
        used_ = 0;
    }

private:
    std::vector<uint8_t>* out_;
    uint32_t bits_ = 0;
    int used_ = 0;
};

// The fixed literal/length code.
void PutSymbol(BitWriter& writer, int symbol) {
    if (symbol < 144) {
        writer.PutCode(static_cast<uint32_t>(0x30 + symbol), 8);
    } else if (symbol < 256) {
        writer.PutCode(static_cast<uint32_t>(0x190 + symbol - 144), 9);
    } else if (symbol < 280) {
        writer.PutCode(static_cast<uint32_t>(symbol - 256), 7);
    } else {
        writer.PutCode(static_cast<uint32_t>(0xC0 + symbol - 280), 8);
    }
}

void PutMatch(BitWriter& writer, int length, int distance) {
    int code = 28;
    while (LENGTH_BASE[code] > length) --code;
    PutSymbol(writer, 257 + code);
    writer.Put(static_cast<uint32_t>(length - LENGTH_BASE[code]), LENGTH_EXTRA[code]);
    int distanceCode = 29;
    while (DISTANCE_BASE[distanceCode] > distance) --distanceCode;
    writer.PutCode(static_cast<uint32_t>(distanceCode), 5);
    writer.Put(static_cast<uint32_t>(distance - DISTANCE_BASE[distanceCode]), DISTANCE_EXTRA[distanceCode]);
}

uint32_t Hash(const uint8_t* p) {
    return ((static_cast<uint32_t>(p[0]) << 10) ^ (static_cast<uint32_t>(p[1]) << 5) ^ p[2]) & ((1u << HASH_BITS) - 1);
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBig32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t GetBig32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    PutBig32(out, Crc32(out->data() + start, out->size() - start));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The filtered value of byte i of a row, for filter type `filter`; `bpp` bytes per pixel.
uint8_t Filtered(int filter, const uint8_t* row, const uint8_t* above, size_t i, size_t bpp) {
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = above ? above[i] : 0;
    const int c = (i >= bpp && above) ? above[i - bpp] : 0;
    switch (filter) {
    case 1: return static_cast<uint8_t>(row[i] - a);
    case 2: return static_cast<uint8_t>(row[i] - b);
    case 3: return static_cast<uint8_t>(row[i] - (a + b) / 2);
    case 4: return static_cast<uint8_t>(row[i] - Paeth(a, b, c));
    default: return row[i];
    }
}

// ---- Reading ----------------------------------------------------------------------------

class BitReader {
public:
    BitReader(const uint8_t* data, size_t length) : data_(data), length_(length) {}
    uint32_t Bits(int count) {
        uint32_t value = buffer_;
        while (used_ < count) {
            if (position_ >= length_) {
                failed_ = true;
                return 0;
            }
            value |= static_cast<uint32_t>(data_[position_++]) << used_;
            used_ += 8;
        }
        buffer_ = count == 32 ? 0 : value >> count;
        used_ -= count;
        return count == 32 ? value : value & ((1u << count) - 1);
    }
    void SkipToByte() {
        buffer_ = 0;
        used_ = 0;
    }
    bool Take(size_t count, std::vector<uint8_t>* out) {
        if (length_ - position_ < count) return false;
        out->insert(out->end(), data_ + position_, data_ + position_ + count);
        position_ += count;
        return true;
    }
    bool Failed() const { return failed_; }

private:
    const uint8_t* data_;
    size_t length_;
    size_t position_ = 0;
    uint32_t buffer_ = 0;
    int used_ = 0;
    bool failed_ = false;
};

// A canonical Huffman code: how many codes have each length, and the symbols in code order.
struct Huffman {
    std::array<uint16_t, 16> count{};
    std::vector<uint16_t> symbol;
};

bool Build(Huffman* code, const uint8_t* lengths, int n) {
    code->count.fill(0);
    code->symbol.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) ++code->count[lengths[i]];
    if (code->count[0] == n) return true;  // no codes: fine until one is used
    int left = 1;
    for (int length = 1; length < 16; ++length) {
        left = left * 2 - code->count[length];
        if (left < 0) return false;  // more codes than lengths allow
    }
    std::array<uint16_t, 16> offset{};
    for (int length = 1; length < 15; ++length) {
        offset[length + 1] = static_cast<uint16_t>(offset[length] + code->count[length]);
    }
    for (int i = 0; i < n; ++i) {
        if (lengths[i] != 0) code->symbol[offset[lengths[i]]++] = static_cast<uint16_t>(i);
    }
    return true;
}

int Decode(BitReader& reader, const Huffman& code) {
    int value = 0;
    int first = 0;
    int index = 0;
    for (int length = 1; length < 16; ++length) {
        value |= static_cast<int>(reader.Bits(1));
        const int count = code.count[length];
        if (value - count < first) return code.symbol[static_cast<size_t>(index + value - first)];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
        if (reader.Failed()) return -1;
    }
    return -1;
}

bool InflateCodes(BitReader& reader, const Huffman& literals, const Huffman& distances, std::vector<uint8_t>* out) {
    for (;;) {
        const int symbol = Decode(reader, literals);
        if (symbol < 0 || reader.Failed()) return false;
        if (symbol < 256) {
            out->push_back(static_cast<uint8_t>(symbol));
            continue;
        }
        if (symbol == 256) return true;
        const int lengthCode = symbol - 257;
        if (lengthCode >= 29) return false;
        const size_t length = LENGTH_BASE[lengthCode] + reader.Bits(LENGTH_EXTRA[lengthCode]);
        const int distanceCode = Decode(reader, distances);
        if (distanceCode < 0 || distanceCode >= 30) return false;
        const size_t distance = DISTANCE_BASE[distanceCode] + reader.Bits(DISTANCE_EXTRA[distanceCode]);
        if (reader.Failed() || distance > out->size()) return false;
        const size_t from = out->size() - distance;
        for (size_t i = 0; i < length; ++i) out->push_back((*out)[from + i]);
    }
}

bool InflateDynamic(BitReader& reader, std::vector<uint8_t>* out) {
    const int literalCount = static_cast<int>(reader.Bits(5)) + 257;
    const int distanceCount = static_cast<int>(reader.Bits(5)) + 1;
    const int codeLengthCount = static_cast<int>(reader.Bits(4)) + 4;
    if (literalCount > 286 || distanceCount > 30) return false;
    uint8_t lengths[320] = {};
    for (int i = 0; i < codeLengthCount; ++i) lengths[CODE_LENGTH_ORDER[i]] = static_cast<uint8_t>(reader.Bits(3));
    Huffman lengthCode;
    if (!Build(&lengthCode, lengths, 19)) return false;
    int i = 0;
    std::fill(std::begin(lengths), std::end(lengths), 0);
    while (i < literalCount + distanceCount) {
        const int symbol = Decode(reader, lengthCode);
        if (symbol < 0 || reader.Failed()) return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t repeated = 0;
        int times = 0;
        if (symbol == 16) {
            if (i == 0) return false;
            repeated = lengths[i - 1];
            times = 3 + static_cast<int>(reader.Bits(2));
        } else if (symbol == 17) {
            times = 3 + static_cast<int>(reader.Bits(3));
        } else {
            times = 11 + static_cast<int>(reader.Bits(7));
        }
        if (i + times > literalCount + distanceCount) return false;
        while (times-- > 0) lengths[i++] = repeated;
    }
    Huffman literals;
    Huffman distances;
    if (!Build(&literals, lengths, literalCount) || !Build(&distances, lengths + literalCount, distanceCount)) {
        return false;
    }
    return InflateCodes(reader, literals, distances, out);
}

bool InflateFixed(BitReader& reader, std::vector<uint8_t>* out) {
    static Huffman literals;
    static Huffman distances;
    static bool built = false;
    if (!built) {
        uint8_t lengths[288];
        for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        Build(&literals, lengths, 288);
        uint8_t distanceLengths[30];
        std::fill(std::begin(distanceLengths), std::end(distanceLengths), 5);
        Build(&distances, distanceLengths, 30);
        built = true;
    }
    return InflateCodes(reader, literals, distances, out);
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    BitWriter writer(&out);
    writer.Put(1, 1);  // the last block
    writer.Put(1, 2);  // fixed codes
    std::vector<int> head(static_cast<size_t>(1) << HASH_BITS, -1);
    std::vector<int> previous(WINDOW_SIZE, -1);
    const int size = static_cast<int>(data.size());
    auto insert = [&](int at) {
        if (at + MIN_MATCH > size) return;
        const uint32_t hash = Hash(&data[static_cast<size_t>(at)]);
        previous[static_cast<size_t>(at % WINDOW_SIZE)] = head[hash];
        head[hash] = at;
    };
    int at = 0;
    while (at < size) {
        int bestLength = 0;
        int bestDistance = 0;
        if (at + MIN_MATCH <= size) {
            int candidate = head[Hash(&data[static_cast<size_t>(at)])];
            const int limit = std::min(MAX_MATCH, size - at);
            for (int chain = 0; candidate >= 0 && chain < MAX_CHAIN && at - candidate <= WINDOW_SIZE - 1; ++chain) {
                int length = 0;
                while (length < limit && data[static_cast<size_t>(candidate + length)] == data[static_cast<size_t>(at + length)]) {
                    ++length;
                }
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - candidate;
                    if (length == limit) break;
                }
                const int next = previous[static_cast<size_t>(candidate % WINDOW_SIZE)];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= MIN_MATCH) {
            PutMatch(writer, bestLength, bestDistance);
            for (int i = 0; i < bestLength; ++i) insert(at + i);
            at += bestLength;
        } else {
            PutSymbol(writer, data[static_cast<size_t>(at)]);
            insert(at);
            ++at;
        }
    }
    PutSymbol(writer, 256);
    writer.Flush();
    return out;
}

bool Inflate(const uint8_t* data, size_t length, std::vector<uint8_t>* out) {
    BitReader reader(data, length);
    for (;;) {
        const uint32_t last = reader.Bits(1);
        const uint32_t type = reader.Bits(2);
        if (reader.Failed()) return false;
        bool ok = false;
        if (type == 0) {
            reader.SkipToByte();
            std::vector<uint8_t> header;
            if (!reader.Take(4, &header)) return false;
            const unsigned size = header[0] | (header[1] << 8);
            const unsigned check = header[2] | (header[3] << 8);
            ok = (size ^ 0xFFFF) == check && reader.Take(size, out);
        } else if (type == 1) {
            ok = InflateFixed(reader, out);
        } else if (type == 2) {
            ok = InflateDynamic(reader, out);
        }
        if (!ok) return false;
        if (last) return true;
    }
}

std::vector<uint8_t> EncodePng(const Canvas& canvas) { return EncodePng(canvas, nullptr); }

std::vector<uint8_t> EncodePng(const Canvas& canvas, const Color* transparent) {
    const size_t width = static_cast<size_t>(canvas.Width());
    const size_t height = static_cast<size_t>(canvas.Height());
    const size_t bpp = transparent ? 4 : 3;
    const size_t stride = width * bpp;
    std::vector<uint8_t> rows(stride * height);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const Color pixel = canvas.Pixels()[y * width + x];
            uint8_t* p = &rows[y * stride + x * bpp];
            p[0] = static_cast<uint8_t>(pixel >> 16);
            p[1] = static_cast<uint8_t>(pixel >> 8);
            p[2] = static_cast<uint8_t>(pixel);
            if (transparent) p[3] = pixel == *transparent ? 0 : 255;
        }
    }
    // Each row takes the filter whose output is smallest in absolute sum, as is customary.
    std::vector<uint8_t> filtered;
    filtered.reserve((stride + 1) * height);
    std::vector<uint8_t> candidate(stride);
    std::vector<uint8_t> best(stride);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = &rows[y * stride];
        const uint8_t* above = y > 0 ? &rows[(y - 1) * stride] : nullptr;
        long bestScore = -1;
        int bestFilter = 0;
        for (int filter = 0; filter <= 4; ++filter) {
            long score = 0;
            for (size_t i = 0; i < stride; ++i) {
                candidate[i] = Filtered(filter, row, above, i, bpp);
                score += candidate[i] < 128 ? candidate[i] : 256 - candidate[i];
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = filter;
                best.swap(candidate);
            }
        }
        filtered.push_back(static_cast<uint8_t>(bestFilter));
        filtered.insert(filtered.end(), best.begin(), best.end());
    }
    std::vector<uint8_t> stream = {0x78, 0x01};
    const std::vector<uint8_t> compressed = Deflate(filtered);
    stream.insert(stream.end(), compressed.begin(), compressed.end());
    PutBig32(&stream, Adler32(filtered));

    std::vector<uint8_t> out(SIGNATURE, SIGNATURE + 8);
    std::vector<uint8_t> header;
    PutBig32(&header, static_cast<uint32_t>(width));
    PutBig32(&header, static_cast<uint32_t>(height));
    const uint8_t colourType = transparent ? 6 : 2;  // RGBA or RGB
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    PutChunk(&out, "IHDR", header);
    PutChunk(&out, "IDAT", stream);
    PutChunk(&out, "IEND", {});
    return out;
}

bool DecodePng(const std::vector<uint8_t>& data, Canvas* canvas) {
    if (data.size() < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, data.begin())) return false;
    size_t at = 8;
    uint32_t width = 0;
    uint32_t height = 0;
    size_t bpp = 0;
    std::vector<uint8_t> stream;
    while (at + 12 <= data.size()) {
        const uint32_t length = GetBig32(&data[at]);
        if (length > data.size() - at - 12) return false;
        const uint8_t* type = &data[at + 4];
        const uint8_t* body = &data[at + 8];
        if (GetBig32(body + length) != Crc32(type, length + 4)) return false;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (name == "IHDR") {
            if (length < 13) return false;
            width = GetBig32(body);
            height = GetBig32(body + 4);
            const uint8_t depth = body[8];
            const uint8_t colour = body[9];
            if (depth != 8 || (colour != 2 && colour != 6) || body[10] != 0 || body[11] != 0 || body[12] != 0) {
                return false;
            }
            if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
            bpp = colour == 2 ? 3 : 4;
        } else if (name == "IDAT") {
            stream.insert(stream.end(), body, body + length);
        } else if (name == "IEND") {
            break;
        }
        at += 12 + length;
    }
    if (bpp == 0 || stream.size() < 6) return false;
    if ((stream[0] & 0x0F) != 8 || ((stream[0] << 8) | stream[1]) % 31 != 0 || (stream[1] & 0x20)) return false;
    std::vector<uint8_t> raw;
    if (!Inflate(stream.data() + 2, stream.size() - 6, &raw)) return false;
    if (Adler32(raw) != GetBig32(&stream[stream.size() - 4])) return false;
    const size_t stride = width * bpp;
    if (raw.size() < (stride + 1) * height) return false;
    std::vector<uint8_t> rows(stride * height);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        if (filter > 4) return false;
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* row = &rows[y * stride];
        const uint8_t* above = y > 0 ? &rows[(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0;
            const int b = above ? above[i] : 0;
            const int c = (i >= bpp && above) ? above[i - bpp] : 0;
            int predictor = 0;
            switch (filter) {
            case 1: predictor = a; break;
            case 2: predictor = b; break;
            case 3: predictor = (a + b) / 2; break;
            case 4: predictor = Paeth(a, b, c); break;
            default: break;
            }
            row[i] = static_cast<uint8_t>(in[i] + predictor);
        }
    }
    canvas->Resize(static_cast<int>(width), static_cast<int>(height), 0);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = &rows[y * stride + x * bpp];
            canvas->Pixel(static_cast<int>(x), static_cast<int>(y),
                          (static_cast<Color>(p[0]) << 16) | (static_cast<Color>(p[1]) << 8) | p[2]);
        }
    }
    return true;
}

bool WritePng(const std::string& path, const Canvas& canvas) {
    const std::vector<uint8_t> data = EncodePng(canvas);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

bool ReadPng(const std::string& path, Canvas* canvas) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(data, canvas);
}

}  // namespace render
