// Localization: the languages, the current one, and translation of terms from content/loc tables.
// A term missing from the current language falls back to English, then to the term itself (logged
// once per term and language).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Fields.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    static constexpr const char* kFallbackLanguage = "English";

    // Reads a terms table: {"languages": ["Korean", "English"], "terms": {"Ok": {"English": "OK", ...}}}.
    // Tables add up; a later table's text replaces an earlier one for the same term and language.
    // Returns false (with a message naming the table) when the table has the wrong shape.
    static bool LoadTable(std::string_view text, std::string_view tableName);
    static bool LoadFile(const std::string& path);
    static void Clear();

    static std::vector<std::string> GetAllLanguages();
    static std::string CurrentLanguage();
    // Unknown names are refused (false) and the language stays as it was.
    static bool SetCurrentLanguage(std::string_view language);
    // The device's language ("Korean" for a ko locale, else English) as the environment reports it.
    static std::string DeviceLanguage();

    static std::string GetTranslation(std::string_view term);
    // The translation with {0}, {1} ... replaced by the arguments ("Reward in {0} s").
    static std::string Format(std::string_view term, const std::vector<std::string>& args);
    static std::optional<std::string> TryGetTranslation(std::string_view term, std::string_view language);
    // The first term (in name order) whose text in the current language is exactly `text`; empty
    // when none is (a label filled from a term's translation can be read back to its term).
    static std::string FindTerm(std::string_view text);

    // Raised after the current language changed; labels translate themselves again.
    static inline Event<void()> OnLocalizeEvent;

private:
    struct State {
        std::vector<std::string> languages;
        std::map<std::string, std::map<std::string, std::string>, std::less<>> terms;  // term -> language -> text
        std::string current;
        std::set<std::string> reportedMissing;
    };
    static State& state();
};

}  // namespace engine
