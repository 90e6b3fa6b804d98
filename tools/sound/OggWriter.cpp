// Ogg Vorbis encoding through libvorbisenc, with a fixed stream serial so the output repeats exactly.
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace sound {

// Samples pass through three stages: the encoder cuts them into blocks, the bitrate manager turns
// blocks into packets, and the Ogg stream gathers packets into pages that go to the file. Headers
// come first, then audio in chunks, then an end mark that releases what the encoder still holds. A
// failed write does not stop the run; it is remembered and reported after the cleanup.
bool WriteOgg(const std::filesystem::path& path, const Buffer& samples, float quality, std::string* error,
              int rate) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) {
        if (error) *error = path.string() + ": cannot create the file";
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        // Only the file and `info` exist at this point, so nothing else needs releasing.
        std::fclose(file);
        vorbis_info_clear(&info);
        if (error) *error = "the Vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "marvask_soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4d617276);
    bool ok = true;
    // Header and body lie in separate memory. A short write clears `ok`, and `&=` keeps it
    // cleared.
    auto writePage = [&](const ogg_page& page) {
        ok &= std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
              static_cast<size_t>(page.header_len);
        ok &= std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
              static_cast<size_t>(page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing sends the headers out although their page is not full, because Vorbis audio has to
    // begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is requested here, as the bitrate manager hands them out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) writePage(page);
            }
        }
    };
    const size_t chunk = 4096;
    // 10000 samples go in as 4096, 4096 and 1808.
    for (size_t at = 0; at < samples.size(); at += chunk) {
        size_t n = std::min(chunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i];
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of the stream; without it the last samples would stay in the
    // encoder.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    // `info` is cleared last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing writes out buffered data, so a full disk may show only here.
    ok &= std::fclose(file) == 0;
    if (!ok && error) *error = path.string() + ": the file could not be written completely";
    return ok;
}

}  // namespace sound
