// Settings of the platform services on this desktop build: the program fills them from its
// command line (--offline, --ads=fill|nofill|offline); tests set them directly.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// What the ad network answers to loads: filled (subject to the fill rate), never filled, or a
// network error as if offline.
enum class AdsOutcome { Fill = 0, NoFill = 1, Offline = 2 };

struct ServicesConfig {
    bool offline = false;  // every network service fails
    AdsOutcome adsOutcome = AdsOutcome::Fill;
    bool signInAllowed = true;  // false: the player cancels the sign-in prompt
    int latencyFrames = 3;      // frames before a service answers

    // Game service account.
    std::string userId = "desktop-player";
    std::string userName = "Player";

    // Ads: a load takes a random time in [min, max] real seconds and fills with this chance.
    float adFillRate = 1.0f;
    float adLoadSecondsMin = 0.2f;
    float adLoadSecondsMax = 1.0f;
    float adCloseAfterSeconds = 5.0f;  // the close button appears after this long
    float rewardedAdSeconds = 15.0f;   // a rewarded ad earns only when watched this long
    double appOpenAdLifetimeSeconds = 4.0 * 3600.0;
    // No app-open ad before the first scene change (no ad at launch in a children's app).
    bool noAppOpenAdAtLaunch = true;
    float screenDensity = 1.0f;  // pixels per density-independent pixel (banner height)

    // Consent: whether this player's region needs a consent form.
    bool consentRequired = false;
};

// Reads "fill", "nofill" or "offline"; false (and `outcome` unchanged) for anything else.
bool ParseAdsOutcome(std::string_view text, AdsOutcome& outcome);
const char* AdsOutcomeName(AdsOutcome outcome);

}  // namespace engine
