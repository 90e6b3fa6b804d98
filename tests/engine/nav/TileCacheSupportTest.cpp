// The tile cache's helpers: the run-length compressor gives back every layer byte for byte and
// refuses broken input, and the scratch allocator serves rebuilds larger than its block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/nav/internal/TileCacheSupport.h"

namespace test {
namespace {

using engine::LinearTileAllocator;
using engine::RunLengthCompressor;

// The output buffer gets exactly the size maxCompressedSize promises, so the compressor has to
// succeed within its own bound. The check is an EXPECT because an ASSERT does not compile in a
// function that returns a value.
std::vector<unsigned char> Compress(RunLengthCompressor& rle, const std::vector<unsigned char>& input) {
    std::vector<unsigned char> out(
        static_cast<size_t>(rle.maxCompressedSize(static_cast<int>(input.size()))));
    int size = -1;
    EXPECT_TRUE(dtStatusSucceed(rle.compress(input.data(), static_cast<int>(input.size()), out.data(),
                                             static_cast<int>(out.size()), &size)));
    // If compress fails before writing size, it is still -1, and casting that to size_t would ask
    // for an enormous vector; the clamp gives an empty result instead.
    out.resize(static_cast<size_t>(std::max(size, 0)));
    return out;
}

TEST(RunLengthCompressor, GivesBackEveryByteAndShrinksRuns) {
    std::mt19937 random(7);
    auto bytes = [&](size_t n) {
        std::vector<unsigned char> v(n);
        for (auto& b : v) b = static_cast<unsigned char>(random());
        return v;
    };
    auto repeated = [](size_t n, unsigned char value) { return std::vector<unsigned char>(n, value); };
    auto join = [](std::vector<std::vector<unsigned char>> parts) {
        std::vector<unsigned char> v;
        for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    struct Case {
        std::string what;
        std::vector<unsigned char> input;
        size_t atMost;  // compressed size
    };
    // The limits follow from the packed form: a literal block costs one header byte plus up to 128
    // bytes, a run costs two bytes. One past the longest run is a run and a one-byte literal
    // block, 2 + 2 = 4. The mixed case needs about 4 + 2 + 202 + 2 + 3 = 213 bytes, below its
    // limit of 224.
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"one byte", {42}, 2},
        {"a run of two stays literal", {5, 5}, 3},
        {"a run of three", {5, 5, 5}, 2},
        {"the longest run", repeated(RunLengthCompressor::kMaxRun, 9), 2},
        {"one past the longest run", repeated(RunLengthCompressor::kMaxRun + 1, 9), 4},
        {"a flat layer", repeated(48 * 48, 0), 2 * (48 * 48 / RunLengthCompressor::kMaxRun + 1)},
        {"noise", bytes(5000), 5000 + 5000 / 128 + 2},
        {"exactly one literal block", bytes(128), 129},
        {"runs between literals", join({bytes(3), repeated(10, 1), bytes(200), repeated(3, 2), {7, 7}}),
         218 + 4 + 2},
    };
    RunLengthCompressor rle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> packed = Compress(rle, c.input);
        EXPECT_LE(packed.size(), c.atMost);
        EXPECT_LE(packed.size(),
                  static_cast<size_t>(rle.maxCompressedSize(static_cast<int>(c.input.size()))));
        // With sixteen spare bytes the decompressor has to report the true length itself; the
        // resize below then makes a wrong length fail the comparison.
        std::vector<unsigned char> unpacked(c.input.size() + 16);
        int size = -1;
        ASSERT_TRUE(
            dtStatusSucceed(rle.decompress(packed.data(), static_cast<int>(packed.size()), unpacked.data(),
                                           static_cast<int>(unpacked.size()), &size)));
        unpacked.resize(static_cast<size_t>(size));
        EXPECT_EQ(unpacked, c.input);
    }
}

TEST(RunLengthCompressor, RefusesInputThatRunsPastItsEndOrTheBuffer) {
    RunLengthCompressor rle;
    std::vector<unsigned char> buffer(8);
    int size = 0;
    // A header below 128 announces that many literals plus one. In the last input, 7 announces
    // eight bytes that fill the buffer exactly, and the following header 0 asks for a ninth.
    const std::vector<std::vector<unsigned char>> broken = {
        {4, 1, 2},                          // five literals announced, two there
        {130},                              // a run without its byte
        {255, 1},                           // a run longer than the buffer
        {7, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9},  // literals past the buffer
    };
    for (const auto& input : broken)
        EXPECT_TRUE(dtStatusFailed(rle.decompress(input.data(), static_cast<int>(input.size()), buffer.data(),
                                                  static_cast<int>(buffer.size()), &size)));
    std::vector<unsigned char> small(2);
    std::vector<unsigned char> input(100, 3);
    // The 4 splits the run: the 3s before it, the 4 and the 3s after it need at least 2 + 2 + 2 =
    // 6 bytes.
    input[50] = 4;
    EXPECT_TRUE(dtStatusFailed(rle.compress(input.data(), 100, small.data(), 2, &size)))
        << "output too small";
}

TEST(LinearTileAllocator, ServesAlignedDistinctMemoryBeyondItsBlockAcrossRebuilds) {
    LinearTileAllocator allocator;
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        allocator.reset();
        std::vector<std::pair<unsigned char*, size_t>> blocks;
        for (size_t i = 0; i < 64; ++i) {
            // The odd step leaves most sizes off a multiple of 16, such as 1311, so the next block
            // is aligned only if the allocator pads.
            size_t size = 1000 + i * 311;  // about 850 KB in all: past the first block
            auto* p = static_cast<unsigned char*>(allocator.alloc(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
            std::memset(p, static_cast<int>(i), size);
            blocks.emplace_back(p, size);
        }
        // The check waits until all 64 blocks are filled, so a later block that overlaps an
        // earlier one shows up as a foreign index in a sampled byte.
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t k = 0; k < blocks[i].second; k += 97)
                ASSERT_EQ(blocks[i].first[k], static_cast<unsigned char>(i))
                    << "block " << i << " overwritten";
    }
    EXPECT_EQ(allocator.resets, 3u);
}

}  // namespace
}  // namespace test
