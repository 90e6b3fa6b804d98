// Replacing files: the new bytes or the old ones, nothing left beside them, and nothing but a regular
// file is ever replaced (a device or a folder keeps what it is).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AtomicFile, ReplacesARegularFileAndLeavesNothingBeside) {
    test::TempDir dir("atomic");
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(dir / "save.json", "first", &error)) << error;
    ASSERT_TRUE(AtomicFile::Write(dir / "save.json", "second", &error)) << error;
    EXPECT_EQ(Read(dir / "save.json"), "second");
    // A link to a file replaces the file it points at; the link stays a link.
    fs::create_symlink(dir / "save.json", dir / "link.json");
    ASSERT_TRUE(AtomicFile::Write(dir / "link.json", "third", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(Read(dir / "save.json"), "third");
    // A write that fails midway (as on a full disk) keeps the old bytes and says why.
    {
        test::FileSizeLimit full(3);
        EXPECT_FALSE(AtomicFile::Write(dir / "save.json", "fourth", &error));
    }
    EXPECT_EQ(Read(dir / "save.json"), "third");
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.is_symlink() ? 0 : 1;
    EXPECT_EQ(files, 1) << "no temporary file is left beside";
}

TEST(AtomicFile, RefusesWhatIsNotARegularFileAndSaysWhy) {
    test::TempDir dir("atomic");
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/full", dir / "device-link");
    struct Case {
        fs::path target;
        const char* reason;
    };
    const Case cases[] = {
        {"/dev/full", "is not a regular file, so it is not replaced"},
        {dir / "device-link", "is not a regular file, so it is not replaced"},
        {dir / "folder", "is not a regular file, so it is not replaced"},
        {dir / "missing" / "save.json", "cannot write"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AtomicFile::Write(c.target, "bytes", &error)) << c.target;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
    }
    struct stat device {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode)) << "the device is still a device";
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

}  // namespace
