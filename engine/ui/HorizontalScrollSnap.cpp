// Page snapping over a horizontal scroll rect.
#include "engine/ui/HorizontalScrollSnap.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace engine::UI {

void HorizontalScrollSnap::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, ChildObjects);
    MARVASK_FIELD(v, StartingScreen);
    MARVASK_FIELD(v, transitionSpeed);
    MARVASK_FIELD(v, swipeThreshold);
    MARVASK_FIELD(v, OnSelectionPageChangedEvent);
    MARVASK_FIELD(v, OnSelectionChangeEndEvent);
}

ScrollRect* HorizontalScrollSnap::scrollRect() const {
    return GetComponent<ScrollRect>();
}

// A non-empty ChildObjects list wins outright, in list order and without an active check. Entries
// that are null or lack a RectTransform are dropped, so a page index can be lower than its list
// index. Otherwise the content's active children are the pages. The list is rebuilt on each call,
// so indices shift when pages come or go.
std::vector<RectTransform*> HorizontalScrollSnap::Pages() const {
    std::vector<RectTransform*> pages;
    if (!ChildObjects.empty()) {
        for (const auto& o : ChildObjects)
            if (GameObject* g = o.get())
                if (auto* rt = g->GetComponent<RectTransform>()) pages.push_back(rt);
        return pages;
    }
    ScrollRect* s = scrollRect();
    RectTransform* content = s ? s->content.get() : nullptr;
    if (!content) return pages;
    Transform* t = content->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* rt = t->GetChild(i)->GetComponent<RectTransform>(); rt && rt->gameObject()->activeSelf())
            pages.push_back(rt);
    return pages;
}

void HorizontalScrollSnap::DistributePages() {
    ScrollRect* s = scrollRect();
    RectTransform* content = s ? s->content.get() : nullptr;
    if (!content) return;
    // An enabled layout group on the content owns the placement, so neither the pages nor the
    // content's width is touched here.
    if (auto* group = content->GetComponent<LayoutGroup>(); group && group->enabled()) return;
    auto pages = Pages();
    float width = s->ViewRect().width;
    for (size_t i = 0; i < pages.size(); ++i) {
        RectTransform* p = pages[i];
        // A listed page nested deeper than the content's direct children keeps its place, but
        // still counts towards the index and the content width.
        if (p->parentRectTransform() != content) continue;
        p->anchorMin = {0, 0};
        p->anchorMax = {0, 1};
        p->pivot = {0.5f, 0.5f};
        p->sizeDelta = {width, 0};
        // Measured from the content's left edge to the page's centre: with a width of 800, page 0
        // sits at 400 and page 1 at 1200.
        p->anchoredPosition = {width * (static_cast<float>(i) + 0.5f), 0};
    }
    content->anchorMin.x = content->anchorMax.x = 0.0f;
    content->pivot.x = 0.0f;
    content->sizeDelta.x = width * static_cast<float>(pages.size());
}

// Takes the content's current x and adds the distance the page centre still has to travel. With x
// at -100, the viewport centre at 400 and the page centre at 1100, the result is -100 + (400 -
// 1100) = -800. Missing content or an out-of-range page gives 0.
float HorizontalScrollSnap::TargetFor(int page) const {
    ScrollRect* s = scrollRect();
    auto pages = Pages();
    if (!s || s->content == nullptr || page < 0 || page >= static_cast<int>(pages.size())) return 0;
    RectTransform* content = s->content.get();
    RectTransform* p = pages[page];
    float pageCentre;
    if (p->parentRectTransform() == content) {
        pageCentre = p->LocalPositionInParent().x + p->rect().center().x;
    } else {
        auto corners = p->GetWorldCorners();
        pageCentre = (content->WorldToLocal(corners[0]).x + content->WorldToLocal(corners[2]).x) * 0.5f;
    }
    Rect c = s->ContentRectInView();
    // pageCentre is relative to the content's pivot. Subtracting rect().x makes it relative to the
    // left edge, and c.x then carries it into the viewport's space.
    float pageInView = c.x - content->rect().x + pageCentre;
    return content->anchoredPosition.x + (s->ViewRect().center().x - pageInView);
}

int HorizontalScrollSnap::NearestPage() const {
    ScrollRect* s = scrollRect();
    if (!s || s->content == nullptr) return 0;
    float x = s->content->anchoredPosition.x;
    int best = 0;
    float bestDistance = INFINITY;
    int n = pageCount();
    for (int i = 0; i < n; ++i) {
        float d = std::fabs(TargetFor(i) - x);
        // The strict comparison lets the lower index win a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void HorizontalScrollSnap::UpdateCurrentPage() {
    int nearest = NearestPage();
    if (nearest != currentPage_) {
        currentPage_ = nearest;
        OnSelectionPageChangedEvent.Invoke(currentPage_);
    }
}

void HorizontalScrollSnap::JumpTo(int page) {
    ScrollRect* s = scrollRect();
    if (!s || s->content == nullptr) return;
    s->content->anchoredPosition.x = TargetFor(page);
    s->StopMovement();
    currentPage_ = targetPage_ = page;
}

void HorizontalScrollSnap::OnEnable() {
    pendingStart_ = true;
}

void HorizontalScrollSnap::OnDisable() {
    moving_ = false;
    if (ScrollRect* s = scrollRect()) s->externallyDriven = false;
}

void HorizontalScrollSnap::GoToScreen(int page, bool) {
    int n = pageCount();
    if (n == 0) return;
    // Clamping makes NextScreen on the last page and PreviousScreen on the first glide to the page
    // already shown.
    targetPage_ = Mathf::Clamp(page, 0, n - 1);
    moving_ = true;
    if (ScrollRect* s = scrollRect()) {
        s->externallyDriven = true;
        s->StopMovement();
    }
}

void HorizontalScrollSnap::OnBeginDrag(PointerEventData&) {
    moving_ = false;
    // Kept so that OnEndDrag can tell whether the drag alone already crossed to another page.
    dragStartPage_ = currentPage_;
    if (ScrollRect* s = scrollRect()) s->externallyDriven = false;
}

void HorizontalScrollSnap::OnEndDrag(PointerEventData& e) {
    ScrollRect* s = scrollRect();
    if (!s) return;
    int page = NearestPage();
    float swipe = e.position.x - e.pressPosition.x;
    // A swipe counts in canvas units relative to the viewport's width.
    RectTransform* view = s->viewRect();
    float viewWidthOnScreen = view ? view->WorldRect().width : 0.0f;
    // The extra step applies only while the starting page is still the nearest, so a long drag
    // isn't advanced twice. With a view 1000 wide and a threshold of 0.1, a swipe of -150 turns
    // one page forward.
    if (page == dragStartPage_ && viewWidthOnScreen > 0 &&
        std::fabs(swipe) > swipeThreshold * viewWidthOnScreen) {
        page += swipe < 0 ? 1 : -1;
    }
    GoToScreen(page);
}

void HorizontalScrollSnap::LateUpdate() {
    ScrollRect* s = scrollRect();
    if (!s || s->content == nullptr) return;
    if (pendingStart_) {
        pendingStart_ = false;
        // Pages are placed and the canvases updated before the jump, because TargetFor reads the
        // resulting rectangles.
        DistributePages();
        if (UiSystem* ui = UiSystem::Current()) ui->ForceUpdateCanvases();
        int n = pageCount();
        if (n > 0) JumpTo(Mathf::Clamp(StartingScreen, 0, n - 1));
        return;
    }
    if (moving_) {
        float target = TargetFor(targetPage_);
        float x = s->content->anchoredPosition.x;
        // Each step covers a share of the remaining distance: 7.5 at 0.02 s gives 15 percent. The
        // cap at 1 keeps a long frame from overshooting.
        float t = std::min(1.0f, transitionSpeed * Time::unscaledDeltaTime());
        x = x + (target - x) * t;
        // Proportional steps keep shrinking, so the last half unit is snapped; this also lets the
        // exact comparison below succeed.
        if (std::fabs(target - x) < 0.5f) x = target;
        s->content->anchoredPosition.x = x;
        UpdateCurrentPage();
        if (x == target) {
            moving_ = false;
            s->externallyDriven = false;
            s->StopMovement();
            currentPage_ = targetPage_;
            // Raised last, after the state is cleared, so a listener that calls GoToScreen starts
            // a glide that nothing here cancels.
            OnSelectionChangeEndEvent.Invoke(currentPage_);
        }
    } else if (s->dragging()) {
        UpdateCurrentPage();
    }
}

}  // namespace engine::UI
