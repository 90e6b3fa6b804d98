// Image: the smaller mipmap levels the renderer uploads with a texture.
#include <gtest/gtest.h>

#include "engine/render/Image.h"

namespace {

using engine::Image;

// A picture whose pixel (x, y) holds x * 10 + y in red and 200 - that in green.
Image Numbered(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = static_cast<uint8_t>(x * 10 + y);
            p[1] = static_cast<uint8_t>(200 - (x * 10 + y));
            p[2] = 0;
            p[3] = 255;
        }
    return image;
}

TEST(Image, HalfSizeAveragesEachTwoByTwoBlockAndStopsAtOnePixelASide) {
    struct Case {
        int width, height;
        int halfWidth, halfHeight;
        int x, y;      // a pixel of the half-size picture
        int red;       // its red: the rounded mean of the pixels it covers
    };
    const Case cases[] = {
        {4, 2, 2, 1, 1, 0, (20 + 21 + 30 + 31 + 2) / 4},  // x 2..3, y 0..1
        {4, 4, 2, 2, 0, 1, (2 + 3 + 12 + 13 + 2) / 4},
        {1, 4, 1, 2, 0, 1, (2 + 3 + 1) / 2},                  // a 1-wide column: rows 2 and 3
        {4, 1, 2, 1, 1, 0, (20 + 30 + 1) / 2},                 // a 1-high row: columns 2 and 3
        {3, 3, 1, 1, 0, 0, (0 + 1 + 10 + 11 + 2) / 4},        // an odd side drops its last pixels
        {1, 1, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Image half = Numbered(c.width, c.height).HalfSize();
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ASSERT_EQ(half.width, c.halfWidth);
        ASSERT_EQ(half.height, c.halfHeight);
        ASSERT_EQ(half.pixels.size(), static_cast<size_t>(c.halfWidth * c.halfHeight * 4));
        const uint8_t* p = half.pixels.data() + (static_cast<size_t>(c.y) * half.width + c.x) * 4;
        EXPECT_NEAR(p[0], c.red, 1);
        EXPECT_NEAR(p[1], 200 - c.red, 1) << "every channel is averaged";
        EXPECT_EQ(p[3], 255);
    }
}

}  // namespace
