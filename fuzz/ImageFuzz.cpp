// A picture file (PNG and the other formats the decoder reads): decoded within the size limit, or refused.
#include "engine/render/Image.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<engine::Image> image = engine::Image::Decode(data, size, &error);
    if (!image) {
        fuzz::Expect(!error.empty(), "a refused picture says why");
        return 0;
    }
    fuzz::Expect(image->width > 0 && image->height > 0 && image->width <= engine::Image::kMaxSide &&
                     image->height <= engine::Image::kMaxSide &&
                     image->pixels.size() == static_cast<size_t>(image->width) * image->height * 4,
                 "a decoded picture has its size");
    return 0;
}
