// Desktop ad network: simulated loads and fill, the in-window ad screen, app-state notices.
#include "engine/services/desktop/DesktopAdNetwork.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
// Besides the log lines, this text becomes the end of TestUnitId(), so changing a word here also
// changes which unit ids ShowAd() marks as test ads.
const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "ad";
}
}  // namespace

DesktopAdNetwork::DesktopAdNetwork(Engine& engine, const ServicesConfig& config,
                                   ServiceDispatcher& dispatcher)
    : engine_(engine), config_(config), dispatcher_(dispatcher) {
    // Counts scene loads from construction on. launchOver() needs two, so the first load counted
    // does not yet lift the hold on app-open ads.
    sceneLoadedToken_ = SceneManager::sceneLoaded.Add([this](Scene*) { ++sceneLoads_; });
}

// The scene callback captures `this`, so it is removed first. Queued answers capture `this` too:
// the owner has to clear the dispatcher before this object goes, as ~Services() does.
DesktopAdNetwork::~DesktopAdNetwork() {
    SceneManager::sceneLoaded.Remove(sceneLoadedToken_);
    // Ads the game still holds stop reaching this network.
    for (auto& weak : ads_)
        if (auto ad = weak.lock()) Detach(*ad);
    for (auto& weak : banners_)
        if (auto banner = weak.lock()) Detach(*banner);
}

// Expiry times and the ad screen both use this clock, so their values can be compared directly.
double DesktopAdNetwork::now() const {
    return engine_.time().realtimeSinceStartup;
}

void DesktopAdNetwork::Initialize(std::function<void()> onComplete) {
    dispatcher_.Post(
        [this, onComplete = std::move(onComplete)] {
            // Set before the callback runs, so that isInitialized() is already true inside it.
            initialized_ = true;
            if (onComplete) onComplete();
        },
        config_.latencyFrames);
}

std::string DesktopAdNetwork::TestUnitId(AdFormat format) const {
    return std::string("desktop-test-") + FormatName(format);
}

// Replaces whatever was left from an earlier call. Each load, banner or full-screen, takes one
// entry; once the queue is empty, config_.adsOutcome decides again.
void DesktopAdNetwork::SetNextLoadOutcomes(std::vector<AdsOutcome> outcomes) {
    nextOutcomes_.assign(outcomes.begin(), outcomes.end());
}

// ---------------------------------------------------------------------------------------------
// Loads
// ---------------------------------------------------------------------------------------------

std::optional<AdError> DesktopAdNetwork::DecideLoad(const std::string& unitId) {
    AdsOutcome outcome = config_.adsOutcome;
    // The entry is taken before the unit id is checked, so a load with an empty id uses one up as
    // well.
    if (!nextOutcomes_.empty()) {
        outcome = nextOutcomes_.front();
        nextOutcomes_.pop_front();
    }
    if (unitId.empty()) return AdError{AdError::kInvalidRequest, "Invalid request: no ad unit id."};
    if (config_.offline || outcome == AdsOutcome::Offline)
        return AdError{AdError::kNetworkError, "Network error: the ad request could not reach the network."};
    // With a fill rate of 0.25, a draw of 0.1 fills and a draw of 0.3 does not. At 1.0 or above
    // nothing is drawn, so the load fills without using a random number.
    if (outcome == AdsOutcome::NoFill || (config_.adFillRate < 1.0f && Random::value() >= config_.adFillRate))
        return AdError{AdError::kNoFill, "No fill: the request succeeded but no ad was returned."};
    return std::nullopt;
}

// Puts the configured bounds in order before drawing: a negative minimum becomes 0, and a maximum
// below the minimum is raised to it. A minimum of 0.8 with a maximum of 0.5 gives exactly 0.8.
double DesktopAdNetwork::LoadSeconds() const {
    float lo = std::max(0.0f, config_.adLoadSecondsMin), hi = std::max(lo, config_.adLoadSecondsMax);
    return Random::Range(lo, hi);
}

// Shared by the three full-screen formats. The outcome and the duration are settled at the call,
// which keeps queued test outcomes in request order, but the ad itself is made only when the
// answer is due. The answer gets either an ad or an error, and comes at least one frame later even
// if the drawn time is 0.
void DesktopAdNetwork::LoadFullScreen(AdFormat format, const std::string& unitId, LoadAnswer answer) {
    std::optional<AdError> error = DecideLoad(unitId);
    double seconds = LoadSeconds();
    dispatcher_.Post(
        [this, format, unitId, error, answer = std::move(answer)] {
            if (error) {
                if (answer) answer(nullptr, error);
                return;
            }
            // The lifetime starts at delivery, not at the request: an app-open ad delivered at 100
            // s with the default four hours expires at 14500 s. Other formats get infinity, so the
            // comparison in CanShow() holds for them at any time.
            double expiresAt = format == AdFormat::AppOpen ? now() + config_.appOpenAdLifetimeSeconds
                                                           : std::numeric_limits<double>::infinity();
            auto ad = std::make_shared<FullScreenAd>(*this, format, unitId, expiresAt);
            // The list holds weak references for the destructor to detach; it does not keep ads
            // alive. Dropping dead entries before each insert stops it from growing with every
            // load.
            std::erase_if(ads_, [](const std::weak_ptr<FullScreenAd>& w) { return w.expired(); });
            ads_.push_back(ad);
            if (answer) answer(ad, std::nullopt);
        },
        1, seconds);
}

void DesktopAdNetwork::LoadInterstitial(const std::string& unitId, LoadAnswer answer) {
    LoadFullScreen(AdFormat::Interstitial, unitId, std::move(answer));
}

void DesktopAdNetwork::LoadRewarded(const std::string& unitId, LoadAnswer answer) {
    LoadFullScreen(AdFormat::Rewarded, unitId, std::move(answer));
}

// The card is drawn to fit the window, so the orientation only matters on a phone.
void DesktopAdNetwork::LoadAppOpen(const std::string& unitId, ScreenOrientation, LoadAnswer answer) {
    LoadFullScreen(AdFormat::AppOpen, unitId, std::move(answer));
}

// ---------------------------------------------------------------------------------------------
// Banners
// ---------------------------------------------------------------------------------------------

std::shared_ptr<BannerView> DesktopAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                           AdPosition position) {
    auto banner = std::make_shared<BannerView>(*this, unitId, size, position);
    // As with ads_, only weak references are kept, so a banner lives as long as its holders do.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
    banners_.push_back(banner);
    return banner;
}

// Settles outcome and duration at the call, like LoadFullScreen(), and reports through the
// banner's events instead of a callback.
void DesktopAdNetwork::LoadBanner(const std::shared_ptr<BannerView>& banner) {
    std::optional<AdError> error = DecideLoad(banner->unitId());
    // A weak reference, so a pending load does not keep a dropped banner alive. If the banner is
    // gone or destroyed when the answer is due, no event is raised.
    std::weak_ptr<BannerView> weak = banner;
    dispatcher_.Post(
        [this, weak, error] {
            auto b = weak.lock();
            if (!b || b->isDestroyed()) return;
            if (error) {
                b->OnBannerAdLoadFailed.Invoke(*error);
                return;
            }
            // The size is stored before the events so that handlers can read it. It converts
            // density-independent units to pixels: 320 by 50 at a density of 2 gives 640 by 100.
            SetBannerLoaded(*b, true, b->size().width * config_.screenDensity,
                            b->size().height * config_.screenDensity);
            // For banners the count rises once per successful load, whether or not the banner is
            // visible.
            ++shown_[static_cast<int>(AdFormat::Banner)];
            b->OnBannerAdLoaded.Invoke();
            b->OnAdImpressionRecorded.Invoke();
            b->OnAdPaid.Invoke(AdValue{});
        },
        1, LoadSeconds());
}

// Clears the loaded state and the size. The entry in banners_ stays until the banner has expired
// and a later CreateBanner() prunes it.
void DesktopAdNetwork::DestroyBanner(BannerView& banner) {
    SetBannerLoaded(banner, false, 0, 0);
}

// The returned pointers own the banners, so none can disappear while the caller is drawing the
// list.
std::vector<std::shared_ptr<BannerView>> DesktopAdNetwork::VisibleBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& weak : banners_)
        if (auto b = weak.lock(); b && b->isVisible()) out.push_back(b);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Full-screen shows
// ---------------------------------------------------------------------------------------------

bool DesktopAdNetwork::CanShow(const FullScreenAd& ad) const {
    // The comparison is strict: an ad that expires at 14500 s can no longer be shown at exactly
    // 14500 s.
    return now() < ad.expiresAt();
}

// Either refuses the ad with an error event or puts it on screen. Both outcomes raise their events
// through the dispatcher a frame later, so no handler runs inside this call. The refusals before
// MarkUsed() do not consume the ad: one turned away because another ad is up can be shown later.
void DesktopAdNetwork::ShowAd(const std::shared_ptr<FullScreenAd>& ad,
                              std::function<void(Reward)> onUserEarnedReward) {
    std::optional<AdError> error;
    // Checked first, so an ad that is both used and expired reports that it was already shown. The
    // expired case shares its error code and differs only in the message.
    if (IsDestroyed(*ad) || IsUsed(*ad))
        error = AdError{AdError::kAlreadyShown, "The ad has already been shown."};
    else if (!CanShow(*ad))
        error = AdError{AdError::kAlreadyShown, "The ad has expired."};
    else if (showing_)
        error = AdError{AdError::kAdShowing, "Another full-screen ad is showing."};
    else if (ad->format() == AdFormat::AppOpen && config_.noAppOpenAdAtLaunch && !launchOver())
        error = AdError{AdError::kNotAllowed, "No app-open ad before the first scene change."};
    if (error) {
        dispatcher_.Post([ad, e = *error] { ad->OnAdFullScreenContentFailed.Invoke(e); }, 1);
        return;
    }
    // Marked now rather than on close, so a second show of the same ad is refused while it is
    // still on screen.
    MarkUsed(*ad);
    AdScreen::Timing timing{config_.adCloseAfterSeconds, config_.rewardedAdSeconds};
    bool test = ad->unitId() == TestUnitId(ad->format());
    // Holding the shared pointer keeps the ad alive until Tick() resets showing_, even if the game
    // drops its own. isShowingFullScreenAd() is true from here on, a frame before the opened
    // event.
    showing_.emplace(Showing{ad, AdScreen(ad->format(), ad->unitId(), test, now(), timing),
                             std::move(onUserEarnedReward)});
    ++shown_[static_cast<int>(ad->format())];
    Debug::Log(std::string("ads: showing ") + FormatName(ad->format()) + " " + ad->unitId());
    dispatcher_.Post(
        [ad] {
            ad->OnAdFullScreenContentOpened.Invoke();
            ad->OnAdImpressionRecorded.Invoke();
            ad->OnAdPaid.Invoke(AdValue{});
        },
        1);
}

std::optional<AdScreenView> DesktopAdNetwork::ActiveScreenView() const {
    if (!showing_) return std::nullopt;
    return showing_->screen.View();
}

// Only passes the press to the screen. The closed event and the release of showing_ follow in the
// next Tick().
bool DesktopAdNetwork::PressClose() {
    return showing_ && showing_->screen.PressClose();
}

// Everything posted here has a delay of 0 frames. Services::OnFrameStart() calls this just before
// Pump(), so the events go out in the same frame, in the order they are queued.
void DesktopAdNetwork::Tick() {
    if (!showing_) return;
    Showing& s = *showing_;
    // Copies the ad and the callback, because showing_ is already reset when the queued reward
    // runs.
    auto reward = [ad = s.ad, fn = s.onUserEarnedReward] {
        if (fn) fn(ad->GetRewardItem());
    };
    // By default the reward is queued as soon as it is earned, ahead of any closed event. With
    // rewardAfterClose it waits for the branch below, which queues it behind the closed event. The
    // flag makes the two paths exclusive, so they cannot both pay out.
    if (s.screen.Update(now()) && !rewardAfterClose) dispatcher_.Post(reward, 0);
    if (!s.screen.isClosed()) return;
    Debug::Log(std::string("ads: closed ") + FormatName(s.ad->format()) + " " + s.ad->unitId());
    dispatcher_.Post([ad = s.ad] { ad->OnAdFullScreenContentClosed.Invoke(); }, 0);
    if (rewardAfterClose && s.screen.rewardEarned()) dispatcher_.Post(reward, 0);
    // Cleared before the queued closed event is delivered, so a handler for it can show the next
    // ad without getting kAdShowing.
    showing_.reset();
}

// Queued even with no delay, so that listeners run in the pump and not inside the caller's window
// handling.
void DesktopAdNetwork::NotifyAppState(AppState state) {
    dispatcher_.Post([this, state] { appStateChanged.Invoke(state); }, 0);
}

}  // namespace engine
