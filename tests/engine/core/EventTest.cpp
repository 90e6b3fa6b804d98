// Multicast events: order, removal by owner or token, skipping destroyed owners, raising while
// handlers change the list.
#include "support/TestEngine.h"

#include "engine/core/Event.h"

using namespace engine;

namespace {

// A plain owner, not an engine object. Other stores the negated value, so the list shows which
// handler ran and in what order.
struct Listener {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
    void Other(int v) { got.push_back(-v); }
};

// Kept outside the component so it can still be read once the component is destroyed.
int totalHits = 0;
class Counter : public Behaviour {
public:
    int hits = 0;
    void On(int) {
        ++hits;
        ++totalHits;
    }
};

TEST(Event, RaisesInOrderAndRemovesByOwnerMemberOrToken) {
    Event<void(int)> changed;
    Listener a, b;
    EXPECT_FALSE(changed.HasListeners());
    changed.Add(&a, &Listener::On);
    changed.Add(&a, &Listener::On);  // the same pair twice is one handler
    changed.Add(&b, &Listener::On);
    changed.Add(&a, &Listener::Other);
    std::vector<int> freeCalls;
    auto token = changed.Add([&](int v) { freeCalls.push_back(v); });
    changed.Invoke(1);
    EXPECT_EQ(a.got, (std::vector<int>{1, -1}));
    EXPECT_EQ(b.got, (std::vector<int>{1}));
    // Only this one member goes: Other still answers the next raise with -2.
    changed.Remove(&a, &Listener::On);
    changed.Remove(token);
    changed.Invoke(2);
    EXPECT_EQ(a.got, (std::vector<int>{1, -1, -2}));
    EXPECT_EQ(freeCalls, (std::vector<int>{1}));
}

TEST(Event, HandlersAddedOrRemovedWhileRaisingTakeEffectNextTime) {
    Event<void(int)> e;
    Listener late;
    int calls = 0;
    // Declared before Add because the handler captures it by reference and needs the token that
    // Add returns only afterwards.
    Event<void(int)>::Token self = 0;
    self = e.Add([&](int) {
        ++calls;
        e.Remove(self);
        e.Add(&late, &Listener::On);
    });
    // The handler removes itself and adds another while the event is being raised. The newcomer
    // misses 7 and gets 8, and the removed one does not run again.
    e.Invoke(7);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(late.got.empty());
    e.Invoke(8);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(late.got, (std::vector<int>{8}));
}

class EventObjectTest : public test::EngineTest {};

TEST_F(EventObjectTest, HandlersOfDestroyedObjectsAreSkipped) {
    Event<void(int)> e;
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    e.Add(c, &Counter::On);
    totalHits = 0;
    e.Invoke(1);
    EXPECT_EQ(c->hits, 1);
    Object::Destroy(c->gameObject());
    // The step carries out the destruction, so from here on only totalHits is read, not c.
    Step();
    e.Invoke(2);
    EXPECT_EQ(totalHits, 1) << "the destroyed owner's handler must not run";
    EXPECT_TRUE(e.HasListeners()) << "skipped, not removed: owners still unsubscribe themselves";
}

}  // namespace
