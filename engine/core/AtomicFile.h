// Replacing a file's bytes so that a reader sees the old or the new contents, never a part: the bytes
// go to a new file beside it, are synced to the disk, and take its name. Only a regular file (or a
// name not yet used) is replaced: a device, a folder or a link to one is refused, so a write never
// turns them into a plain file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // True once `bytes` are durably in `file`. False, with the reason in `error` ("cannot write
    // \"x\": No space left on device"), when anything failed; the file then keeps what it had.
    // A link to a regular file replaces the file it links to.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string* error);
};

}  // namespace engine
