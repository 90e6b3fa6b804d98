// Progress that cannot be saved: the game goes on with what it has, a parent is told once on screen in
// the current language, and what was saved before stays in the store.
#include <sqlite3.h>

#include "game/data/UserManager.h"
#include "game/flow/FlowTestSupport.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SaveProblemNotice.h"
#include "game/ui/UIPopupAlert.h"

namespace {

// Lets one save succeed, then makes the preference database refuse writes and checks what the
// player keeps, what is shown and what the store still holds. The strings saved before the failure
// are the baseline: later additions must live on in the user data while the stored values stay as
// they were. The database is reached through the fixture's `root` folder, so that path must be the
// file the game itself writes to.
class SaveProblemNoticeTest : public flowtest::GameTest {
protected:
    // The file refuses every write from now on, as a full disk would.
    void FillTheDisk() {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((root / "data" / "prefs.sqlite").c_str(), &db), SQLITE_OK);
        // Both triggers are needed, as a new key arrives as an insert and an existing one may be
        // updated. ABORT undoes the statement and returns an error to the writer, while reads go
        // on working.
        for (const char* sql : {"CREATE TRIGGER fullInsert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk is full'); END;",
                                "CREATE TRIGGER fullUpdate BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"})
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // The triggers are part of the database file, so they still act on the game's own
        // connection after this one closes.
        sqlite3_close(db);
    }
    int AlertsShowing() const {
        int open = 0;
        // Empty entries, pooled popups and popups without an alert part do not count.
        for (const auto& popup : PopupManager::Instance->allPools)
            if (popup && !popup->InPool() && popup->FindPopupPart<UIPopupAlert>()) ++open;
        return open;
    }
};

TEST_F(SaveProblemNoticeTest, AFailedSaveIsToldOnceAndNothingSavedBeforeIsLost) {
    LoadScene("IntroScene");
    UserManager* user = UserManager::Instance;
    ASSERT_NE(user, nullptr);
    user->AddCharacter(3);
    // Read after the last save that works and before the disk fills, so these are the values that
    // must survive.
    const std::string savedS = engine::PlayerPrefs::GetString("s"), savedSL = engine::PlayerPrefs::GetString("sl");
    Step(2);
    EXPECT_EQ(AlertsShowing(), 0);

    FillTheDisk();
    user->AddCharacter(5);
    user->AddCharacter(6);
    EXPECT_TRUE(user->IsHaveCharacter(5) && user->IsHaveCharacter(6)) << "the game goes on with what it has";
    Step(2);
    // Two saves have failed by now, at characters 5 and 6, but only one alert may be open.
    ASSERT_EQ(AlertsShowing(), 1);
    UIPopupAlert* alert = nullptr;
    for (const auto& popup : PopupManager::Instance->allPools)
        if (popup && !popup->InPool()) alert = popup->FindPopupPart<UIPopupAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->messageText->text, engine::Localization::GetTranslation(SaveProblemNotice::kMessageTerm));
    EXPECT_NE(alert->messageText->text, SaveProblemNotice::kMessageTerm) << "the term has a text";
    EXPECT_FALSE(alert->noPanel->activeSelf()) << "one button";
    alert->gameObject()->GetComponent<UIPopupBehaviour>()->Hide();

    // The alert was hidden first, so a repeated notice would show up here as a count of 1.
    user->AddCharacter(7);
    Step(4);
    EXPECT_EQ(AlertsShowing(), 0) << "told once for the whole run of failures";
    EXPECT_EQ(LogCount("Progress could not be saved"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("s"), savedS);
    EXPECT_EQ(engine::PlayerPrefs::GetString("sl"), savedSL);
    // A separate store opened on the same file shows what is really on disk, not just what the
    // running game returns.
    engine::PrefsStore reopened(root / "data" / "prefs.sqlite");
    EXPECT_EQ(reopened.GetString("sl"), savedSL) << "the file keeps the last save";
}

}  // namespace
