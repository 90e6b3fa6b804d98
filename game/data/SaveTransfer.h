// Moving a player's progress to another computer as one file holding the cloud record text
// {"s":…,"sl":…}. Both work on the installed preference store, through UserManager::Instance when
// there is one (otherwise through a manager made for the call). Need a running engine.
#pragma once

#include <filesystem>
#include <string>

// Writes the whole progress to `file` (replaced as a whole); false with the reason.
bool ExportSave(const std::filesystem::path& file, std::string& error);
// Reads `file`, checks it with the rules of UserManager::SetCloudData and replaces the progress;
// false with the reason, leaving the progress and the store as they were.
bool ImportSave(const std::filesystem::path& file, std::string& error);
