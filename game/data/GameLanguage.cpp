// The in-memory language and the installed localization hooks.
#include "game/data/GameLanguage.h"

namespace {

struct LanguageHooks {
    GameLanguage::Reader reader;
    GameLanguage::Writer writer;
    std::string memory = "English";  // the device language as a localization service would pick it
};

LanguageHooks& Hooks() {
    static LanguageHooks hooks;
    return hooks;
}

}  // namespace

std::string GameLanguage::Current() {
    return Hooks().reader ? Hooks().reader() : Hooks().memory;
}

void GameLanguage::SetCurrent(const std::string& language) {
    if (Hooks().writer)
        Hooks().writer(language);
    else
        Hooks().memory = language;
}

void GameLanguage::Use(Reader reader, Writer writer) {
    Hooks().reader = std::move(reader);
    Hooks().writer = std::move(writer);
}
