// The mobile ad network as the game sees it: banners, and interstitial, rewarded and app-open ads
// that are loaded ahead by unit id and shown full screen later. Loads answer asynchronously; a
// loaded ad raises opened / closed / earned-reward / failed-to-show as it is shown. Every answer and
// event is delivered on the main thread through the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
enum class AppState { Foreground = 0, Background = 1 };
enum class ScreenOrientation { Portrait = 0, Landscape = 1 };
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdError {
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;
    static constexpr int kAlreadyShown = 4;  // show of a used, destroyed or expired ad
    static constexpr int kAdShowing = 5;     // another full-screen ad is up
    static constexpr int kNotAllowed = 6;    // refused by the children's-app rules
    int code = kInternalError;
    std::string message;
};

struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

// Size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

class IAdNetwork;

// One loaded interstitial, rewarded or app-open ad. It can be shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(IAdNetwork& network, AdFormat format, std::string unitId, double expiresAt)
        : network_(&network), format_(format), unitId_(std::move(unitId)), expiresAt_(expiresAt) {}

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    // Not shown yet, not destroyed and not expired.
    bool CanShowAd() const;
    // Shows the ad full screen; a rewarded ad calls `onUserEarnedReward` when it was watched to the
    // end. An ad that cannot be shown raises OnAdFullScreenContentFailed instead.
    void Show(std::function<void(Reward)> onUserEarnedReward = {});
    void Destroy();
    Reward GetRewardItem() const { return Reward{}; }
    // Real seconds since start at which the ad stops being showable (infinity: never).
    double expiresAt() const { return expiresAt_; }

    Event<void()> OnAdFullScreenContentOpened;
    Event<void()> OnAdFullScreenContentClosed;
    Event<void(AdError)> OnAdFullScreenContentFailed;
    Event<void()> OnAdImpressionRecorded;
    Event<void()> OnAdClicked;
    Event<void(AdValue)> OnAdPaid;

private:
    friend class IAdNetwork;
    IAdNetwork* network_;  // nullptr once the network is gone
    AdFormat format_;
    std::string unitId_;
    double expiresAt_;
    bool used_ = false;  // shown (or tried) once
    bool destroyed_ = false;
};

// A banner at a fixed position; LoadAd shows it when it fills.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(IAdNetwork& network, std::string unitId, AdSize size, AdPosition position)
        : network_(&network), unitId_(std::move(unitId)), size_(size), position_(position) {}

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    void LoadAd();
    void Show() { hidden_ = false; }
    void Hide() { hidden_ = true; }
    void Destroy();
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
    bool isDestroyed() const { return destroyed_; }
    float GetHeightInPixels() const { return heightInPixels_; }
    float GetWidthInPixels() const { return widthInPixels_; }

    Event<void()> OnBannerAdLoaded;
    Event<void(AdError)> OnBannerAdLoadFailed;
    Event<void()> OnAdImpressionRecorded;
    Event<void()> OnAdClicked;
    Event<void(AdValue)> OnAdPaid;

private:
    friend class IAdNetwork;
    IAdNetwork* network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    float heightInPixels_ = 0;
    float widthInPixels_ = 0;
};

class IAdNetwork {
public:
    using LoadAnswer = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    virtual ~IAdNetwork() = default;

    // Starts the network; `onComplete` runs once it is ready (also when offline: loads fail then).
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void LoadInterstitial(const std::string& unitId, LoadAnswer answer) = 0;
    virtual void LoadRewarded(const std::string& unitId, LoadAnswer answer) = 0;
    virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, LoadAnswer answer) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    // The network's own test unit of each format (ads marked as tests).
    virtual std::string TestUnitId(AdFormat format) const = 0;
    // Whether a full-screen ad is up now.
    virtual bool isShowingFullScreenAd() const = 0;

    // The app came to the foreground or went to the background (the platform layer reports it).
    virtual void NotifyAppState(AppState state) = 0;
    Event<void(AppState)> appStateChanged;

protected:
    friend class FullScreenAd;
    friend class BannerView;
    virtual bool CanShow(const FullScreenAd& ad) const = 0;
    virtual void ShowAd(const std::shared_ptr<FullScreenAd>& ad,
                        std::function<void(Reward)> onUserEarnedReward) = 0;
    virtual void LoadBanner(const std::shared_ptr<BannerView>& banner) = 0;
    virtual void DestroyBanner(BannerView& banner) = 0;

    // Ad object state is kept on the objects; implementations reach it through these.
    static bool IsUsed(const FullScreenAd& ad) { return ad.used_; }
    static bool IsDestroyed(const FullScreenAd& ad) { return ad.destroyed_; }
    static void MarkUsed(FullScreenAd& ad) { ad.used_ = true; }
    static void Detach(FullScreenAd& ad) { ad.network_ = nullptr; }
    static void Detach(BannerView& banner) { banner.network_ = nullptr; }
    static void SetBannerLoaded(BannerView& banner, bool loaded, float width, float height) {
        banner.loaded_ = loaded;
        banner.widthInPixels_ = width;
        banner.heightInPixels_ = height;
    }
};

}  // namespace engine
