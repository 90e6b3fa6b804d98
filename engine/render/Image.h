// Image: RGBA8 pixels in memory, row 0 at the bottom (the screen's y-up convention), with PNG
// reading and writing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, bottom row first

    Image() = default;
    Image(int w, int h, Color fill = Colors::clear);

    bool empty() const { return width <= 0 || height <= 0; }
    // Out-of-range reads give clear black; out-of-range writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width * 4; }
    // The next smaller mipmap level: half the size (at least 1 pixel a side), each pixel the mean of
    // the 2x2 pixels it covers (of the 2 or 1 along a side that is already 1 pixel).
    Image HalfSize() const;

    // The largest side of a picture read from a file, and the largest file: bigger ones are refused
    // before anything is decoded.
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxFileBytes = 256u << 20;

    // Reads a PNG (or any format stb_image knows); nullopt and a reason when it cannot.
    static std::optional<Image> Load(const std::string& path, std::string* error = nullptr);
    static std::optional<Image> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    // Writes a PNG; false and a reason when it cannot.
    bool WritePNG(const std::string& path, std::string* error = nullptr) const;
};

// A colour channel (0..1, clamped) as a byte, rounded.
uint8_t ColorByte(float v);

}  // namespace engine
