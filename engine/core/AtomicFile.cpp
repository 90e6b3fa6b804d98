// The write-beside, sync and rename of AtomicFile, with each failure's reason.
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Quotes the path by hand for messages; the stream output of a path would also escape characters
// inside it.
std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// A name beside `file` that nothing uses, created empty; -1 (errno set) when none can be made.
int CreateBeside(const std::filesystem::path& file, std::filesystem::path& made) {
    // Shared by all threads, so two writes in one process never try the same number at once; the
    // process id keeps other processes apart.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = file;
        made += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL makes the open fail when the name exists, so a file left by someone else is never
        // overwritten.
        int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; other errors, such as a missing folder, go
        // straight back with errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal that interrupts the call before any byte is written is no failure, so the same
        // range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so one is given here for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        // A write may take only part of the range; the next round goes on from there.
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& requested, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code ec;
    std::filesystem::path file = requested;
    if (std::filesystem::is_symlink(requested, ec)) {
        // Renaming over a link would replace the link itself, so its target becomes the file to
        // replace. A link whose target is missing fails here.
        file = std::filesystem::canonical(requested, ec);
        if (ec) return fail("cannot follow the link " + Quoted(requested) + ": " + ec.message());
    }
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail(Quoted(requested) + " is not a regular file, so it is not replaced");

    std::filesystem::path temporary;
    int fd = CreateBeside(file, temporary);
    if (fd < 0) return fail("cannot write " + Quoted(requested) + ": " + std::strerror(errno));
    // The bytes must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because the close and the removal below may change errno.
    int writeErrno = errno;
    // A close can report a late write error; it counts only if nothing failed earlier, so the
    // first reason is kept.
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        std::filesystem::remove(temporary, ec);
        return fail("cannot write " + Quoted(requested) + ": " + std::strerror(writeErrno));
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        int renameErrno = errno;
        std::filesystem::remove(temporary, ec);
        return fail("cannot replace " + Quoted(requested) + ": " + std::strerror(renameErrno));
    }
    // The new name lasts only once the folder is synced too.
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine
