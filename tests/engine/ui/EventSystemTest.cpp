// Pointer ray casts through canvases (order, layers, groups, masks) and event delivery.
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTestFixture.h"

using engine::Vector2;
using engine::UI::Image;

namespace {

// Records the events it receives as "<object>:<event>".
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    // Borrowed, not owned. A test must point it at a list straight after AddComponent, because
    // Note dereferences it with no null check.
    std::vector<std::string>* events = nullptr;
    // The object's name goes in front so that several recorders can share one list and a test can
    // check the order of events between objects.
    void Note(const char* what) { events->push_back(gameObject()->name + ":" + what); }
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(engine::PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Note("end-drag"); }
};

class EventSystemTest : public test::UiTest {
protected:
    // `at` is an offset from the parent's centre. On the 1280 x 720 test screen a box at {-300, 0}
    // on the canvas has its centre at pixel (340, 360).
    Image* Box(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at = {0, 0}) {
        return MakeElement<Image>(name, parent, size, at);
    }
    // Asks the UI for hits directly, so no pointer event is sent and `events` stays untouched. The
    // order of RaycastAll is kept, with the topmost hit first.
    std::vector<std::string> Names(Vector2 at) {
        std::vector<std::string> names;
        for (const auto& hit : ui->RaycastAll(at)) names.push_back(hit.gameObject->name);
        return names;
    }
    // Filled through the pointers given to the recording components. GoogleTest builds a new
    // fixture for each test, so the list starts empty.
    std::vector<std::string> events;
};

TEST_F(EventSystemTest, HitsComeTopmostFirstAcrossCanvasesAndSiblings) {
    auto* back = MakeCanvas("Back", 0);
    auto* front = MakeCanvas("Front", 5);
    Box("BackPanel", back->transform(), {400, 400});
    auto* panel = Box("Panel", front->transform(), {300, 300});
    Box("Under", panel->transform(), {200, 200});
    Box("Over", panel->transform(), {100, 100});
    // Covers 120 to 140 units from the panel's centre on both axes. It is the last sibling, yet it
    // is missing from the expected lists because the centre point is outside it.
    Box("Elsewhere", panel->transform(), {20, 20}, {130, 130});
    Step();
    Vector2 centre(640, 360);
    // Children come before their parent, and the later sibling before the earlier one. BackPanel
    // is last because its canvas has sorting order 0 against 5.
    EXPECT_EQ(Names(centre), (std::vector<std::string>{"Over", "Under", "Panel", "BackPanel"}));
    // Later sibling order wins; raising a sibling changes the order.
    panel->transform()->Find("Under")->SetAsLastSibling();
    Step();
    EXPECT_EQ(Names(centre), (std::vector<std::string>{"Under", "Over", "Panel", "BackPanel"}));
    // A higher sorting order puts the back canvas in front.
    back->sortingOrder = 10;
    Step();
    EXPECT_EQ(Names(centre).front(), "BackPanel");
}

TEST_F(EventSystemTest, NonTargetsHiddenObjectsBlockingGroupsAndMasksAreNotHit) {
    auto* canvas = MakeCanvas();
    auto* viewport = Box("Viewport", canvas->transform(), {100, 100});
    viewport->gameObject()->AddComponent<engine::UI::RectMask2D>();
    // The viewport stops being a hit itself, but its mask still clips its children. That is why
    // the centre gives "Clipped" alone.
    viewport->raycastTarget = false;
    Box("Clipped", viewport->transform(), {400, 50});  // sticks out of the viewport sideways
    auto* quiet = Box("Quiet", canvas->transform(), {30, 30}, {-300, 0});
    quiet->raycastTarget = false;
    auto* hidden = Box("Hidden", canvas->transform(), {30, 30}, {300, 0});
    hidden->gameObject()->SetActive(false);
    auto* grouped = Box("Grouped", canvas->transform(), {30, 30}, {0, 200});
    // The image keeps its own raycastTarget setting, so the group's flag alone has to keep it from
    // being hit.
    grouped->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    Step();
    EXPECT_EQ(Names({640, 360}), (std::vector<std::string>{"Clipped"}));
    // x = 790 is inside Clipped, which spans 440 to 840, but outside the viewport's 590 to 690.
    // Without the mask this point would be a hit.
    EXPECT_TRUE(Names({640 + 150, 360}).empty());  // outside the mask
    // This point and the next two are the centres of Quiet, Hidden and Grouped, so each miss comes
    // from that object's setting and not from its position.
    EXPECT_TRUE(Names({640 - 300, 360}).empty());
    EXPECT_TRUE(Names({640 + 300, 360}).empty());
    EXPECT_TRUE(Names({640, 560}).empty());
}

TEST_F(EventSystemTest, LayerMasksPickWhichHitsCount) {
    auto* canvas = MakeCanvas();
    auto* box = Box("Box", canvas->transform(), {100, 100});
    box->gameObject()->layer = engine::LayerMask::NameToLayer("OverUI");
    Step();
    // Three cases: a hit on a layer in the mask, the same hit with a mask for another layer, and
    // the right mask at a point outside the box, which spans 590 to 690 across.
    EXPECT_TRUE(ui->IsPointerOverLayers({640, 360}, engine::LayerMask::GetMask({"OverUI"})));
    EXPECT_FALSE(ui->IsPointerOverLayers({640, 360}, engine::LayerMask::GetMask({"UI"})));
    EXPECT_FALSE(ui->IsPointerOverLayers({10, 10}, engine::LayerMask::GetMask({"OverUI"})));
}

TEST_F(EventSystemTest, TapDeliversEnterDownUpClickExitAndDragDeliversItsThree) {
    auto* canvas = MakeCanvas();
    auto* box = Box("Box", canvas->transform(), {200, 200});
    box->gameObject()->AddComponent<Recorder>()->events = &events;
    Step();
    Tap({640, 360});
    // The up comes before the click it completes. The exit closes the list because a lifted tap
    // leaves no pointer over the box.
    EXPECT_EQ(events, (std::vector<std::string>{"Box:enter", "Box:down", "Box:up", "Box:click", "Box:exit"}));

    // Emptied so that the drag's events are compared without those of the tap.
    events.clear();
    // The path stays inside the box, which spans 540 to 740, so the release still counts as a
    // click on the object that is also being dragged. Four moves give four drag events, with
    // begin-drag ahead of the first.
    Drag({600, 360}, {680, 360}, 4);
    std::vector<std::string> expected{"Box:enter", "Box:down",     "Box:begin-drag", "Box:drag",
                                      "Box:drag",  "Box:drag",     "Box:drag",       "Box:up",
                                      "Box:click", "Box:end-drag", "Box:exit"};
    EXPECT_EQ(events, expected);
}

TEST_F(EventSystemTest, ReleasingAwayFromThePressedObjectGivesNoClick) {
    auto* canvas = MakeCanvas();
    auto* box = Box("Box", canvas->transform(), {100, 100});
    box->gameObject()->AddComponent<Recorder>()->events = &events;
    Step();
    // Press, move and release each get their own Step, so the event system sees them in separate
    // frames.
    pointers.Press(0, {640, 360});
    Step();
    // Outside the box, which spans 590 to 690. The box that was pressed goes on receiving the drag
    // and the up although the pointer has left it.
    pointers.MoveTo(0, {100, 100});
    Step();
    pointers.Release(0);
    Step();
    // The exit comes before begin-drag, and end-drag closes the list because no pointer is left
    // over the box to exit from.
    EXPECT_EQ(events, (std::vector<std::string>{"Box:enter", "Box:down", "Box:exit", "Box:begin-drag",
                                                "Box:drag", "Box:up", "Box:end-drag"}));
}

TEST_F(EventSystemTest, DraggingAParentScrollAreaCancelsTheChildsClick) {
    auto* canvas = MakeCanvas();
    auto* area = Box("Area", canvas->transform(), {600, 300});
    auto* button = Box("Button", area->transform(), {100, 100});
    // The area takes drags only; the button takes presses and clicks only.
    struct DragOnly : engine::Behaviour, engine::IDragHandler, engine::IBeginDragHandler {
        std::vector<std::string>* events = nullptr;
        void OnBeginDrag(engine::PointerEventData&) override { events->push_back("Area:begin-drag"); }
        // Left empty so that the expected list doesn't depend on how many moves the drag makes.
        void OnDrag(engine::PointerEventData&) override {}
    };
    struct PressOnly : engine::Behaviour,
                       engine::IPointerDownHandler,
                       engine::IPointerUpHandler,
                       engine::IPointerClickHandler {
        std::vector<std::string>* events = nullptr;
        void OnPointerDown(engine::PointerEventData&) override { events->push_back("Button:down"); }
        void OnPointerUp(engine::PointerEventData&) override { events->push_back("Button:up"); }
        void OnPointerClick(engine::PointerEventData&) override { events->push_back("Button:click"); }
    };
    // Both components write to the fixture's list, which lets the test check how the events of
    // parent and child interleave.
    area->gameObject()->AddComponent<DragOnly>()->events = &events;
    button->gameObject()->AddComponent<PressOnly>()->events = &events;
    Step();
    // The press at x = 640 lands on the button, which lies over the area. The button has no drag
    // handler, so the drag goes to its parent, while the up still goes to the button that was
    // pressed.
    Drag({640, 360}, {700, 360}, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"Button:down", "Area:begin-drag", "Button:up"}));
}

TEST_F(EventSystemTest, AMovingMouseEntersAndExitsAndPrimaryPointerTracksTouches) {
    auto* canvas = MakeCanvas();
    auto* box = Box("Box", canvas->transform(), {100, 100});
    box->gameObject()->AddComponent<Recorder>()->events = &events;
    Step();
    // Hovering moves the mouse without a press, so just enter and exit are expected.
    pointers.Hover({640, 360});
    Step();
    pointers.Hover({10, 10});
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Box:enter", "Box:exit"}));

    // Touch 0 lands away from the box, and primaryPointer then reports the touch's position, not
    // that of the mouse left at (10, 10).
    pointers.Press(0, {300, 200});
    Step();
    EXPECT_TRUE(ui->primaryPointer().wentDown);
    EXPECT_EQ(ui->primaryPointer().position, Vector2(300, 200));
    Step();
    // wentDown holds for the one frame of the press, while held stays true until the release.
    EXPECT_FALSE(ui->primaryPointer().wentDown);
    EXPECT_TRUE(ui->primaryPointer().held);
    pointers.Release(0);
    Step();
    EXPECT_TRUE(ui->primaryPointer().wentUp);
}

}  // namespace

namespace {

TEST_F(EventSystemTest, SmallButtonsTakePressesWithinTheMinimumTouchTarget) {
    // 160 dpi: 15 mm is 94.5 pixels.
    auto* canvas = MakeCanvas();
    // Its centre is at pixel (340, 360) and its own edge is 20 pixels out. The widened target
    // reaches 94.5 / 2, about 47 pixels.
    auto* small = Box("Small", canvas->transform(), {40, 40}, {-300, 0});
    small->gameObject()->AddComponent<Recorder>()->events = &events;
    auto* big = Box("Big", canvas->transform(), {200, 200}, {300, 0});
    big->gameObject()->AddComponent<Recorder>()->events = &events;
    auto* backdrop = Box("Backdrop", canvas->transform(), {1280, 720});
    // It was made last and covers the whole screen, so without this it would lie on top of both
    // buttons.
    backdrop->transform()->SetAsFirstSibling();
    Step();
    // Small is 40 pixels wide, under the 94.5 minimum, while Big has 200 and is not reported.
    EXPECT_EQ(ui->SmallTouchTargets(), (std::vector<engine::GameObject*>{small->gameObject()}));
    // 40 px from the small button's centre: outside it, inside its widened target.
    EXPECT_EQ(Names({340 + 40, 360}), (std::vector<std::string>{"Small", "Backdrop"}));
    // 60 pixels out is past the 47-pixel reach of the widened target, so just the backdrop is hit.
    EXPECT_EQ(Names({340 + 60, 360}), (std::vector<std::string>{"Backdrop"}));
    Tap({340 + 40, 360});
    // Big records into the same list, so an event that strayed to it would show up here.
    EXPECT_EQ(events, (std::vector<std::string>{"Small:enter", "Small:down", "Small:up", "Small:click",
                                                "Small:exit"}));
    // A minimum of zero turns the widening off, and the point 40 pixels out is a miss again. The
    // cast sees the new value without a Step.
    ui->minTouchTargetMillimetres = 0;
    EXPECT_EQ(Names({340 + 40, 360}), (std::vector<std::string>{"Backdrop"}));
}

}  // namespace
