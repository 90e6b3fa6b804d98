// Sign-in and the cloud save queue over the desktop game service.
#include "support/ServicesFixture.h"

#include "game/services/NativeGameCenterPlugin.h"
#include "game/services/SocialManager.h"

#include "engine/core/GameObject.h"

using Pellix::Social::SocialManager;
using Pellix::Social::SocialType;

namespace {

// Exercises sign-in and cloud saves through SocialManager, whose answers from the desktop service
// arrive some frames after the call. SignIn and Load turn such a call into a plain result by
// stepping until the callback has run. Saves pass through a queue with one entry per file, and
// readyCloud is false while a save runs. Tests that reach the service sign in first.
class SocialManagerTest : public test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        social = engine::GameObject::Create("Social")->AddComponent<SocialManager>();
    }
    bool SignIn() {
        // `ok` starts false, so a login that never answers counts as a failed one.
        bool answered = false, ok = false;
        social->Login(SocialType::GPGS, [&](bool r) {
            answered = true;
            ok = r;
        });
        StepUntil([&] { return answered; });
        return ok;
    }
    std::string Load() {
        bool answered = false;
        std::string text;
        // The success flag is ignored: only the text comes back, and a slot without data gives an
        // empty string.
        social->LoadCloud("Slot", [&](bool, std::string t) {
            answered = true;
            text = std::move(t);
        });
        EXPECT_TRUE(StepUntil([&] { return answered; }));
        return text;
    }
    SocialManager* social = nullptr;
};

TEST_F(SocialManagerTest, SignInSetsTheLoginTypeAndOtherPlatformsAnswerFalseAtOnce) {
    // Starts true, so the false below can only come from the callback, and with no frame stepped
    // it must have come during the call.
    bool gameCenter = true;
    social->Login(SocialType::GameCenter, [&](bool r) { gameCenter = r; });
    EXPECT_FALSE(gameCenter);
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(social->LoginType(), SocialType::GPGS);
    EXPECT_TRUE(social->IsLogin());
    social->Logout();
    EXPECT_EQ(social->LoginType(), SocialType::None);

    config().offline = true;
    EXPECT_FALSE(SignIn());
    EXPECT_EQ(social->LoginType(), SocialType::None);
}

TEST_F(SocialManagerTest, SavesDuringARunningSaveWriteOnlyTheLatestDataOnce) {
    ASSERT_TRUE(SignIn());
    std::vector<bool> answers;
    social->SaveCloud("Slot", "first", [&](bool r) { answers.push_back(r); });
    EXPECT_FALSE(social->readyCloud);
    int never = 0;
    social->SaveCloud("Slot", "second", [&](bool) { ++never; });
    // "third" takes the place of "second" in the waiting entry, so neither the data nor the
    // callback of "second" is ever used.
    social->SaveCloud("Slot", "third", [&](bool) { ++never; });
    EXPECT_EQ(social->waitCloudDatas.size(), 1u) << "one entry per file, holding the latest data";

    bool loadAnswered = false;
    social->LoadCloud("Slot", [&](bool, std::string) { loadAnswered = true; });  // dropped while saving
    ASSERT_TRUE(StepUntil([&] { return social->readyCloud; }));
    EXPECT_EQ(answers, (std::vector<bool>{true})) << "the first caller hears once, for the last write";
    EXPECT_EQ(never, 0);
    // Ten more frames give a load that was merely delayed, not dropped, the time to answer and
    // fail the check.
    Step(10);
    EXPECT_FALSE(loadAnswered);
    EXPECT_EQ(Load(), "third");
}

TEST_F(SocialManagerTest, EmptyDataOrNoSignInAnswersFalseWithoutTheService) {
    bool answer = true;
    social->SaveCloud("Slot", "data", [&](bool r) { answer = r; });
    EXPECT_FALSE(answer) << "not signed in";
    EXPECT_TRUE(social->readyCloud);
    ASSERT_EQ(social->waitCloudDatas.size(), 1u) << "the loop stops before taking the entry";
    // If it stayed, this entry would still be waiting when the signed-in save below runs the
    // queue, and the empty-slot check could no longer stand for that save alone.
    social->waitCloudDatas.clear();

    ASSERT_TRUE(SignIn());
    answer = true;
    social->SaveCloud("Slot", "", [&](bool r) { answer = r; });
    EXPECT_FALSE(answer) << "empty data is skipped and the empty queue answers false at once";
    EXPECT_EQ(Load(), "") << "nothing was written";
}

TEST_F(SocialManagerTest, OnlyTheFirstSocialManagerIsKept) {
    // A Ref rather than a raw pointer, because it compares equal to nullptr once its object is
    // destroyed, which is how the test sees the duplicate go.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Social2");
    second->AddComponent<SocialManager>();
    Step();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(SocialManager::Instance, social);
}

TEST(NativeGameCenterPlugin, CompletesAtOnceWithFailureAndRaisesItsEvents) {
    bool saved = true, raised = false;
    // The event is static, so the token is kept to take the handler off again before `raised` goes
    // out of scope.
    auto token = Pellix::Social::NativeGameCenterPlugin::OnSavedCloud.Add([&](bool) { raised = true; });
    Pellix::Social::NativeGameCenterPlugin::SaveCloud("x", "f", [&](bool r) { saved = r; });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(raised);
    Pellix::Social::NativeGameCenterPlugin::OnSavedCloud.Remove(token);
    // A starting value other than the expected empty string proves that the callback really ran.
    std::string loaded = "?";
    Pellix::Social::NativeGameCenterPlugin::LoadCloud("f", [&](std::string d, bool) { loaded = d; });
    EXPECT_EQ(loaded, "");
}

}  // namespace
