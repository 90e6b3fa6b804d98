// Run-length compressor, scratch allocator and polygon flag step for Detour's tile cache.
#include "engine/nav/internal/TileCacheSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Compressor
// ---------------------------------------------------------------------------------------------
int RunLengthCompressor::maxCompressedSize(int bufferSize) {
    // Worst case: literals only, one control byte per kMaxLiterals bytes.
    return bufferSize + bufferSize / kMaxLiterals + 2;
}

// Takes the longest run at each position: a run of at least kMinRun is coded as a run, a shorter
// one waits as literals between literalStart and i. Five bytes A followed by B and C come out as
// 130, A, 1, B, C. An empty buffer succeeds with a size of 0; on failure *compressedSize is not
// written.
dtStatus RunLengthCompressor::compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                                       int maxCompressedSize, int* compressedSize) {
    int out = 0;
    int literalStart = 0;  // first byte not yet written
    auto flushLiterals = [&](int end) {
        while (literalStart < end) {
            // 300 pending literals leave as chunks of 128, 128 and 44, with control bytes 127, 127
            // and 43.
            int n = std::min(end - literalStart, kMaxLiterals);
            if (out + 1 + n > maxCompressedSize) return false;
            compressed[out++] = static_cast<unsigned char>(n - 1);
            std::memcpy(compressed + out, buffer + literalStart, static_cast<size_t>(n));
            out += n;
            literalStart += n;
        }
        return true;
    };
    int i = 0;
    while (i < bufferSize) {
        int run = 1;
        while (i + run < bufferSize && run < kMaxRun && buffer[i + run] == buffer[i]) ++run;
        if (run >= kMinRun) {
            // Pending literals go out before the run, since the decoder rebuilds the bytes
            // strictly in stream order.
            if (!flushLiterals(i) || out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            compressed[out++] = static_cast<unsigned char>(128 + run - kMinRun);
            compressed[out++] = buffer[i];
            i += run;
            literalStart = i;
        } else {
            // literalStart stays put, so a run of one or two bytes joins the pending literals.
            i += run;
        }
    }
    if (!flushLiterals(bufferSize)) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    *compressedSize = out;
    return DT_SUCCESS;
}

dtStatus RunLengthCompressor::decompress(const unsigned char* compressed, int compressedSize,
                                         unsigned char* buffer, int maxBufferSize, int* bufferSize) {
    int in = 0, out = 0;
    while (in < compressedSize) {
        int control = compressed[in++];
        if (control < 128) {
            int n = control + 1;
            // Both the bytes left to read and the room left to write are checked before copying,
            // so a cut-off or oversized stream ends in failure. Bytes already written to buffer
            // stay there and *bufferSize is untouched.
            if (in + n > compressedSize || out + n > maxBufferSize) return DT_FAILURE | DT_INVALID_PARAM;
            std::memcpy(buffer + out, compressed + in, static_cast<size_t>(n));
            in += n;
            out += n;
        } else {
            int n = control - 128 + kMinRun;
            if (in >= compressedSize || out + n > maxBufferSize) return DT_FAILURE | DT_INVALID_PARAM;
            std::memset(buffer + out, compressed[in++], static_cast<size_t>(n));
            out += n;
        }
    }
    *bufferSize = out;
    return DT_SUCCESS;
}

// ---------------------------------------------------------------------------------------------
// Scratch allocator
// ---------------------------------------------------------------------------------------------
namespace {
constexpr size_t kAlignment = 16;
constexpr size_t kFirstBlock = 256 * 1024;
// Rounds up by masking, which needs kAlignment to be a power of two: 1 gives 16, 16 stays 16, 17
// gives 32.
size_t Aligned(size_t size) {
    return (size + kAlignment - 1) & ~(kAlignment - 1);
}
}  // namespace

LinearTileAllocator::LinearTileAllocator() : block_(new unsigned char[kFirstBlock]), capacity_(kFirstBlock) {}

LinearTileAllocator::~LinearTileAllocator() {
    for (void* p : spills_) std::free(p);
}

void LinearTileAllocator::reset() {
    ++resets;
    for (void* p : spills_) std::free(p);
    spills_.clear();
    if (spilled_ > 0) {
        // Reads used_ and spilled_ before they are zeroed below. With 200 KiB used and 100 KiB
        // spilled, the new block is 450 KiB, half as much again as was asked for.
        capacity_ = Aligned((used_ + spilled_) * 3 / 2);
        block_.reset(new unsigned char[capacity_]);
    }
    used_ = 0;
    spilled_ = 0;
}

void* LinearTileAllocator::alloc(size_t size) {
    // A request for 0 bytes still takes 16, so it gets an address of its own.
    size = Aligned(std::max<size_t>(size, 1));
    if (used_ + size <= capacity_) {
        void* p = block_.get() + used_;
        used_ += size;
        return p;
    }
    // Counted before malloc, so even a failed spill makes the next reset grow the block. used_
    // does not move, and a later, smaller request can still fit in the block.
    spilled_ += size;
    void* p = std::malloc(size);
    if (p) spills_.push_back(p);
    return p;
}

// Memory comes back all at once at the next reset.
void LinearTileAllocator::free(void*) {}

// ---------------------------------------------------------------------------------------------
// Polygon flags
// ---------------------------------------------------------------------------------------------
void WalkableFlagProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                  unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i)
        polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? flag : 0;
}

}  // namespace engine
