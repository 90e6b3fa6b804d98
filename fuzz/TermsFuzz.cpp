// A localization terms table: read or refused, and its terms looked up in every language it lists.
#include "engine/loc/Localization.h"
#include "support/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Localization::Clear();
    if (!engine::Localization::LoadTable(fuzz::Text(data, size), "fuzz.json")) return 0;
    for (const std::string& language : engine::Localization::GetAllLanguages()) {
        engine::Localization::SetCurrentLanguage(language);
        engine::Localization::GetTranslation("Ok");
    }
    return 0;
}
