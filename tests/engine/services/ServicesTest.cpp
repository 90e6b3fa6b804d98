// Frame-loop delivery of service answers, and the consent, tracking, review and analytics answers.
#include <optional>
#include <thread>

#include "support/ServicesFixture.h"

using namespace engine;

namespace {
// Exercises the tracking, analytics, consent and review services in one pattern: ask with a
// callback, step frames, check the answer. Answers are held back for config().latencyFrames frames
// and then run on the main thread, so the tests either count frames or wait with StepUntil. Fields
// of config(), such as offline and consentRequired, are changed between requests to choose the
// outcome. The last test stands apart from the fixture and checks how text is parsed into an
// AdsOutcome.
class AppServicesTest : public test::ServicesTest {};
}  // namespace

TEST_F(AppServicesTest, AnswersArriveOnTheMainThreadAFewFramesLaterEvenWhenAskedFromAWorker) {
    const auto mainThread = std::this_thread::get_id();
    struct Answered {
        // Stays -1 until an answer arrives, which is how the early checks see that nothing has
        // been delivered.
        int64_t frame = -1;
        std::thread::id thread;
    };
    Answered fromMain, fromWorker;
    int64_t askedAt = Time::frameCount();
    services->tracking().RequestTrackingAuthorization([&](TrackingStatus) {
        fromMain = {Time::frameCount(), std::this_thread::get_id()};
    });
    std::thread worker([&] {
        services->analytics().CheckAndFixDependencies([&](DependencyStatus) {
            fromWorker = {Time::frameCount(), std::this_thread::get_id()};
        });
    });
    // Joined before any frame is stepped, so both requests are made in the same frame and the
    // worker's has certainly been queued.
    worker.join();

    // Stops one frame short of the latency. With a latency of 3, say, two steps must deliver
    // nothing, and the third is the first that may.
    Step(config().latencyFrames - 1);
    EXPECT_EQ(fromMain.frame, -1) << "answered too early";
    EXPECT_EQ(fromWorker.frame, -1) << "answered too early";
    // The first of these steps reaches the exact frame due for the main thread's answer; the
    // second leaves one frame of slack for the worker's.
    Step(2);
    EXPECT_EQ(fromMain.frame, askedAt + config().latencyFrames);
    EXPECT_EQ(fromMain.thread, mainThread);
    // Only a lower bound, as a request from another thread may be answered a frame later. An
    // answer that never came would still hold -1 and fail here.
    EXPECT_GE(fromWorker.frame, askedAt + config().latencyFrames);
    EXPECT_EQ(fromWorker.thread, mainThread);
    EXPECT_EQ(services->dispatcher().pendingCount(), 0u);
}

TEST_F(AppServicesTest, ConsentAllowsAdsAfterTheFormWhenRequiredAndNeverWhenOffline) {
    struct Case {
        const char* name;
        bool required, underAge, offline;
        ConsentStatus statusAfterUpdate;
        bool updateError, formShown, canRequestAdsAtEnd;
    };
    // Under age wins over required: the status becomes NotRequired and no form is shown. Offline,
    // the update reports an error and the status stays Unknown, which does not allow ads.
    const Case cases[] = {
        {"not required", false, false, false, ConsentStatus::NotRequired, false, false, true},
        {"required", true, false, false, ConsentStatus::Required, false, true, true},
        {"under age of consent", true, true, false, ConsentStatus::NotRequired, false, false, true},
        {"offline", true, false, true, ConsentStatus::Unknown, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one service, so the status is cleared first; the offline row would
        // otherwise start with the previous row's NotRequired instead of Unknown.
        services->consent().Reset();
        config().consentRequired = c.required;
        config().offline = c.offline;
        // The count runs on across rows, so each row compares the difference.
        int formsBefore = services->desktopConsent().formShownCount();
        // The outer optional says whether the callback ran, the inner one whether it brought an
        // error. Assigning an empty error still fills the outer one, so success ends the wait too.
        std::optional<std::optional<FormError>> updated, formAnswer;
        services->consent().Update(ConsentRequestParameters{c.underAge},
                                   [&](std::optional<FormError> e) { updated = e; });
        ASSERT_TRUE(StepUntil([&] { return updated.has_value(); }));
        EXPECT_EQ(updated->has_value(), c.updateError);
        EXPECT_EQ(services->consent().consentStatus(), c.statusAfterUpdate);
        // After the update alone, a Required status does not allow ads yet; that row changes to
        // true only after the form below.
        EXPECT_EQ(services->consent().CanRequestAds(), c.statusAfterUpdate == ConsentStatus::NotRequired);

        services->consent().LoadAndShowConsentFormIfRequired(
            [&](std::optional<FormError> e) { formAnswer = e; });
        ASSERT_TRUE(StepUntil([&] { return formAnswer.has_value(); }));
        // The form call answers without an error in every row, including those where it shows
        // nothing.
        EXPECT_FALSE(formAnswer->has_value());
        EXPECT_EQ(services->desktopConsent().formShownCount() - formsBefore, c.formShown ? 1 : 0);
        EXPECT_EQ(services->consent().CanRequestAds(), c.canRequestAdsAtEnd);
    }
}

TEST_F(AppServicesTest, TrackingIsAuthorizedAndAnalyticsAvailable) {
    std::optional<TrackingStatus> tracking;
    std::optional<DependencyStatus> dependencies;
    EXPECT_EQ(services->tracking().trackingStatus(), TrackingStatus::NotDetermined);
    // The instance is null until the dependency check has answered, so callers must run that check
    // before using it.
    EXPECT_EQ(services->analytics().DefaultInstance(), nullptr);
    services->tracking().RequestTrackingAuthorization([&](TrackingStatus s) { tracking = s; });
    services->analytics().CheckAndFixDependencies([&](DependencyStatus s) { dependencies = s; });
    ASSERT_TRUE(StepUntil([&] { return tracking && dependencies; }));
    EXPECT_EQ(*tracking, TrackingStatus::Authorized);
    EXPECT_EQ(services->tracking().trackingStatus(), TrackingStatus::Authorized);
    EXPECT_EQ(*dependencies, DependencyStatus::Available);
    ASSERT_NE(services->analytics().DefaultInstance(), nullptr);
}

TEST_F(AppServicesTest, ReviewFlowIsRequestedThenLaunchedOnceAndNeedsTheNetwork) {
    // Kept past the first launch so that the same flow object can be offered a second time.
    std::shared_ptr<ReviewInfo> info;
    std::optional<ReviewErrorCode> requested, launched, relaunched;
    services->review().RequestReviewFlow([&](std::shared_ptr<ReviewInfo> i, ReviewErrorCode e) {
        info = i;
        requested = e;
    });
    ASSERT_TRUE(StepUntil([&] { return requested.has_value(); }));
    ASSERT_EQ(*requested, ReviewErrorCode::NoError);
    ASSERT_NE(info, nullptr);
    services->review().LaunchReviewFlow(info, [&](ReviewErrorCode e) { launched = e; });
    ASSERT_TRUE(StepUntil([&] { return launched.has_value(); }));
    EXPECT_EQ(*launched, ReviewErrorCode::NoError);
    EXPECT_EQ(services->desktopReview().shownCount(), 1);
    EXPECT_TRUE(Logged("review: prompt shown"));

    // A used flow cannot be launched again; offline, no flow can be requested.
    services->review().LaunchReviewFlow(info, [&](ReviewErrorCode e) { relaunched = e; });
    ASSERT_TRUE(StepUntil([&] { return relaunched.has_value(); }));
    EXPECT_EQ(*relaunched, ReviewErrorCode::InvalidRequest);
    // Still 1: the refused launch must not show another prompt.
    EXPECT_EQ(services->desktopReview().shownCount(), 1);

    config().offline = true;
    // The earlier NoError would otherwise satisfy the wait at once, before the offline answer
    // arrived.
    requested.reset();
    services->review().RequestReviewFlow([&](std::shared_ptr<ReviewInfo> i, ReviewErrorCode e) {
        info = i;
        requested = e;
    });
    ASSERT_TRUE(StepUntil([&] { return requested.has_value(); }));
    EXPECT_EQ(*requested, ReviewErrorCode::NetworkError);
    // Until this answer, info still held the used flow, so null shows that the callback really
    // passed an empty one.
    EXPECT_EQ(info, nullptr);
}

TEST(ServicesConfig, ReadsTheAdsSwitch) {
    // An empty optional marks text the parser must refuse. Matching is exact: "FILL" and "no-fill"
    // are not accepted as variants of the valid words.
    const std::pair<const char*, std::optional<AdsOutcome>> cases[] = {
        {"fill", AdsOutcome::Fill}, {"nofill", AdsOutcome::NoFill}, {"offline", AdsOutcome::Offline},
        {"", std::nullopt},         {"FILL", std::nullopt},         {"no-fill", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        AdsOutcome outcome = AdsOutcome::NoFill;
        EXPECT_EQ(ParseAdsOutcome(text, outcome), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(outcome, *expected) << text;
            // Converts back as well, so the parser and the name function have to agree on the
            // spelling.
            EXPECT_STREQ(AdsOutcomeName(outcome), text);
        }
    }
}
