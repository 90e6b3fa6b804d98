// PNG reading and writing through stb_image / stb_image_write (the one place their code is compiled).
#include "engine/render/Image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/AtomicFile.h"

namespace engine {

// Holds RGBA8 pixels bottom row first and converts at the edges, because stb reads and writes the
// top row first. Load reads a file into memory and hands it to Decode, which checks size and
// dimensions, decodes and flips; WritePNG flips back, encodes into memory and passes the bytes to
// AtomicFile. Floats become bytes here by clamping, scaling and adding 0.5 before the cast cuts
// off the fraction: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
uint8_t ColorByte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

namespace {

// stb works top row first; we keep the bottom row first.
std::vector<uint8_t> FlipRows(const uint8_t* data, int width, int height) {
    // The size_t cast comes first so that the product is not worked out in int. With a height of
    // 3, source row 0 lands in row 2 and row 1 stays put. Flipping twice restores the input, so
    // the same function serves reading and writing.
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + stride * (height - 1 - y), data + stride * y, stride);
    return out;
}

// Callback for stb's PNG writer. Appending keeps the bytes in order however many pieces the writer
// delivers them in.
void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// Negative sides become 0, which leaves pixels empty and the fill loop with nothing to do.
Image::Image(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<size_t>(width) * height * 4);
    uint8_t c[4] = {ColorByte(fill.r), ColorByte(fill.g), ColorByte(fill.b), ColorByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], c, 4);
}

Color Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Colors::clear;
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    // Divides the bytes back to 0..1. Feeding the result to SetPixel gives the same bytes again,
    // since ColorByte rounds to the nearest.
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Image::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = ColorByte(c.r);
    p[1] = ColorByte(c.g);
    p[2] = ColorByte(c.b);
    p[3] = ColorByte(c.a);
}

std::optional<Image> Image::Decode(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // This test has to come before the casts to int below: kMaxFileBytes fits an int, an arbitrary
    // size_t may not.
    if (size > kMaxFileBytes) {
        if (error) *error = std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) + " a picture may have";
        return std::nullopt;
    }
    // Reads just the header, so an oversized picture is turned away before memory for its pixels
    // is allocated. If the header cannot be read, the load below fails and supplies the reason.
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) &&
        (w > kMaxSide || h > kMaxSide)) {
        if (error) *error = std::to_string(w) + "x" + std::to_string(h) + " pixels, larger than the " +
                            std::to_string(kMaxSide) + " a side may have";
        return std::nullopt;
    }
    // The final 4 asks stb for RGBA whatever the file holds, so the result has the 4 bytes per
    // pixel that FlipRows expects; channels still reports the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!decoded) {
        // stb's reason can be empty (an unknown chunk whose name starts with a zero byte).
        const char* reason = stbi_failure_reason();
        if (error) *error = reason && *reason ? reason : "unreadable image";
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.pixels = FlipRows(decoded, w, h);
    // FlipRows has made its own copy, so stb's buffer can be released here.
    stbi_image_free(decoded);
    return image;
}

Image Image::HalfSize() const {
    Image half;
    // Integer division drops an odd last column or row: a 5x4 image becomes 2x2, and column 4 is
    // not sampled.
    half.width = std::max(1, width / 2);
    half.height = std::max(1, height / 2);
    half.pixels.resize(static_cast<size_t>(half.width) * half.height * 4);
    // An empty image yields a zero-filled result of at least 1x1, and returning here keeps the
    // loop from reading rows that do not exist.
    if (empty()) return half;
    // A side of 1 pixel pairs each pixel with itself.
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    for (int y = 0; y < half.height; ++y) {
        const uint8_t* row0 = Row(y * 2 * dy);
        const uint8_t* row1 = Row(y * 2 * dy + dy);
        uint8_t* out = half.pixels.data() + static_cast<size_t>(y) * half.width * 4;
        for (int x = 0; x < half.width; ++x) {
            // a and b are the byte offsets of the left and right source pixels. The + 2 in the sum
            // below rounds the mean: 0, 0, 255 and 255 give 512 / 4 = 128.
            const size_t a = static_cast<size_t>(x * 2 * dx) * 4, b = a + static_cast<size_t>(dx) * 4;
            for (size_t c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
    return half;
}

std::optional<Image> Image::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Collected locally so that the path can be put in front of it; the caller's string is left
    // alone on success.
    std::string reason;
    auto image = Decode(bytes.data(), bytes.size(), &reason);
    if (!image && error) *error = path + ": " + reason;
    return image;
}

bool Image::WritePNG(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "empty image";
        return false;
    }
    std::vector<uint8_t> topFirst = FlipRows(pixels.data(), width, height);
    std::vector<uint8_t> encoded;
    if (!stbi_write_png_to_func(&AppendToVector, &encoded, width, height, 4, topFirst.data(), width * 4)) {
        if (error) *error = "PNG encoding failed";
        return false;
    }
    std::error_code ec;
    std::filesystem::path target(path);
    // The error_code overload reports failure through ec instead of throwing a filesystem error. A
    // bare file name has no parent, so there is nothing to create.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    return AtomicFile::Write(target, std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()),
                             error);
}

}  // namespace engine
