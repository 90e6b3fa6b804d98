// Pages, selection and taps of the robot line-up's snap list.
#include "game/select/SwipeScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/select/SelectCharacerImageConverter.h"

void SwipeScroll::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, scroll);
    MARVASK_FIELD(v, previousButton);
    MARVASK_FIELD(v, nextButton);
}

void SwipeScroll::Methods(engine::MethodTable& t) {
    t.Add("Init", &SwipeScroll::Init);
    t.Add("SelectChild", &SwipeScroll::SelectChild);
    t.Add("HandlerClickItem", &SwipeScroll::HandlerClickItem);
    t.Add("NextPage", &SwipeScroll::NextPage);
    t.Add("PreviousPage", &SwipeScroll::PreviousPage);
}

void SwipeScroll::Awake() {
    // The scene may hold the scroller enabled, so it is switched off here before it can run
    // without pages.
    if (scroll) scroll->SetEnabled(false);
    // Taken from this object rather than from the stored fields. An Init that runs before this
    // finds no content and counts no pages.
    scrollRect = GetComponent<engine::UI::ScrollRect>();
}

void SwipeScroll::OnEnable() {
    SelectCharacerImageConverter::SelectCharacterTriggerDownEvent.Add(this, &SwipeScroll::HandlerClickItem);
}

void SwipeScroll::OnDisable() {
    // The event is static and outlives this list, so each Add in OnEnable needs this Remove.
    SelectCharacerImageConverter::SelectCharacterTriggerDownEvent.Remove(this, &SwipeScroll::HandlerClickItem);
}

void SwipeScroll::Init(int initPage) {
    // Init can run again on a live list, so the scroller is off while its pages change and comes
    // back on last, after ChildObjects and StartingScreen are set.
    if (scroll) scroll->SetEnabled(false);
    std::vector<engine::Ref<engine::GameObject>> pages;
    std::vector<ISwipeScrollProvider*> found;
    std::vector<engine::Ref<engine::Component>> lives;
    engine::Transform* content = scrollRect && scrollRect->content ? scrollRect->content->transform() : nullptr;
    if (content) {
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* child = content->GetChild(i)->gameObject();
            pages.emplace_back(child);
            for (engine::Component* c : child->GetComponents<engine::Component>()) {
                auto* provider = dynamic_cast<ISwipeScrollProvider*>(c);
                if (!provider) continue;
                // The id is the child index, not the place in the provider list. With a plain
                // entry between two cells, the second cell is providers[1] but has id 2, matching
                // its page.
                provider->SetScrollId(i);
                provider->SelectChild(initPage);
                found.push_back(provider);
                lives.emplace_back(c);
                // One provider for each entry; further ones on the same object are not registered.
                break;
            }
        }
    }
    // Both lists are filled in the same step, so index i names the same entry in each. SelectChild
    // relies on this.
    providers = std::move(found);
    providerLives = std::move(lives);
    // Must be read before the pages are moved into the scroller, and before ShowArrows, which
    // compares against it.
    pageCount_ = static_cast<int>(pages.size());
    ShowArrows(initPage);
    if (!scroll) return;
    scroll->ChildObjects = std::move(pages);
    scroll->StartingScreen = initPage;
    scroll->SetEnabled(true);
}

void SwipeScroll::SelectChild(int id) {
    // The raw provider pointer is used only after the reference at the same index shows that its
    // component still exists.
    for (size_t i = 0; i < providers.size(); ++i)
        if (i < providerLives.size() && providerLives[i] != nullptr) providers[i]->SelectChild(id);
    ShowArrows(id);
}

void SwipeScroll::ShowArrows(int page) {
    if (previousButton) previousButton->SetActive(page > 0);
    // With 3 pages, page 0 shows only next, page 1 both and page 2 only previous. With no pages,
    // page 0 fails both tests and both arrows hide.
    if (nextButton) nextButton->SetActive(page < pageCount_ - 1);
}

void SwipeScroll::HandlerClickItem(int id) {
    if (scroll) scroll->GoToScreen(id, false);
    SelectChild(id);
}

void SwipeScroll::NextPage() {
    if (!scroll || !scroll->enabled()) return;
    int last = scroll->pageCount() - 1;
    // Going through HandlerClickItem keeps scroller, cells and arrows on the same page.
    if (scroll->CurrentPage() < last) HandlerClickItem(scroll->CurrentPage() + 1);
}

void SwipeScroll::PreviousPage() {
    if (!scroll || !scroll->enabled()) return;
    if (scroll->CurrentPage() > 0) HandlerClickItem(scroll->CurrentPage() - 1);
}
