// marvask_soundgen: makes every clip of the game into a folder (content/sounds/ by default) and prints
// each clip's length, peak and RMS.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "OggWriter.h"
#include "SoundCatalog.h"
#include "engine/audio/WavWriter.h"

// Renders and writes the clips one at a time in catalogue order. A clip that fails to write is
// reported and counted while the rest still run, so the exit code is 0 when all went well, 1 after
// a failed write and 2 when no folder is given.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::printf("usage: marvask_soundgen OUTPUT_FOLDER [CLIP...]\n");
        return argc < 2 ? 2 : 0;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int failures = 0;
    for (const sound::ClipSpec& spec : sound::Catalog()) {
        // Names after the folder pick clips by exact match; without names the whole catalogue is
        // made.
        if (argc > 2) {
            bool wanted = false;
            for (int i = 2; i < argc; ++i) wanted |= spec.name == std::string(argv[i]);
            if (!wanted) continue;
        }
        sound::Buffer clip = sound::Render(spec);
        std::filesystem::path path = folder / (std::string(spec.name) + sound::Extension(spec.kind));
        std::string error;
        bool ok = spec.kind == sound::ClipKind::Music
                      ? sound::WriteOgg(path, clip, 0.3f, &error)
                      : engine::WavWriter::WriteFile(path, clip, 1, sound::kRate, &error);
        if (!ok) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        // Clips are mono, so samples divided by the rate give seconds: 88200 samples print as 2.00
        // s. A peak of 0.5 prints as -6.0 dBFS.
        std::printf("%-16s %6.2f s  peak %6.1f dBFS  RMS %6.1f dBFS\n", spec.name,
                    static_cast<double>(clip.size()) / sound::kRate, 20 * std::log10(sound::Peak(clip)),
                    20 * std::log10(sound::Rms(clip)));
    }
    return failures ? 1 : 0;
}
