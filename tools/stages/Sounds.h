// Sounds the stages make themselves: the crackle loop of a fire.
#pragma once

#include <filesystem>
#include <string>

namespace stages {

// A short crackle loop (1.6 s, mono, 22 050 Hz) from a fixed seed, so every run writes the same bytes.
bool WriteCrackleLoop(const std::filesystem::path& file, std::string& error);

}  // namespace stages
