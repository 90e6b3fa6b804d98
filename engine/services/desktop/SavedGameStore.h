// Saved games as files in one folder: each write goes to a temporary file that is flushed to disk
// and renamed over the old one, and the previous good version is kept beside it, so a torn or
// unreadable write falls back to the last known good data instead of losing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SavedGameStore {
public:
    explicit SavedGameStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

    enum class ReadResult { Found, Missing, Unreadable };
    // The newest readable version of `name`; `fellBack` says the newest one could not be read and
    // the last known good version was used. Leftover temporary files are removed.
    ReadResult Read(const std::string& name, std::vector<uint8_t>& data, bool& fellBack,
                    std::string& error) const;
    bool Write(const std::string& name, const std::vector<uint8_t>& data, std::string& error) const;

    std::filesystem::path MainFile(const std::string& name) const { return folder_ / (name + ".sav"); }
    std::filesystem::path TempFile(const std::string& name) const { return folder_ / (name + ".sav.tmp"); }
    std::filesystem::path GoodFile(const std::string& name) const { return folder_ / (name + ".sav.good"); }
    std::filesystem::path DamagedFile(const std::string& name) const {
        return folder_ / (name + ".sav.damaged");
    }
    const std::filesystem::path& folder() const { return folder_; }

    // The file form: a header line with the length and a checksum of the bytes, then the bytes.
    static std::string Encode(const std::vector<uint8_t>& data);
    static std::optional<std::vector<uint8_t>> Decode(const std::string& file);

private:
    std::filesystem::path folder_;
};

}  // namespace engine
