// The full-screen ad as it is shown in the game window: a clearly marked card with a countdown and a
// close button that appears after a few seconds. This class is the screen's state; the UI draws it
// from View() and forwards a press of its close button to PressClose().
#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/services/AdNetwork.h"

namespace engine {

// What to draw this frame. Rects are in normalized screen units: (0,0) top-left, (1,1) bottom-right.
struct AdScreenView {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string title;    // "Advertisement", or "Test ad" for the network's test units
    std::string caption;  // a line under the title, e.g. "Reward in 12 s"
    float secondsShown = 0;
    float secondsLeft = 0;  // of the countdown
    int countdown = 0;      // whole seconds left, rounded up (0 once it ran out)
    bool closeVisible = false;
    bool rewarded = false;
    bool rewardEarned = false;
    float pulse = 0;  // 0..1, once per second: the card's animation phase
    Rect card;
    Rect closeButton;  // hit area of the close button (valid when closeVisible)
};

class AdScreen {
public:
    struct Timing {
        float closeAfterSeconds = 5;  // the close button appears after this long
        float rewardedSeconds = 15;   // rewarded ads: the countdown to the reward
    };

    AdScreen(AdFormat format, std::string unitId, bool testUnit, double shownAt, Timing timing);

    // Advances to real time `now`. Returns true once, on the frame the rewarded countdown ends.
    bool Update(double now);
    // The child pressed the close button: false (and nothing happens) while it is not visible.
    bool PressClose();
    bool isClosed() const { return closed_; }
    bool rewardEarned() const { return rewardEarned_; }
    AdFormat format() const { return format_; }
    AdScreenView View() const;

private:
    float countdownLength() const;

    AdFormat format_;
    std::string unitId_;
    bool testUnit_;
    double shownAt_;
    double now_;
    Timing timing_;
    bool closed_ = false;
    bool rewardEarned_ = false;
};

}  // namespace engine
