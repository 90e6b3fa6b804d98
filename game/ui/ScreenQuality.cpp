// The screen's smoothing setting.
#include "game/ui/ScreenQuality.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"

namespace {
engine::RenderBackend* Backend() {
    engine::RenderSystem* renderer = engine::RenderSystem::Current();
    return renderer ? &renderer->backend() : nullptr;
}
}  // namespace

void ScreenQuality::ApplyStored() {
    int samples = engine::PlayerPrefs::GetInt(kPrefsKey, 0);
    if (samples <= 0) return;
    if (engine::RenderBackend* backend = Backend()) backend->SetScreenSamples(samples);
}

bool ScreenQuality::IsSmooth() {
    engine::RenderBackend* backend = Backend();
    return backend && backend->screenSamples() > 1;
}

void ScreenQuality::SetSmooth(bool smooth) {
    int samples = smooth ? kSmoothSamples : 1;
    engine::PlayerPrefs::SetInt(kPrefsKey, samples);
    if (engine::RenderBackend* backend = Backend()) backend->SetScreenSamples(samples);
}
