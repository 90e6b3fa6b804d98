// A file given to --import-save: a refused one leaves the progress byte for byte as it was; an
// accepted one exports to a file that imports to the same progress.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/data/SaveTransfer.h"
#include "game/data/UserManager.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made for each input and removed after it (libFuzzer may end the process without running exit handlers).
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("marvask-fuzz-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    fuzz::FuzzGame& game = fuzz::FuzzGame::Get();
    UserManager* user = game.MakeUser();
    user->LoadData();
    const std::string before = user->GetCloudData();
    const std::filesystem::path file = folder / "progress.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    std::string error;
    if (!ImportSave(file, error)) {
        fuzz::Expect(!error.empty(), "a refusal says why");
        fuzz::Expect(user->GetCloudData() == before, "a refused import leaves the progress as it was");
    } else {
        const std::string imported = user->GetCloudData();
        fuzz::Expect(ExportSave(folder / "exported.json", error), "the imported progress exports: " + error);
        fuzz::Expect(ImportSave(folder / "exported.json", error), "the export imports: " + error);
        fuzz::Expect(user->GetCloudData() == imported, "export and import keep the progress");
    }
    game.DropUser(user);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
