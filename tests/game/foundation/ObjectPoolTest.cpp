// Clone-once pools: start-up clones, oldest-idle reuse, growth, and the game pool variants.
#include "support/TestEngine.h"

#include "game/assembly/CharacterPieceIMGPool.h"
#include "game/foundation/UIPoolItem.h"
#include "game/rewards/CoinPool.h"
#include "game/rewards/ItemEffectPool.h"

using namespace engine;

namespace {

// Checks the pools that clone a template at start-up, hand out idle clones through Pop and take
// them back through Push, Hide, ReturnToPool or Clear. MakePool builds each pool the same way for
// any pool and item type, and runs one frame so that the clones exist before a test touches them.
// A record in the pool owns the bookkeeping, the inPool flag and the clone instance, while the
// item component on the clone links back to that record.
class ObjectPoolTest : public test::EngineTest {
protected:
    // A pool object with an inactive template carrying the item component.
    template <class TPool, class TItem>
    TPool* MakePool(int count = 10) {
        GameObject* templ = GameObject::Create("Template");
        templ->AddComponent<TItem>();
        // Scale 3 and a turn of 45 degrees differ from the defaults, so the tests can tell a value
        // the pool sets from one copied off the template.
        templ->transform()->SetLocalScale(Vector3(3.0f));
        templ->transform()->SetLocalEulerAngles(Vector3(0, 45, 0));
        templ->SetActive(false);
        GameObject* host = GameObject::Create("Pool");
        // The host stays inactive until the template and the count are set, because Start reads
        // both.
        host->SetActive(false);
        auto* pool = host->AddComponent<TPool>();
        pool->poolTemplate = templ;
        pool->initialPoolCount = count;
        host->SetActive(true);
        Step();  // Start makes the clones
        return pool;
    }
};

TEST_F(ObjectPoolTest, StartMakesIdleInactiveClonesAndBusyPoolsGrowByOne) {
    CoinPool* pool = MakePool<CoinPool, CoinItem>();
    ASSERT_EQ(pool->pool.size(), 10u);
    for (auto& o : pool->pool) {
        EXPECT_TRUE(o->inPool);
        EXPECT_FALSE(o->instance->activeSelf());
        EXPECT_EQ(o->instance->transform()->parent(), pool->transform());
        EXPECT_EQ(o->coinItem()->poolObject, o.get()) << "item links back to its record";
    }
    std::vector<CoinObject*> busy;
    // The first ten pops use up the ten clones, and the eleventh finds none idle, so the pool
    // grows to 11. The loop index becomes x, which puts the last coin at (10, 2, 0).
    for (int i = 0; i < 11; ++i) busy.push_back(pool->Pop(Vector2(i, 2)));
    EXPECT_EQ(pool->pool.size(), 11u);
    EXPECT_TRUE(busy[10]->instance->activeSelf());
    EXPECT_EQ(busy[10]->instance->transform()->position(), Vector3(10, 2, 0));
    EXPECT_EQ(busy[10]->instance->transform()->localScale(), Vector3(1.0f));
    for (auto* o : busy) o->coinItem()->Hide();
    // The extra clone stays in the pool after its return; the pool does not shrink back to 10.
    EXPECT_EQ(pool->pool.size(), 11u);
    for (auto& o : pool->pool) EXPECT_TRUE(o->inPool);
}

TEST_F(ObjectPoolTest, PopReusesTheOldestIdleObjectFirst) {
    CoinPool* pool = MakePool<CoinPool, CoinItem>();
    std::vector<CoinObject*> popped;
    for (int i = 0; i < 5; ++i) popped.push_back(pool->Pop(Vector2(0)));
    popped[2]->ReturnToPool();
    // Slots 5 to 9 have been idle since the start, yet the returned object comes first. Age here
    // means place in the pool, not time spent idle. With it busy again, the next pop gets slot 5.
    EXPECT_EQ(pool->Pop(Vector2(0)), popped[2]);
    EXPECT_EQ(pool->Pop(Vector2(0)), pool->pool[5].get());
}

TEST_F(ObjectPoolTest, PushTwiceIsHarmlessAndClearReturnsEverything) {
    CoinPool* pool = MakePool<CoinPool, CoinItem>(3);
    CoinObject* a = pool->Pop(Vector2(0));
    CoinObject* b = pool->Pop(Vector2(0));
    // Detaching the clone first shows that Push puts it back under the pool.
    a->instance->transform()->SetParent(nullptr);
    pool->Push(a);
    pool->Push(a);
    EXPECT_TRUE(a->inPool);
    EXPECT_EQ(a->instance->transform()->parent(), pool->transform());
    // At this point a is already idle and b is still out, so Clear meets both states.
    pool->Clear();
    EXPECT_TRUE(b->inPool);
    EXPECT_FALSE(b->instance->activeSelf());
}

TEST_F(ObjectPoolTest, GamePoolVariantsDifferOnlyWhereTheyShould) {
    ItemEffectPool* bits = MakePool<ItemEffectPool, ItemEffectItem>(2);
    // Read before any Pop, so the 0.25 must come from making the clone; the template has 3.
    EXPECT_EQ(bits->pool[0]->instance->transform()->localScale(), Vector3(0.25f)) << "set once when made";
    ItemEffectObject* bit = bits->Pop(Vector2(4, 5));
    EXPECT_EQ(bit->instance->transform()->localScale(), Vector3(0.25f)) << "not reset on pop";
    EXPECT_EQ(bit->instance->transform()->position(), Vector3(4, 5, 0));
    ItemEffectItem orphan;
    orphan.ReturnToPool();  // no record: nothing happens

    CharacterPieceIMGPool* pictures = MakePool<CharacterPieceIMGPool, CharacterPieceIMGItem>(1);
    CharacterPieceIMGObject* picture = pictures->Pop(Vector2(0));
    // The template is turned by 45 degrees, so an angle near 0 shows that this pool resets the
    // rotation.
    EXPECT_LT(Quat::Angle(picture->instance->transform()->localRotation(), Quat::identity()), 0.01f);
    CoinPool* coins = MakePool<CoinPool, CoinItem>(1);
    EXPECT_GT(Quat::Angle(coins->Pop(Vector2(0))->instance->transform()->localRotation(), Quat::identity()), 44.0f)
        << "other pools keep the template's rotation";
}

class ListEntry : public Behaviour, public Pellix::Util::IPoolItem {
public:
    std::vector<std::string> calls;
    int value = 0;
    void SetPoolObject(Pellix::Util::UIObjectItem*) override { calls.push_back("SetPoolObject"); }
    void SetPoolItemData(std::shared_ptr<Pellix::Util::PoolItemData> data) override {
        calls.push_back("SetPoolItemData");
        // Data of another type, or none, makes the cast give null and leaves value as it was.
        if (auto* d = dynamic_cast<Pellix::Util::PoolItemDataOf<int>*>(data.get())) value = d->value;
    }
    void Init() override { calls.push_back(gameObject()->activeSelf() ? "Init(active)" : "Init(inactive)"); }
};

TEST_F(ObjectPoolTest, ListEntriesGetTheirDataThenInitThenShow) {
    auto* pool = MakePool<Pellix::Util::UIPoolItem, ListEntry>(1);
    auto* entry = pool->Pop(std::make_shared<Pellix::Util::PoolItemDataOf<int>>(7));
    auto* view = entry->instance->GetComponent<ListEntry>();
    // Init still sees the object inactive, and the check below sees it active, so it is shown
    // after its data is in place and cannot appear with old content.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"SetPoolObject", "SetPoolItemData", "Init(inactive)"}));
    EXPECT_EQ(view->value, 7);
    EXPECT_TRUE(entry->instance->activeSelf());
}

}  // namespace
