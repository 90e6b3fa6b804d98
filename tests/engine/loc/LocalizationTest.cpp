// Localization: languages, switching, fallbacks and the shipped terms table.
#include "engine/core/Debug.h"
#include "engine/loc/Localization.h"

#include <gtest/gtest.h>

using engine::Localization;

namespace {

// Table, current language and listeners are static and shared by all tests, so they are cleared
// both before and after each one. Log lines are collected in between for the tests to search.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Clear();
        engine::Debug::SetEcho(false);
        // The line arrives as a view, so it is copied into a string that can outlive the call. The
        // sink captures this fixture and must be taken off again in TearDown.
        engine::Debug::SetSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override {
        engine::Debug::SetSink({});
        engine::Debug::SetEcho(true);
        Localization::Clear();
    }
    std::vector<std::string> log;
};

// The three lookups take the three ways: "Ok" has Korean text, "Only" has just English, and "Nope"
// is in no language and comes back as the term itself.
TEST_F(LocalizationTest, TranslatesFallsBackToEnglishThenToTheTermAndLogsOnce) {
    ASSERT_TRUE(Localization::LoadTable(R"({"languages": ["Korean", "English"], "terms": {
        "Ok": {"Korean": "확인", "English": "OK"}, "Only": {"English": "only english"}}})", "t"));
    EXPECT_EQ(Localization::GetAllLanguages(), (std::vector<std::string>{"Korean", "English"}));
    ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));
    EXPECT_EQ(Localization::GetTranslation("Ok"), "확인");
    EXPECT_EQ(Localization::GetTranslation("Only"), "only english");
    EXPECT_EQ(Localization::GetTranslation("Nope"), "Nope");
    // Asked for a second time on purpose: the count below must stay 1, so a missing text shown
    // every frame does not flood the log.
    Localization::GetTranslation("Nope");
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.find("\"Nope\"") != std::string::npos; }), 1);
}

TEST_F(LocalizationTest, FormatPutsTheArgumentsIntoTheTranslation) {
    ASSERT_TRUE(Localization::LoadTable(R"({"languages": ["Korean", "English"], "terms": {
        "In": {"Korean": "{0}초 뒤", "English": "in {0} s, {1} left, {0} again"}}})", "t"));
    Localization::SetCurrentLanguage("English");
    // A placeholder may appear more than once: both {0} become 12, and {1} becomes 3.
    EXPECT_EQ(Localization::Format("In", {"12", "3"}), "in 12 s, 3 left, 12 again");
    EXPECT_EQ(Localization::Format("In", {}), "in {0} s, {1} left, {0} again") << "no argument, no change";
    Localization::SetCurrentLanguage("Korean");
    // The argument is itself "{0}". Replacing until no placeholder is left would never end here.
    EXPECT_EQ(Localization::Format("In", {"{0}"}), "{0}초 뒤") << "an argument is put in once, not expanded";
}

TEST_F(LocalizationTest, SwitchingLanguageRaisesTheEventAndUnknownNamesAreRefused) {
    ASSERT_TRUE(Localization::LoadTable(R"({"languages": ["Korean", "English"], "terms": {}})", "t"));
    // English is set before the listener is added, so the switch to Korean is a real change and
    // the only one counted. The refused name must leave Korean in place and raise nothing.
    Localization::SetCurrentLanguage("English");
    int raised = 0;
    auto token = Localization::OnLocalizeEvent.Add([&] { ++raised; });
    EXPECT_TRUE(Localization::SetCurrentLanguage("Korean"));
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    EXPECT_EQ(raised, 1);
    // The listener refers to the local counter, so it is removed before that goes out of scope.
    Localization::OnLocalizeEvent.Remove(token);
}

// The first text is not valid JSON; the second is, but gives a term a plain string where an object
// of languages belongs. Each failure logs one line carrying the name passed to LoadTable.
TEST_F(LocalizationTest, MalformedTablesAreReportedByName) {
    EXPECT_FALSE(Localization::LoadTable("{", "broken.json"));
    EXPECT_FALSE(Localization::LoadTable(R"({"terms": {"Ok": "flat"}})", "flat.json"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("broken.json"), std::string::npos);
    EXPECT_NE(log[1].find("flat.json"), std::string::npos);
}

TEST_F(LocalizationTest, ShippedTermsCoverBothLanguages) {
    // The macro must expand to a string literal, as it is joined with the path at compile time.
    ASSERT_TRUE(Localization::LoadFile(MARVASK_SOURCE_DIR "/content/loc/Terms.json"));
    for (const char* term : {"Skip", "GoHome", "BuyMessage", "GetSkill", "GetTransform", "GetAssemblyPart", "GetMark",
                             "Congratulate", "Ok", "Cancel", "AppReviewMsg", "LoadingAdMsg", "NetErrorMsg",
                             "LoadCloudMsg", "SaveCloudMsg", "Complete", "Fail"}) {
        // The language is named in each call, so the check does not depend on a current language.
        EXPECT_TRUE(Localization::TryGetTranslation(term, "Korean")) << term;
        EXPECT_TRUE(Localization::TryGetTranslation(term, "English")) << term;
    }
}

}  // namespace
