// The review prompt's visit counting, the completed-flow flag, tracking and analytics start.
#include "support/ServicesFixture.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/AppReviewManager.h"
#include "game/services/RequestTrackingAuthorizationPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

#include <tuple>

using Pellix::Manager::AppReviewManager;

namespace {

// Checks when the review prompt is offered and what survives a restart, with the visit count and
// the completed flag kept in PlayerPrefs. Each test starts from emptied prefs; values meant to be
// found there must be stored before MakeManager, whose one step lets Start read them. Destroying a
// manager and making another stands for a restart. The last test covers the tracking request and
// the analytics start, which need no review manager.
class AppReviewManagerTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::PlayerPrefs::Use(nullptr);
        engine::PlayerPrefs::DeleteAll();
    }
    AppReviewManager* MakeManager() {
        auto* m = engine::GameObject::Create("Review")->AddComponent<AppReviewManager>();
        Step();  // Start reads the stored count
        return m;
    }
};

TEST_F(AppReviewManagerTest, OffersAtTheCountsAndEveryVisitFromTheMaximumOn) {
    AppReviewManager* m = MakeManager();
    std::vector<int> offered;
    for (int visit = 1; visit <= 23; ++visit)
        if (m->CheckAppReview()) offered.push_back(visit);
    // The count stops at 20, so visits 21 to 23 are judged as the twentieth again and keep
    // offering.
    EXPECT_EQ(offered, (std::vector<int>{3, 10, 20, 21, 22, 23}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("checkCount"), 20) << "capped at the maximum";
}

// The stored count is outside data: a value beyond the range reads as its nearest end, so counting
// on from it never overflows.
TEST_F(AppReviewManagerTest, AStoredCountOutsideTheRangeReadsAsItsNearestEnd) {
    // The largest int reads as 20 and stays there after the visit, which offers; the smallest
    // reads as 0 and the visit makes it 1, which does not. The smallest is written as a
    // subtraction because 2147483648 does not fit an int literal.
    for (auto [stored, visit, offered] : {std::tuple{2147483647, 20, true}, std::tuple{-2147483647 - 1, 1, false}}) {
        engine::PlayerPrefs::SetInt("checkCount", stored);
        AppReviewManager* m = MakeManager();
        EXPECT_EQ(m->CheckAppReview(), offered) << stored;
        EXPECT_EQ(m->checkCount, visit) << stored;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("checkCount"), visit) << stored;
        // The old manager must be gone before the next round stores its value and makes a new one.
        engine::Object::Destroy(m->gameObject());
        Step();
    }
}

TEST_F(AppReviewManagerTest, ACompletedReviewFlowEndsTheOffersButTheCountKeepsRising) {
    AppReviewManager* m = MakeManager();
    m->CheckAppReview();
    m->CheckAppReview();
    m->ShowAppReview();  // third visit: the flow runs and completes
    ASSERT_TRUE(StepUntil([&] { return m->isWriteReview; }));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isWriteReview"), 1);
    EXPECT_EQ(services->desktopReview().shownCount(), 1);
    // Three visits and thirty more would make 33, but the cap holds the count at 20 even though
    // nothing is offered.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(m->CheckAppReview());
    EXPECT_EQ(m->checkCount, 20);

    engine::Object::Destroy(m->gameObject());
    Step();
    AppReviewManager* restarted = MakeManager();
    EXPECT_TRUE(restarted->isWriteReview) << "the flag survives a restart";
}

TEST_F(AppReviewManagerTest, AFailedFlowIsSilentAndTheNextQualifyingVisitTriesAgain) {
    AppReviewManager* m = MakeManager();
    config().offline = true;
    // ShowAppReview counts the visit itself, so 2 makes this the third and the 9 below makes that
    // one the tenth, both offering counts.
    m->checkCount = 2;
    m->ShowAppReview();
    Step(10);
    EXPECT_FALSE(m->isWriteReview);
    config().offline = false;
    m->checkCount = 9;
    m->ShowAppReview();
    EXPECT_TRUE(StepUntil([&] { return m->isWriteReview; }));
}

TEST_F(AppReviewManagerTest, TrackingAgreesAtOnceAndAnalyticsKeepsItsApp) {
    bool agreed = false;
    // The event is static and the handler refers to a local variable, so it has to be removed by
    // its token before the test ends.
    auto token = RequestTrackingAuthorizationPlugin::OnRequestTA.Add([&](bool a) { agreed = a; });
    RequestTrackingAuthorizationPlugin::RequestTrackingAuthorization();
    EXPECT_TRUE(agreed);
    RequestTrackingAuthorizationPlugin::OnRequestTA.Remove(token);

    auto* analytics = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    EXPECT_TRUE(StepUntil([&] { return analytics->app != nullptr; }));
}

}  // namespace
