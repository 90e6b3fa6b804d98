// HorizontalScrollSnap: turns a horizontal ScrollRect on the same object into a page view. Pages
// are the listed objects (or the content's children); after a swipe the content glides until a
// page sits in the middle of the viewport, and the page it settles on is reported. A swipe longer
// than swipeThreshold moves at least one page, so a small child's short flick still turns a page.
// Pages are placed one viewport-width apart unless the content has its own layout group.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
class GameObject;
}  // namespace engine

namespace engine::UI {

class ScrollRect;

class HorizontalScrollSnap : public Behaviour,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler {
public:
    std::vector<Ref<GameObject>> ChildObjects;
    // The page shown when the scroller is enabled.
    int StartingScreen = 0;
    // How fast the content glides to its page (share of the way per second, scaled by time).
    float transitionSpeed = 7.5f;
    // Share of the viewport width a swipe must cover to leave its page.
    float swipeThreshold = 0.1f;
    // Raised when the page nearest the middle changes.
    UiEvent<int> OnSelectionPageChangedEvent;
    // Raised when the content has settled on a page.
    UiEvent<int> OnSelectionChangeEndEvent;

    int CurrentPage() const { return currentPage_; }
    int pageCount() const { return static_cast<int>(Pages().size()); }
    bool isMoving() const { return moving_; }
    // Glides to the page (clamped to the pages there are).
    void GoToScreen(int page, bool pagination = false);
    void NextScreen() { GoToScreen(currentPage_ + 1, true); }
    void PreviousScreen() { GoToScreen(currentPage_ - 1, true); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData& eventData) override;

private:
    std::vector<RectTransform*> Pages() const;
    ScrollRect* scrollRect() const;
    void DistributePages();
    // The content position that centres the page.
    float TargetFor(int page) const;
    int NearestPage() const;
    void JumpTo(int page);
    void UpdateCurrentPage();

    int currentPage_ = 0;
    int targetPage_ = 0;
    int dragStartPage_ = 0;
    bool moving_ = false;
    bool pendingStart_ = false;
};

}  // namespace engine::UI
