// The three helpers Detour's tile cache asks for: a compressor for the stored tile layers, a scratch
// allocator for tile rebuilds, and the step that gives rebuilt polygons their flags.
#pragma once

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Byte run-length coding of tile layers (their height, area and connection grids are mostly long
// runs of one value). A control byte c < 128 is followed by c + 1 literal bytes; c >= 128 by one
// byte repeated c - 128 + kMinRun times.
struct RunLengthCompressor final : dtTileCacheCompressor {
    static constexpr int kMinRun = 3;
    static constexpr int kMaxRun = 127 + kMinRun;
    static constexpr int kMaxLiterals = 128;
    int maxCompressedSize(int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                      int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                        int maxBufferSize, int* bufferSize) override;
};

// Scratch memory for one tile rebuild: allocations bump through one block that the tile cache
// resets at the start of every tile; a rebuild that outgrows it spills into extra blocks, and the
// next reset grows the main block to fit. Also counts the resets, which is the number of tiles built.
struct LinearTileAllocator final : dtTileCacheAlloc {
    LinearTileAllocator();
    ~LinearTileAllocator() override;
    LinearTileAllocator(const LinearTileAllocator&) = delete;
    LinearTileAllocator& operator=(const LinearTileAllocator&) = delete;
    void reset() override;
    void* alloc(size_t size) override;
    void free(void* ptr) override;

    uint64_t resets = 0;

private:
    std::unique_ptr<unsigned char[]> block_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    size_t spilled_ = 0;  // bytes asked past the block since the last reset
    std::vector<void*> spills_;
};

// Rebuilt polygons of the walkable area get the flag the agents' filters include.
struct WalkableFlagProcess final : dtTileCacheMeshProcess {
    explicit WalkableFlagProcess(unsigned short walkableFlag) : flag(walkableFlag) {}
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
    unsigned short flag;
};

}  // namespace engine
