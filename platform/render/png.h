// Pictures to and from PNG files, with our own small deflate: screenshots of windows for
// the golden-image tests and for whoever asks the headless backend for one.
#ifndef VINTO_PLATFORM_RENDER_PNG_H
#define VINTO_PLATFORM_RENDER_PNG_H

#include <string>
#include <vector>

#include "platform/render/canvas.h"

namespace render {

// The PNG form of a picture: 8-bit RGB, each row filtered, compressed with fixed-code deflate.
std::vector<uint8_t> EncodePng(const Canvas& canvas);
// The same with an alpha channel: pixels of the transparent colour become fully clear.
std::vector<uint8_t> EncodePng(const Canvas& canvas, const Color* transparent);
// Reads 8-bit RGB or RGBA PNG data (any filter, any deflate); alpha is dropped. False for
// anything else or damaged data.
bool DecodePng(const std::vector<uint8_t>& data, Canvas* canvas);

bool WritePng(const std::string& path, const Canvas& canvas);
bool ReadPng(const std::string& path, Canvas* canvas);

// Pieces of the format, exposed for their tests.
uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc = 0);
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data);
bool Inflate(const uint8_t* data, size_t length, std::vector<uint8_t>* out);

}  // namespace render

#endif
