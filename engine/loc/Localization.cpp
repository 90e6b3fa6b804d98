/*
 * Keeps translated texts by term and language in one shared state and answers lookups from it.
 * LoadTable merges JSON tables into that state and picks a starting language if none is set;
 * LoadFile reads a file and hands its text on. Format builds on GetTranslation, which asks
 * TryGetTranslation first for the current language and then for the fallback. SetCurrentLanguage
 * stores the new language before it raises the event, so listeners already read the new texts.
 */
#include "engine/core/Json.h"
#include "engine/loc/Localization.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

Localization::State& Localization::state() {
    static State s;
    return s;
}

bool Localization::LoadTable(std::string_view text, std::string_view tableName) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested before
    // anything else.
    Json j = Json::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) {
        Debug::LogError(std::string(tableName) + ": " + why);
        return false;
    };
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object() || !j.contains("terms") || !j["terms"].is_object())
        return fail("a terms table is {\"languages\": [...], \"terms\": {term: {language: text}}}");
    State& s = state();
    if (j.contains("languages")) {
        if (!j["languages"].is_array()) return fail("\"languages\" must be a list of names");
        for (const Json& l : j["languages"]) {
            if (!l.is_string()) return fail("\"languages\" must be a list of names");
            std::string name = l.get<std::string>();
            // Names keep the order in which they were first listed, and the front one can become
            // the starting language below.
            if (std::find(s.languages.begin(), s.languages.end(), name) == s.languages.end()) s.languages.push_back(name);
        }
    }
    for (const auto& [term, texts] : j["terms"].items()) {
        if (!texts.is_object()) return fail("term \"" + term + "\" must map languages to texts");
        for (const auto& [language, value] : texts.items()) {
            if (!value.is_string()) return fail("term \"" + term + "\", " + language + ": text expected");
            s.terms[term][language] = value.get<std::string>();
        }
    }
    // Runs only while no language is set, so later tables keep the player's choice. If the device
    // reports English but the tables list only Korean and French, the first of those is taken.
    if (s.current.empty() && !s.languages.empty()) {
        std::string device = DeviceLanguage();
        s.current = std::find(s.languages.begin(), s.languages.end(), device) != s.languages.end() ? device
                                                                                                     : s.languages.front();
    }
    return true;
}

bool Localization::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Debug::LogError(path + ": localization table not found");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadTable(ss.str(), path);
}

void Localization::Clear() { state() = State{}; }

std::vector<std::string> Localization::GetAllLanguages() { return state().languages; }

std::string Localization::CurrentLanguage() { return state().current; }

bool Localization::SetCurrentLanguage(std::string_view language) {
    State& s = state();
    if (std::find(s.languages.begin(), s.languages.end(), language) == s.languages.end()) return false;
    // Choosing the language already in use succeeds without raising the event.
    if (s.current == language) return true;
    s.current = std::string(language);
    OnLocalizeEvent.Invoke();
    return true;
}

std::string Localization::DeviceLanguage() {
    // The first variable that is set and not empty decides, in POSIX order of precedence: with
    // LC_ALL empty, LC_MESSAGES unset and LANG=ko_KR.UTF-8, the result is Korean.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return std::string_view(v).substr(0, 2) == "ko" ? "Korean" : kFallbackLanguage;
    }
    return kFallbackLanguage;
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term, std::string_view language) {
    const State& s = state();
    auto t = s.terms.find(term);
    if (t == s.terms.end()) return std::nullopt;
    auto l = t->second.find(std::string(language));
    // An empty text counts as missing, so GetTranslation goes on to the fallback.
    if (l == t->second.end() || l->second.empty()) return std::nullopt;
    return l->second;
}

std::string Localization::FindTerm(std::string_view text) {
    const State& s = state();
    if (text.empty()) return {};
    for (const auto& [term, byLanguage] : s.terms) {
        auto l = byLanguage.find(s.current);
        if (l != byLanguage.end() && l->second == text) return term;
    }
    return {};
}

std::string Localization::GetTranslation(std::string_view term) {
    State& s = state();
    if (auto text = TryGetTranslation(term, s.current)) return *text;
    std::string key = std::string(term) + "|" + s.current;
    // insert reports true only for a new key, which limits the log to one message per term and
    // language until Clear.
    if (s.reportedMissing.insert(key).second)
        Debug::Log("Localization: term \"" + std::string(term) + "\" has no " + s.current + " text");
    if (auto text = TryGetTranslation(term, kFallbackLanguage)) return *text;
    return std::string(term);
}

std::string Localization::Format(std::string_view term, const std::vector<std::string>& args) {
    std::string text = GetTranslation(term);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text, so an argument that itself contains "{0}"
        // cannot make this loop run forever. Marks without a matching argument stay in the text.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

}  // namespace engine
