// Names of the ads outcome switch.
#include "engine/services/ServicesConfig.h"

namespace engine {

// Matching is exact and case-sensitive, so "Fill" is refused. AdsOutcomeName() returns the same
// three words, so a new outcome has to be added to both functions for its name to parse back.
bool ParseAdsOutcome(std::string_view text, AdsOutcome& outcome) {
    if (text == "fill")
        outcome = AdsOutcome::Fill;
    else if (text == "nofill")
        outcome = AdsOutcome::NoFill;
    else if (text == "offline")
        outcome = AdsOutcome::Offline;
    else
        return false;
    return true;
}

const char* AdsOutcomeName(AdsOutcome outcome) {
    switch (outcome) {
        case AdsOutcome::Fill:
            return "fill";
        case AdsOutcome::NoFill:
            return "nofill";
        case AdsOutcome::Offline:
            return "offline";
    }
    return "fill";
}

}  // namespace engine
