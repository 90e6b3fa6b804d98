// ScreenQuality: the screen's smoothing (multisampling) as the settings popup offers it. Until a
// grown-up picks it on or off the renderer chooses for the machine; the pick is kept on this device
// (it describes the device, so it is not part of the save that goes to the cloud).
#pragma once

class ScreenQuality {
public:
    ScreenQuality() = delete;

    static constexpr const char* kPrefsKey = "screenSamples";  // 0 or missing: the renderer chooses
    static constexpr int kSmoothSamples = 4;

    // Hands the stored pick to the renderer; runs once the renderer exists.
    static void ApplyStored();
    // Whether the screen is drawn smoothed now.
    static bool IsSmooth();
    // Smooths the screen or stops, from the next frame on, and keeps the pick.
    static void SetSmooth(bool smooth);
};
