// SwipeScroll: joins the page-snapping scroller to the robot cells. It numbers the entries of the
// list content by page, tells every entry which page is selected, and turns a tap on an unselected
// cell into a glide to its page. The scroller stays off until Init hands it the pages.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/ScrollRect.h"
#include "game/select/ISwipeScrollProvider.h"

class SwipeScroll : public engine::Behaviour {
public:
    engine::Ref<engine::UI::HorizontalScrollSnap> scroll;
    engine::Ref<engine::UI::ScrollRect> scrollRect;
    std::vector<ISwipeScrollProvider*> providers;
    // The arrow buttons, each hidden at its end of the line-up.
    engine::Ref<engine::GameObject> previousButton;
    engine::Ref<engine::GameObject> nextButton;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every child of the content is a page (entries without the provider interface too); the
    // entry on `initPage` starts selected and the scroller starts there.
    void Init(int initPage);
    void SelectChild(int id);
    // A tap on the cell of page `id`: glide there and select it.
    void HandlerClickItem(int id);
    // The arrow buttons: one page on or back, as a tap on that cell would.
    void NextPage();
    void PreviousPage();

private:
    void ShowArrows(int page);
    int pageCount_ = 0;
    // The component behind each provider, so an entry destroyed before the list is skipped.
    std::vector<engine::Ref<engine::Component>> providerLives;
};
