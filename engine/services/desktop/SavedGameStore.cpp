// Saved-game files with atomic replace (temporary file, fsync, rename) and a last known good copy.
#include "engine/services/desktop/SavedGameStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Stores each saved game as a short text header followed by the raw bytes, and treats a file as
// usable only if Decode accepts it. Write completes and flushes a temporary file before it touches
// anything else, then turns the current main file into the good copy, or sets it aside as damaged,
// and last renames the temporary file into place. Read works the other way: it drops a leftover
// temporary file, tries the main file, then the good copy. That order keeps the old version in
// place until the new one is fully on disk.
constexpr const char* kMagic = "MVSAVE1";

// Unsigned overflow in the multiplication wraps, which the hash relies on. Empty input returns the
// starting value. Files already written carry this sum, so changing either constant would make
// Decode reject them.
uint64_t Checksum(const uint8_t* bytes, size_t size) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    return h;
}

// An empty file gives an empty string rather than nullopt; Decode then rejects it because it has
// no header line.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(s).str();
}

bool WriteAndSync(const std::filesystem::path& path, const std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        // write may accept only part of the text, so the loop goes on from the bytes already
        // taken.
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise a call that makes no progress would loop forever.
        if (n <= 0) {
            error = "cannot write " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    // The bytes must be on disk before the caller renames the file; otherwise a power loss could
    // leave the new name pointing at incomplete contents.
    if (::fsync(fd) != 0) {
        error = "cannot flush " + path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Makes a rename inside the folder durable.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: Write has already replaced the file by now, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsGood(const std::filesystem::path& path) {
    auto text = ReadFile(path);
    return text && SavedGameStore::Decode(*text);
}

}  // namespace

std::string SavedGameStore::Encode(const std::vector<uint8_t>& data) {
    std::ostringstream s;
    // The size goes out before std::hex and is therefore decimal: 16 bytes give "MVSAVE1 16 " and
    // then the sum in hex. Decode reads the fields with the same switch.
    s << kMagic << ' ' << data.size() << ' ' << std::hex << Checksum(data.data(), data.size()) << '\n';
    std::string out = std::move(s).str();
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    return out;
}

std::optional<std::vector<uint8_t>> SavedGameStore::Decode(const std::string& file) {
    size_t eol = file.find('\n');
    // The longest valid header is 7 + 1 + 20 + 1 + 16 = 45 characters, so a first newline beyond
    // 64 means this is no saved game. Newlines inside the data don't matter, as the header's comes
    // first.
    if (eol == std::string::npos || eol > 64) return std::nullopt;
    std::istringstream header(file.substr(0, eol));
    std::string magic;
    size_t size = 0;
    uint64_t sum = 0;
    if (!(header >> magic >> size >> std::hex >> sum) || magic != kMagic) return std::nullopt;
    // The length must match exactly, so both cut-off and extended files fail: with the newline at
    // index 24 and a size of 5, the file must have 30 bytes.
    if (file.size() - eol - 1 != size) return std::nullopt;
    std::vector<uint8_t> data(file.begin() + static_cast<std::ptrdiff_t>(eol + 1), file.end());
    if (Checksum(data.data(), data.size()) != sum) return std::nullopt;
    return data;
}

SavedGameStore::ReadResult SavedGameStore::Read(const std::string& name, std::vector<uint8_t>& data,
                                                bool& fellBack, std::string& error) const {
    fellBack = false;
    std::error_code ec;
    // A temporary file is a write that never finished: the version it was replacing stands.
    if (std::filesystem::exists(TempFile(name), ec)) {
        std::filesystem::remove(TempFile(name), ec);
        Debug::Log("saved game " + name + ": dropped an unfinished write");
    }
    // Remembered so that the end can tell a game that was never saved from one whose main file is
    // damaged.
    bool mainExists = std::filesystem::exists(MainFile(name), ec);
    if (mainExists) {
        if (auto text = ReadFile(MainFile(name))) {
            if (auto decoded = Decode(*text)) {
                data = std::move(*decoded);
                return ReadResult::Found;
            }
        }
    }
    // Reached when the main file is absent as well as when it fails to decode; `fellBack` is set
    // in both cases.
    if (std::filesystem::exists(GoodFile(name), ec)) {
        if (auto text = ReadFile(GoodFile(name))) {
            if (auto decoded = Decode(*text)) {
                data = std::move(*decoded);
                fellBack = true;
                Debug::Log("saved game " + name +
                           ": the newest version cannot be read, using the last known good one");
                return ReadResult::Found;
            }
        }
    }
    if (!mainExists) return ReadResult::Missing;
    error = "saved game " + name + ": " + MainFile(name).string() +
            " cannot be read (damaged), and no good copy exists";
    return ReadResult::Unreadable;
}

bool SavedGameStore::Write(const std::string& name, const std::vector<uint8_t>& data,
                           std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create " + folder_.string() + ": " + ec.message();
        return false;
    }
    const auto temp = TempFile(name), main = MainFile(name), good = GoodFile(name);
    // A failure up to here leaves the main file and the good copy as they were.
    if (!WriteAndSync(temp, Encode(data), error)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The version being replaced becomes the last known good one, if it is readable; a damaged one
    // never replaces an older good copy.
    if (IsGood(main)) {
        // A hard link cannot be created over an existing name, so the old good copy goes first;
        // the main file still holds a readable version meanwhile.
        std::filesystem::remove(good, ec);
        // Both names now share one file. The rename below only repoints the main name, so the good
        // copy keeps the old bytes.
        std::filesystem::create_hard_link(main, good, ec);
        if (ec) std::filesystem::copy_file(main, good, std::filesystem::copy_options::overwrite_existing, ec);
    } else if (std::filesystem::exists(main, ec)) {
        // Keep the damaged bytes for inspection rather than dropping them.
        std::filesystem::rename(main, DamagedFile(name), ec);
        if (!ec)
            Debug::Log("saved game " + name + ": kept the damaged version as " + DamagedFile(name).string());
    }
    std::filesystem::rename(temp, main, ec);
    if (ec) {
        error = "cannot replace " + main.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    SyncFolder(folder_);
    return true;
}

}  // namespace engine
