// marvask_voicegen: speaks every term of content/voice/Voice.json in each of its languages with
// espeak-ng and writes content/voice/<Language>/<term>.ogg (mono, 22.05 kHz, low Vorbis quality),
// trimmed of silence and levelled to one peak. Files of terms no longer listed are removed. Prints
// each line's length, peak and RMS and the folder's total size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "OggWriter.h"
#include "SpeechRunner.h"
#include "VoiceCatalog.h"

namespace {

constexpr float kPeak = 0.5f;        // -6 dBFS: room for the music and effects mixed under it
constexpr float kQuality = 0.0f;     // Vorbis VBR quality: clear speech in a few kilobytes
constexpr float kSilence = 0.008f;   // below this a sample counts as silence when trimming
constexpr double kMargin = 0.04;     // seconds kept before the first and after the last sound

// Trims leading and trailing silence (keeping a short margin), levels the peak and fades the ends.
void Shape(voice::Speech& speech) {
    std::vector<float>& s = speech.samples;
    auto loud = [](float v) { return std::fabs(v) > kSilence; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return;
    auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    const long margin = static_cast<long>(kMargin * speech.rate);
    long begin = std::max(0L, static_cast<long>(first - s.begin()) - margin);
    long end = std::min(static_cast<long>(s.size()), static_cast<long>(last - s.begin()) + margin);
    s = std::vector<float>(s.begin() + begin, s.begin() + end);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (float& v : s) v *= kPeak / peak;
    const size_t fade = std::min(s.size() / 2, static_cast<size_t>(speech.rate / 200));
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content = "content";
    voice::SpeechSettings settings;
    std::set<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--espeak" && i + 1 < argc) {
            settings.program = argv[++i];
        } else if (arg == "--help") {
            std::printf("usage: marvask_voicegen [--content DIR] [--espeak PROGRAM] [TERM...]\n");
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "marvask_voicegen: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            only.insert(arg);
        }
    }
    voice::VoiceCatalog catalog;
    std::string error;
    if (!voice::ReadCatalog(content, catalog, &error)) {
        std::fprintf(stderr, "marvask_voicegen: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("marvask_voicegen_" + std::to_string(::getpid()) + ".wav");
    uintmax_t total = 0;
    for (const voice::VoiceLanguage& language : catalog.languages) {
        const std::filesystem::path folder = content / "voice" / language.name;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::set<std::string> wanted;
        for (const std::string& term : catalog.terms) {
            wanted.insert(term + ".ogg");
            if (!only.empty() && !only.count(term)) continue;
            auto text = catalog.texts.find(term);
            if (text == catalog.texts.end() || !text->second.count(language.name)) {
                std::fprintf(stderr, "marvask_voicegen: the term \"%s\" has no %s text\n", term.c_str(),
                             language.name.c_str());
                ++failures;
                continue;
            }
            voice::Speech speech;
            const std::string spoken = voice::SpokenText(text->second.at(language.name));
            if (!voice::Speak(settings, language.voice, spoken, scratch, speech, &error)) {
                std::fprintf(stderr, "marvask_voicegen: %s: %s\n", term.c_str(), error.c_str());
                ++failures;
                continue;
            }
            Shape(speech);
            const std::filesystem::path file = folder / (term + ".ogg");
            if (!sound::WriteOgg(file, speech.samples, kQuality, &error, speech.rate)) {
                std::fprintf(stderr, "marvask_voicegen: %s\n", error.c_str());
                ++failures;
                continue;
            }
            std::printf("%-8s %-22s %5.2f s  RMS %6.1f dBFS  %6ju bytes\n", language.name.c_str(), term.c_str(),
                        static_cast<double>(speech.samples.size()) / speech.rate, 20 * std::log10(Rms(speech.samples)),
                        std::filesystem::file_size(file));
        }
        // Lines of terms that are no longer spoken go.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".ogg") continue;
            if (!wanted.count(entry.path().filename().string())) {
                std::filesystem::remove(entry.path(), ec);
                continue;
            }
            total += entry.file_size();
        }
    }
    std::printf("voice files: %ju bytes in all\n", total);
    return failures ? 1 : 0;
}
