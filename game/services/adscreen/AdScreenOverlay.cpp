// The ad screen and banner strips drawn as a UI canvas from the desktop ad network's state, and the
// scenario steps that show and close ads.
#include "game/services/adscreen/AdScreenOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/input/Scenario.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Screen.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/Singleton.h"
#include "game/services/ads/AdsManager.h"

namespace Pellix::Ad {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Mirrors the desktop ad network's state onto one canvas and lets scripted steps drive the ads
// shown there. Awake claims the single instance and Build creates the fixed elements once; after
// that LateUpdate polls the network each frame, and ShowScreen and ShowBanners copy what it
// reports into those elements. Presses travel the other way: the close button only tells the
// network, and the screen disappears once the network stops reporting a view. The ad-close and
// ad-show steps read the same network state, moving on by phase from call to call until they
// finish or time out.
const engine::Color kBackdrop{0.02f, 0.03f, 0.08f, 0.78f};
const engine::Color kMarkYellow{1.0f, 0.82f, 0.15f, 1.0f};
const engine::Color kCardFace{0.98f, 0.97f, 0.93f, 1.0f};
const engine::Color kInk{0.1f, 0.12f, 0.2f, 1.0f};
const engine::Color kBarBack{0.85f, 0.83f, 0.78f, 1.0f};
const char* const kBoldFont = "/usr/share/fonts/truetype/nanum/NanumSquareB.ttf";

// Null when no services are running, so callers test the result before using it.
engine::DesktopAdNetwork* DesktopNetwork() {
    engine::Services* services = engine::Services::Current();
    return services ? &services->desktopAdNetwork() : nullptr;
}

// A child element spanning the anchor box (min, max) of its parent, inset by `inset` units.
RectTransform* Element(const std::string& name, engine::Transform* parent, Vector2 anchorMin,
                       Vector2 anchorMax, float inset = 0) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    // With stretched anchors the size is relative to the anchor box, so an inset of 14 gives -28
    // on both axes, which the centred pivot splits into 14 units per side.
    rt->sizeDelta = {-2 * inset, -2 * inset};
    return rt;
}

engine::UI::Image* Fill(RectTransform* rt, engine::Color color, bool raycastTarget) {
    auto* image = rt->gameObject()->AddComponent<engine::UI::Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

engine::UI::Text* Label(RectTransform* rt, int fontSize, engine::Color color, bool bold) {
    auto* text = rt->gameObject()->AddComponent<engine::UI::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = engine::UI::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::UI::Text::HorizontalWrapMode::Overflow;
    if (bold) {
        // The font is loaded once, at the first bold label, and shared by later ones. If loading
        // gives nothing, the label keeps its default font, and no second attempt is made.
        static std::shared_ptr<engine::Font> boldFont = engine::Font::Load(kBoldFont);
        if (boldFont) text->font = boldFont;
    }
    return text;
}

// Anchors for a normalized rectangle whose origin is the top-left corner.
void PlaceNormalized(RectTransform* rt, engine::Rect r) {
    // Anchors count y upwards while the rectangle counts it downwards, so the edges swap: y 0.1
    // with height 0.6 becomes anchors from 0.3 to 0.9. Zero offset and size then make the element
    // fill exactly that box.
    rt->anchorMin = {r.x, 1.0f - (r.y + r.height)};
    rt->anchorMax = {r.x + r.width, 1.0f - r.y};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

// The term naming an ad format ("Full-screen ad").
const char* FormatTerm(engine::AdFormat format) {
    switch (format) {
        case engine::AdFormat::Interstitial:
            return "AdFormatInterstitial";
        case engine::AdFormat::Rewarded:
            return "AdFormatRewarded";
        case engine::AdFormat::AppOpen:
            return "AdFormatAppOpen";
        case engine::AdFormat::Banner:
            return "AdFormatBanner";
    }
    // Reached only by a value outside the four cases above; the general title term stands in for
    // it.
    return "AdTitle";
}

// The line under the title: the reward's countdown, the close button's, or how to leave.
std::string CaptionText(const engine::AdScreenView& view) {
    using engine::Localization;
    // Rewarded ads are handled first, so their caption keeps following the reward even after the
    // close button has appeared.
    if (view.rewarded)
        return view.rewardEarned ? Localization::GetTranslation("AdRewardEarned")
                                 : Localization::Format("AdRewardIn", {std::to_string(view.countdown)});
    if (!view.closeVisible) return Localization::Format("AdCloseIn", {std::to_string(view.countdown)});
    return Localization::GetTranslation("AdTapClose");
}

// False without a network, so the ad then gets the ordinary title instead of the test one.
bool IsTestUnit(engine::DesktopAdNetwork* network, engine::AdFormat format, const std::string& unitId) {
    return network && unitId == network->TestUnitId(format);
}

}  // namespace

// The lower edge is found by taking both y and height from 1. On a 1920 by 1080 screen, x 0.8, y
// 0.2, width 0.05 and height 0.1 give a rectangle at (1536, 756) of 96 by 108 pixels.
engine::Rect AdScreenOverlay::ToScreenPixels(engine::Rect normalized, Vector2 screenSize) {
    return {normalized.x * screenSize.x, (1.0f - normalized.y - normalized.height) * screenSize.y,
            normalized.width * screenSize.x, normalized.height * screenSize.y};
}

// Asks the network rather than the overlay's elements, so it needs no overlay instance. It matches
// what is drawn because ShowScreen places the button from the same closeButton rectangle.
std::optional<Vector2> AdScreenOverlay::CloseButtonScreenPoint() {
    engine::DesktopAdNetwork* network = DesktopNetwork();
    if (!network) return std::nullopt;
    std::optional<engine::AdScreenView> view = network->ActiveScreenView();
    if (!view || !view->closeVisible) return std::nullopt;
    Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    return ToScreenPixels(view->closeButton, screen).center();
}

void AdScreenOverlay::Awake() {
    // An object that fails the claim builds nothing, which leaves its screen_ null; LateUpdate
    // tests for both conditions.
    if (!Pellix::Util::ClaimPersistentInstance(Instance, this)) return;
    Build();
}

void AdScreenOverlay::Build() {
    GameObject* root = GameObject::Create("AdScreenCanvas", transform());
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    // Sizes and font sizes below are in units of this reference canvas, not in pixels. ShowBanners
    // has to convert pixel sizes for that reason.
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    canvas_ = root;

    // Kept outside Screen because screen_ is switched off whenever no full-screen ad is up, while
    // banners must stay visible on their own.
    bannerRoot_ = Element("Banners", root->transform(), {0, 0}, {1, 1})->gameObject();

    RectTransform* screen = Element("Screen", root->transform(), {0, 0}, {1, 1});
    screen_ = screen->gameObject();
    // The backdrop takes every press, so nothing beneath the ad reacts.
    Fill(screen, kBackdrop, true);

    RectTransform* card = Element("Card", screen->transform(), {0.15f, 0.15f}, {0.85f, 0.85f});
    card_ = card;
    Fill(card, kMarkYellow, true);
    // The inset leaves 14 units of the yellow card uncovered on each side, which forms its border.
    RectTransform* face = Element("Face", card->transform(), {0, 0}, {1, 1}, 14);
    Fill(face, kCardFace, false);

    // The "AD" badge in the top-left corner marks the card as an advertisement.
    RectTransform* badge = Element("Badge", face->transform(), {0, 1}, {0, 1});
    // Both anchors are the parent's top-left corner, so sizeDelta is the badge's full size here,
    // and the matching pivot makes the offset run 28 units right and 28 down.
    badge->pivot = {0, 1};
    badge->anchoredPosition = {28, -28};
    badge->sizeDelta = {130, 70};
    Fill(badge, kMarkYellow, false);
    engine::UI::LocalizedText::SetTermOn(*Label(Element("Text", badge->transform(), {0, 0}, {1, 1}), 44, kInk, true),
                                         "AdMark");

    title_ = Label(Element("Title", face->transform(), {0.1f, 0.62f}, {0.9f, 0.84f}), 110, kInk, true);
    detail_ = Label(Element("Detail", face->transform(), {0.1f, 0.52f}, {0.9f, 0.62f}), 40, kInk, false);

    RectTransform* spinner = Element("Spinner", face->transform(), {0.5f, 0.38f}, {0.5f, 0.38f});
    // The anchors meet in one point, so without an explicit size the square would have no extent.
    spinner->sizeDelta = {110, 110};
    Fill(spinner, kMarkYellow, false);
    spinner_ = spinner;

    caption_ = Label(Element("Caption", face->transform(), {0.1f, 0.2f}, {0.9f, 0.3f}), 48, kInk, false);
    RectTransform* bar = Element("Countdown", face->transform(), {0.1f, 0.1f}, {0.9f, 0.15f});
    Fill(bar, kBarBack, false);
    // Starts as wide as the bar; ShowScreen shortens it by moving only the right anchor.
    RectTransform* fill = Element("Fill", bar->transform(), {0, 0}, {1, 1});
    Fill(fill, kInk, false);
    countdownFill_ = fill;

    // The seconds left until the close button, in the corner where it will appear.
    RectTransform* seconds = Element("Seconds", screen->transform(), {0.77f, 0.73f}, {0.83f, 0.83f});
    Fill(seconds, kMarkYellow, false);
    countdown_ = Label(Element("Text", seconds->transform(), {0, 0}, {1, 1}), 54, kInk, true);
    secondsRect_ = seconds;

    RectTransform* close = Element("Close", screen->transform(), {0.77f, 0.73f}, {0.83f, 0.83f});
    Fill(close, kInk, true);
    auto* button = close->gameObject()->AddComponent<engine::UI::Button>();
    button->transition = engine::UI::Transition::None;
    // The listener captures a Ref and tests it at the press, so it does not depend on a raw
    // pointer to the overlay staying valid.
    engine::Ref<AdScreenOverlay> self = this;
    button->onClick.AddListener([self] {
        if (AdScreenOverlay* overlay = self.get()) overlay->PressClose();
    });
    engine::UI::LocalizedText::SetTermOn(
        *Label(Element("X", close->transform(), {0, 0}, {1, 1}), 64, engine::Colors::white, true), "SymbolClose");
    close_ = close->gameObject();
    closeRect_ = close;

    // Nothing is showing yet. ShowScreen switches these on when the network reports a view.
    screen_->SetActive(false);
    close_->SetActive(false);
}

// Changes no element itself: the network decides whether the ad ends, and LateUpdate hides the
// screen once no view is reported.
void AdScreenOverlay::PressClose() {
    if (engine::DesktopAdNetwork* network = DesktopNetwork()) network->PressClose();
}

void AdScreenOverlay::LateUpdate() {
    if (Instance.get() != this || screen_ == nullptr) return;
    engine::DesktopAdNetwork* network = DesktopNetwork();
    // A missing network counts as no view, so a screen left open is hidden. Banners are refreshed
    // whether or not a full-screen ad is up.
    std::optional<engine::AdScreenView> view = network ? network->ActiveScreenView() : std::nullopt;
    if (view)
        ShowScreen(*view);
    else if (screen_->activeSelf())
        screen_->SetActive(false);
    ShowBanners();
}

// Copies one view into the elements made by Build, which must have run. Everything that can differ
// between ads or frames is written again, so nothing of an earlier ad remains.
void AdScreenOverlay::ShowScreen(const engine::AdScreenView& view) {
    if (!screen_->activeSelf()) screen_->SetActive(true);
    PlaceNormalized(card_.get(), view.card);
    PlaceNormalized(closeRect_.get(), view.closeButton);
    PlaceNormalized(secondsRect_.get(), view.closeButton);
    title_->text =
        engine::Localization::GetTranslation(IsTestUnit(DesktopNetwork(), view.format, view.unitId) ? "AdTestTitle" : "AdTitle");
    detail_->text = engine::Localization::GetTranslation(FormatTerm(view.format));
    caption_->text = CaptionText(view);
    float length = view.secondsShown + view.secondsLeft;
    // The share of time still to run: 2 seconds shown and 3 left give 3 / 5 = 0.6 of the bar. A
    // length of zero gives an empty bar instead of a division by zero, and the clamp below keeps
    // the fill inside the bar.
    float left = length > 0 ? view.secondsLeft / length : 0.0f;
    countdownFill_->anchorMax = {std::clamp(left, 0.0f, 1.0f), 1.0f};
    // The card's small animation: a square that turns once a second and breathes.
    spinner_->transform()->SetLocalRotation(engine::Quat::Euler(0, 0, -360.0f * view.pulse));
    // A pulse of 0.25 gives scale 1.12 and 0.75 gives 0.88. Turn and scale are the same at pulse 0
    // and 1, so wrapping between them shows no jump.
    float breathe = 1.0f + 0.12f * std::sin(view.pulse * 6.2831853f);
    spinner_->transform()->SetLocalScale(engine::Vector3(breathe, breathe, 1));
    if (close_->activeSelf() != view.closeVisible) close_->SetActive(view.closeVisible);
    bool counting = !view.closeVisible;
    if (secondsRect_->gameObject()->activeSelf() != counting) secondsRect_->gameObject()->SetActive(counting);
    if (counting) {
        // Seconds until the close button appears (a rewarded ad counts on to its reward below).
        engine::Services* services = engine::Services::Current();
        float closeAfter = services ? services->config().adCloseAfterSeconds : 5.0f;
        // Rounds up to whole seconds: with a 5 second delay and 2.3 shown, 2.6999 becomes 3. The
        // small subtraction keeps a float error just above a whole number from adding a second,
        // and the lower bound of 1 avoids showing 0 while the button is still hidden.
        int untilClose = static_cast<int>(std::ceil(closeAfter - view.secondsShown - 1e-4f));
        countdown_->text = std::to_string(std::max(1, untilClose));
    }
}

// Keeps a pool of strips matched to banners by index. The pool grows to the largest number seen
// and is never shrunk; surplus strips are only hidden, and without a network all are.
void AdScreenOverlay::ShowBanners() {
    engine::DesktopAdNetwork* network = DesktopNetwork();
    std::vector<std::shared_ptr<engine::BannerView>> banners;
    if (network) banners = network->VisibleBanners();
    auto* scaler = canvas_->GetComponent<engine::CanvasScaler>();
    Vector2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    float scale = scaler ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // The scale divides the pixel sizes below, so zero or a negative value must not get through.
    if (scale <= 0) scale = 1.0f;
    while (bannerStrips_.size() < banners.size()) {
        // The anchors given here are placeholders; the next loop sets them from the banner's
        // position in the same call.
        RectTransform* strip = Element("Banner", bannerRoot_->transform(), {0, 1}, {0, 1});
        Fill(strip, kMarkYellow, true);
        RectTransform* inner = Element("Face", strip->transform(), {0, 0}, {1, 1}, 3);
        Fill(inner, kCardFace, false);
        Label(Element("Text", inner->transform(), {0, 0}, {1, 1}), 22, kInk, true);
        bannerStrips_.push_back(strip->gameObject());
    }
    for (size_t i = 0; i < bannerStrips_.size(); ++i) {
        GameObject* strip = bannerStrips_[i].get();
        if (!strip) continue;
        bool shown = i < banners.size();
        if (strip->activeSelf() != shown) strip->SetActive(shown);
        if (!shown) continue;
        const engine::BannerView& banner = *banners[i];
        auto* rt = strip->GetComponent<RectTransform>();
        // Everything except the three bottom positions counts as top, Center included, which is
        // why y tests for Center first.
        bool top = banner.position() != engine::AdPosition::Bottom &&
                   banner.position() != engine::AdPosition::BottomLeft &&
                   banner.position() != engine::AdPosition::BottomRight;
        float x = banner.position() == engine::AdPosition::TopLeft ||
                          banner.position() == engine::AdPosition::BottomLeft
                      ? 0.0f
                  : banner.position() == engine::AdPosition::TopRight ||
                          banner.position() == engine::AdPosition::BottomRight
                      ? 1.0f
                      : 0.5f;
        float y = banner.position() == engine::AdPosition::Center ? 0.5f : (top ? 1.0f : 0.0f);
        // Using one point for anchors and pivot puts the strip flush against that edge or corner:
        // BottomRight gives (1, 0). It also makes sizeDelta the strip's whole size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {x, y};
        rt->anchoredPosition = {0, 0};
        // Converts pixels to canvas units so the strip has the banner's real size on screen: 640
        // pixels at scale 2 are 320 units.
        rt->sizeDelta = {banner.GetWidthInPixels() / scale, banner.GetHeightInPixels() / scale};
        auto* label = strip->GetComponentInChildren<engine::UI::Text>();
        bool test = IsTestUnit(network, engine::AdFormat::Banner, banner.unitId());
        if (label) label->text = engine::Localization::GetTranslation(test ? "AdTestBanner" : "AdBanner");
    }
}

GameObject* AdScreenOverlay::screenRoot() const {
    return screen_.get();
}

GameObject* AdScreenOverlay::closeButton() const {
    return close_.get();
}

int AdScreenOverlay::visibleBannerStrips() const {
    int n = 0;
    for (const auto& strip : bannerStrips_)
        if (strip != nullptr && strip->activeSelf()) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Scenario steps
// ---------------------------------------------------------------------------------------------

namespace {

constexpr double kDefaultAdTimeout = 30.0;

std::string CheckTimeout(const std::vector<std::string>& args, size_t index) {
    // TIMEOUT is optional, so its absence is not checked further. The index differs by step: 0 for
    // ad-close, 1 for ad-show, where the slot comes first.
    return args.size() <= index ? std::string() : engine::CheckScenarioSeconds(args[index], "TIMEOUT");
}

double Timeout(const engine::StepContext& c, size_t index) {
    return c.Seconds(index, kDefaultAdTimeout);
}

}  // namespace

void RegisterAdScenarioCommands() {
    using engine::StepStatus;

    // Waits for the close button of a full-screen ad, taps it like a finger would and checks that
    // the ad went away.
    engine::ScenarioCommand close;
    close.name = "ad-close";
    close.usage = "ad-close [TIMEOUT]";
    close.maxArgs = 1;
    close.endsFrame = true;
    close.validate = [](const std::vector<std::string>& args) { return CheckTimeout(args, 0); };
    close.run = [](engine::StepContext& c) {
        engine::DesktopAdNetwork* network = DesktopNetwork();
        if (!network) return c.Fail(3, "no platform services are running");
        enum { Waiting = 0, Pressed = 1, Released = 2 };
        // The step is called again while it returns Running, and the phase records how far it got.
        // Press and release fall in separate calls, so the interface can see the pointer down
        // before it goes up.
        if (c.phase == Waiting) {
            std::optional<Vector2> point = AdScreenOverlay::CloseButtonScreenPoint();
            if (!point) {
                // Waiting without a point may mean that no ad is up or that its button is still
                // hidden; the message tells the two apart.
                if (c.elapsed > Timeout(c, 0))
                    return c.Fail(3, network->isShowingFullScreenAd() ? "the ad's close button did not appear"
                                                                      : "no full-screen ad is showing");
                return StepStatus::Running;
            }
            c.pointer().Press(*point);
            c.phase = Pressed;
            return StepStatus::Running;
        }
        if (c.phase == Pressed) {
            c.pointer().Release();
            c.phase = Released;
            return StepStatus::Running;
        }
        // Success is judged by the network's state after the release, not by the tap having been
        // sent.
        if (!network->isShowingFullScreenAd()) return StepStatus::Done;
        // The extra second leaves room for a tap made near the limit: with a TIMEOUT of 10, a
        // press at 9.9 still has until 11 to take effect.
        if (c.elapsed > Timeout(c, 0) + 1.0) return c.Fail(3, "the ad screen did not close at the tap");
        return StepStatus::Running;
    };
    engine::Scenario::RegisterCommand(close);

    // Shows an ad slot through the game's ads manager (its ad must have loaded) and waits for it.
    engine::ScenarioCommand show;
    show.name = "ad-show";
    show.usage = "ad-show SLOT [TIMEOUT]";
    show.minArgs = 1;
    show.maxArgs = 2;
    show.validate = [](const std::vector<std::string>& args) { return CheckTimeout(args, 1); };
    show.run = [](engine::StepContext& c) {
        engine::DesktopAdNetwork* network = DesktopNetwork();
        AdsManager* ads = AdsManager::Instance;
        if (!network || !ads) return c.Fail(3, "no ads are running");
        if (c.phase == 0) {
            // An unknown slot fails at once instead of waiting for the timeout. The phase change
            // below makes sure Show is called only once, though this function runs repeatedly.
            if (!ads->GetAdUnit(c.step.args[0])) return c.Fail(3, "no ad slot \"" + c.step.args[0] + "\"");
            ads->Show(c.step.args[0], {});
            c.phase = 1;
        }
        if (network->isShowingFullScreenAd()) return StepStatus::Done;
        // Without a TIMEOUT this step waits 5 seconds, not the 30 that ad-close uses.
        double timeout = c.step.args.size() > 1 ? Timeout(c, 1) : 5.0;
        if (c.elapsed > timeout) return c.Fail(3, "ad slot \"" + c.step.args[0] + "\" did not show");
        return StepStatus::Running;
    };
    engine::Scenario::RegisterCommand(show);
}

}  // namespace Pellix::Ad
