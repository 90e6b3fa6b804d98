// The localization service's current language as the saved options see it. The localization module
// installs its reader and writer with Use(); until then the language is kept in memory.
#pragma once

#include <functional>
#include <string>

class GameLanguage {
public:
    using Reader = std::function<std::string()>;
    using Writer = std::function<void(const std::string&)>;

    static std::string Current();
    static void SetCurrent(const std::string& language);
    // Empty functions go back to the in-memory language.
    static void Use(Reader reader, Writer writer);
};
