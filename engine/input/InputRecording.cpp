// Input recordings: reading them with every number checked, writing them as the run goes, replaying them.
#include "engine/input/InputRecording.h"

#include "engine/core/Debug.h"
#include "engine/core/ParseNumber.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <type_traits>

namespace engine {

namespace {
constexpr const char* kMagic = "marvask-input 1";

// Indexed by InputEvent::Type, cast both ways, so the order must follow the enum: a name out of
// place would give events the wrong label in the file.
const std::array<const char*, 11> kTypeNames = {"MouseDown", "MouseUp",  "MouseMove", "Scroll", "TouchDown", "TouchMove",
                                                "TouchUp",   "TouchCancel", "KeyDown", "KeyUp",  "Text"};

std::optional<InputEvent::Type> TypeFromName(const std::string& name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == kTypeNames[i]) return static_cast<InputEvent::Type>(i);
    return std::nullopt;
}

bool IsKey(InputEvent::Type t) { return t == InputEvent::Type::KeyDown || t == InputEvent::Type::KeyUp; }

// Text events carry free text; it is stored with its bytes escaped as %XX.
std::string Escape(const std::string& text) {
    // Escaping the space as well keeps the text one word, which is how Parse reads it: "a b%"
    // becomes "a%20b%25". Bytes from 127 up are escaped singly, so UTF-8 survives.
    std::string out;
    for (unsigned char ch : text) {
        if (ch > 32 && ch < 127 && ch != '%') {
            out += static_cast<char>(ch);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof(buf), "%%%02X", ch);
            out += buf;
        }
    }
    return out;
}

std::optional<std::string> Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A % needs two characters after it: "%41" passes (2 < 3) and gives A, "%4" is refused (2
        // >= 2).
        if (i + 2 >= text.size()) return std::nullopt;
        int value = 0;
        if (std::sscanf(text.c_str() + i + 1, "%2x", &value) != 1) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// The next word of a recording line as a number of type T, within T's range (and finite).
template <class T>
bool ReadNumber(std::istringstream& words, T& value) {
    std::string word;
    if (!(words >> word)) return false;
    std::optional<T> number;
    if constexpr (std::is_floating_point_v<T>) number = ParseFiniteNumber<T>(word);
    else number = ParseWholeNumber<T>(word);
    if (!number) return false;
    value = *number;
    return true;
}
}  // namespace

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file, std::string* error) {
    std::error_code sizeError;
    auto size = std::filesystem::file_size(file, sizeError);
    if (!sizeError && size > kMaxFileBytes) {
        if (error)
            *error = file.string() + ":0: " + std::to_string(size) + " bytes, more than the " +
                     std::to_string(kMaxFileBytes) + " a recording may have";
        return std::nullopt;
    }
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file.string() + ":0: cannot be read";
        return std::nullopt;
    }
    return Parse(in, file.string(), error);
}

// Reads line by line and stops at the first error, reported as name:line: reason when error is
// given. Header words are recognised at any place after the first line, and a repeated one
// overwrites the earlier value; any other first word has to be the frame number of an event.
std::optional<InputRecording> InputRecording::Parse(std::istream& in, const std::string& name, std::string* error) {
    auto fail = [&](int line, const std::string& why) -> std::optional<InputRecording> {
        if (error) *error = name + ":" + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    std::string line;
    int number = 0;
    if (!std::getline(in, line) || line != kMagic) return fail(1, "not an input recording");
    ++number;
    InputRecording r;
    int endLine = 0, lastFrameLine = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::istringstream ss(line);
        std::string head;
        ss >> head;
        if (head == "version") {
            ss >> r.version;
        } else if (head == "seed") {
            if (!ReadNumber(ss, r.seed)) return fail(number, "seed must be a whole number");
        } else if (head == "frame-time") {
            // The lower bound also keeps the frame limit computed at the end from dividing by
            // zero.
            if (!ReadNumber(ss, r.frameTime) || !(r.frameTime >= 0.0001f && r.frameTime <= 1))
                return fail(number, "bad frame time (0.0001 to 1 seconds)");
        } else if (head == "content") {
            ss >> r.content;
        } else if (head == "end") {
            if (!ReadNumber(ss, r.endFrame) || r.endFrame < 0) return fail(number, "end needs a frame number");
            endLine = number;
        } else {
            // An event line such as "12 MouseDown 100 200 0" is frame, type, then x, y and id; key
            // events carry a key name there and text events one escaped word.
            Entry e;
            std::istringstream frameWord(head);
            if (!ReadNumber(frameWord, e.frame) || e.frame < 0)
                return fail(number, "expected a frame number, got '" + head + "'");
            std::string type;
            ss >> type;
            auto t = TypeFromName(type);
            if (!t) return fail(number, "unknown event '" + type + "'");
            e.event.type = *t;
            if (IsKey(*t)) {
                std::string key;
                ss >> key;
                auto k = KeyFromName(key);
                if (!k) return fail(number, "unknown key '" + key + "'");
                e.event.key = *k;
            } else if (*t == InputEvent::Type::Text) {
                std::string text;
                ss >> text;
                auto decoded = Unescape(text);
                if (!decoded) return fail(number, "bad text");
                e.event.text = *decoded;
            } else if (!ReadNumber(ss, e.event.position.x) || !ReadNumber(ss, e.event.position.y) ||
                       !ReadNumber(ss, e.event.id)) {
                return fail(number, "expected X Y ID");
            }
            // Equal frames are fine and keep their file order: 5, 5, 7 passes, 7, 5 does not.
            // InputReplay::Advance needs this, since it stops at the first entry that lies ahead.
            if (!r.entries.empty() && e.frame < r.entries.back().frame) return fail(number, "frames go backwards");
            lastFrameLine = number;
            r.entries.push_back(std::move(e));
        }
    }
    // Frames come in order, so the last event and the end line hold the largest ones.
    const auto limit = static_cast<int64_t>(kMaxScriptedSeconds / r.frameTime);
    // These checks wait for the end of the file because a frame-time line may come after events.
    // For scale, 100 seconds at 0.02 s would be 5000 frames.
    auto tooLate = [&](int line, int64_t frame) {
        return fail(line, "frame " + std::to_string(frame) + " is more than a day of play (" + std::to_string(limit) +
                              " frames of " + std::to_string(r.frameTime) + " s)");
    };
    if (!r.entries.empty() && r.entries.back().frame > limit) return tooLate(lastFrameLine, r.entries.back().frame);
    if (r.endFrame > limit) return tooLate(endLine, r.endFrame);
    return r;
}

// Hashes each regular file's path relative to the folder, then its bytes, so renames and edits
// count as changes while moving the whole folder does not.
std::string ContentFingerprint(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified; unsorted, the same content could give different hashes.
    std::sort(files.begin(), files.end());
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](const char* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            // Without the unsigned cast a byte above 127 could be sign-extended and flip the upper
            // bits as well.
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 1099511628211ull;
        }
    };
    std::vector<char> buffer(1 << 16);
    for (const auto& f : files) {
        std::string name = std::filesystem::relative(f, contentDir, ec).generic_string();
        mix(name.data(), name.size());
        std::ifstream in(f, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // gcount matters on the last round, when read comes up short: 70000 bytes are mixed as
            // 65536 and then 4464.
            mix(buffer.data(), static_cast<size_t>(in.gcount()));
        }
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// On failure the object still exists but installs no callback, so nothing is recorded and error,
// when given, holds the reason.
InputRecorder::InputRecorder(InputSystem& input, const std::filesystem::path& file, const InputRecording& header,
                             std::string* error)
    : input_(input), file_(file), out_(file, std::ios::trunc) {
    if (!out_) {
        if (error) *error = file.string() + ": cannot be written: " + std::strerror(errno);
        return;
    }
    out_ << std::setprecision(9);  // positions and the frame time read back exactly
    out_ << kMagic << "\nversion " << header.version << "\nseed " << header.seed << "\nframe-time " << header.frameTime
         << "\ncontent " << header.content << "\n";
    // Flushed now so that a file that cannot take data shows up here and not at the first event.
    out_.flush();
    if (!out_) {
        if (error) *error = file.string() + ": cannot be written: " + std::strerror(errno);
        return;
    }
    // The callback holds this, so the recorder must stay in place and alive while it is set; the
    // destructor clears it, and input must outlive the recorder.
    input_.onApplied = [this](int64_t frame, const InputEvent& e) {
        out_ << frame << ' ' << kTypeNames[static_cast<size_t>(e.type)];
        if (IsKey(e.type)) out_ << ' ' << KeyName(e.key);
        else if (e.type == InputEvent::Type::Text) out_ << ' ' << Escape(e.text);
        else out_ << ' ' << e.position.x << ' ' << e.position.y << ' ' << e.id;
        out_ << '\n';
        out_.flush();  // a crash keeps everything up to it: that is what a bug report needs
        if (!out_) WriteFailed();
    };
}

// The game goes on without the recording; said once.
void InputRecorder::WriteFailed() {
    if (reportedFailure_) return;
    reportedFailure_ = true;
    Debug::LogError("recording: " + file_.string() + " cannot be written any more (" + std::strerror(errno) +
                    "); the run goes on without it");
}

InputRecorder::~InputRecorder() {
    input_.onApplied = nullptr;
    // Lets a replay run on through the quiet frames after the last event.
    if (out_) out_ << "end " << input_.frame() << '\n';
}

InputReplay::InputReplay(InputSystem& input, InputRecording recording)
    : input_(input), recording_(std::move(recording)) {}

bool InputReplay::finished() const {
    // Both are needed: with the last event at frame 40 and the end at 100, the replay lasts until
    // frame 100.
    return next_ >= recording_.entries.size() && input_.frame() >= recording_.endFrame;
}

// Call before the frame begins, as events go in one frame ahead. With frame() at 11 and entries at
// 12, 12 and 15, two are pushed and next_ rests on the third.
void InputReplay::Advance() {
    // The frame about to begin is frame() + 1.
    int64_t frame = input_.frame() + 1;
    while (next_ < recording_.entries.size() && recording_.entries[next_].frame <= frame)
        input_.Push(recording_.entries[next_++].event);
}

}  // namespace engine
