// Desktop game service: sign-in, saved games as files with atomic replace and last known good.
#include <fstream>
#include <optional>

#include "support/ServicesFixture.h"

using namespace engine;

namespace {

// Drives the game service through its callback interface and checks both the answers and the files
// left on disk. The fixture's helpers make each asynchronous call look synchronous: they pass a
// callback that fills an optional, step frames until it is set, then return the answer. Save
// chains an open with a commit and Load an open with a read, the metadata from the open carrying
// the saved game to the second call. Opening needs a signed-in user, so tests that expect it to
// succeed sign in first. The damage tests write bytes straight into the store's files between a
// save and a load.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class GameServiceTest : public test::ServicesTest {
protected:
    IGameService& game() { return services->gameService(); }

    SignInStatus SignIn() {
        // Empty means no answer yet, which keeps a missing answer apart from every real status
        // value.
        std::optional<SignInStatus> status;
        game().Authenticate([&](SignInStatus s) { status = s; });
        EXPECT_TRUE(StepUntil([&] { return status.has_value(); }));
        // A failed EXPECT does not leave the function, so after a timeout the optional may still
        // be empty; the fallback gives the caller an error status instead of reading an empty
        // optional.
        return status.value_or(SignInStatus::InternalError);
    }
    std::pair<SavedGameStatus, SavedGameMetadata> Open(const std::string& name) {
        std::optional<std::pair<SavedGameStatus, SavedGameMetadata>> result;
        game().OpenWithAutomaticConflictResolution(name, [&](SavedGameStatus s, SavedGameMetadata m) {
            result = {s, m};
        });
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result.value_or(std::pair{SavedGameStatus::InternalError, SavedGameMetadata{}});
    }
    // The bytes are copied by range into a string, so tests can compare them with literals and a
    // zero byte would not cut them short.
    std::pair<SavedGameStatus, std::string> Read(const SavedGameMetadata& game_) {
        std::optional<std::pair<SavedGameStatus, std::string>> result;
        game().ReadBinaryData(game_, [&](SavedGameStatus s, std::vector<uint8_t> d) {
            result = {s, std::string(d.begin(), d.end())};
        });
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result.value_or(std::pair{SavedGameStatus::InternalError, std::string()});
    }
    SavedGameStatus Commit(const SavedGameMetadata& game_, const std::string& text) {
        std::optional<SavedGameStatus> status;
        game().CommitUpdate(game_, Bytes(text), [&](SavedGameStatus s, SavedGameMetadata m) {
            status = s;
            // Checked on every commit that answers, refused ones included: the metadata handed
            // back must be closed even when the status is BadInputError or TimeoutError.
            EXPECT_FALSE(m.isOpen);
        });
        EXPECT_TRUE(StepUntil([&] { return status.has_value(); }));
        return status.value_or(SavedGameStatus::InternalError);
    }
    // Open, write, done.
    void Save(const std::string& name, const std::string& text) {
        auto [status, meta] = Open(name);
        // ASSERT macros return from the function they stand in, so Save has to return void, and a
        // failure here ends Save but not the test that called it.
        ASSERT_EQ(status, SavedGameStatus::Success);
        ASSERT_EQ(Commit(meta, text), SavedGameStatus::Success);
    }
    // Nothing here closes the saved game after the read. Tests that load and then save the same
    // name therefore rely on a second open being accepted without a commit in between.
    std::pair<SavedGameStatus, std::string> Load(const std::string& name) {
        auto [status, meta] = Open(name);
        // Passes on the reason the open failed; reading with that metadata would hide it behind a
        // second error.
        if (status != SavedGameStatus::Success) return {status, ""};
        return Read(meta);
    }
    std::filesystem::path File(const std::string& name) const {
        return services->desktopGameService().store().MainFile(name);
    }
    static void WriteRaw(const std::filesystem::path& path, const std::string& text) {
        // The temporary stream truncates the file, writes, and closes at the end of the statement,
        // so the bytes are there for the next call. Binary mode keeps newlines as given. It does
        // not create a missing folder.
        std::ofstream(path, std::ios::binary) << text;
    }
};

}  // namespace

TEST_F(GameServiceTest, SignInSucceedsUnlessOfflineOrRefused) {
    struct Case {
        const char* name;
        bool offline, allowed;
        SignInStatus expected;
    };
    // The offline row leaves sign-in allowed and the refused row stays online, so each error has
    // one possible cause.
    const Case cases[] = {
        {"online", false, true, SignInStatus::Success},
        {"offline", true, true, SignInStatus::NetworkError},
        {"refused", false, false, SignInStatus::Canceled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row signs in successfully; without signing out, that user would still be there
        // when the later rows expect nobody.
        game().SignOut();
        config().offline = c.offline;
        config().signInAllowed = c.allowed;
        std::optional<SignInStatus> status;
        // Calls the service directly because SignIn() would step on until the answer came, and the
        // check below needs the state after exactly one frame.
        game().Authenticate([&](SignInStatus s) { status = s; });
        Step();
        EXPECT_FALSE(status.has_value()) << "a sign-in answers a few frames later";
        ASSERT_TRUE(StepUntil([&] { return status.has_value(); }));
        EXPECT_EQ(*status, c.expected);
        bool signedIn = c.expected == SignInStatus::Success;
        EXPECT_EQ(game().IsAuthenticated(), signedIn);
        EXPECT_EQ(game().LocalUser().userName, signedIn ? config().userName : "");
        EXPECT_EQ(game().LocalUser().id, signedIn ? config().userId : "");
    }
}

TEST_F(GameServiceTest, SavedGameRoundTripsThroughAFileInTheCloudFolder) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    auto fresh = Load("MarvaskUserCloudData");
    EXPECT_EQ(fresh.first, SavedGameStatus::Success);
    EXPECT_EQ(fresh.second, "") << "a saved game that was never written reads empty";

    // Quotes, backslashes and characters outside ASCII, so any escaping or change of encoding on
    // the way to the file and back would show.
    const std::string record = R"({"s":"{\"a\":1}","sl":"{}"} é ✓)";
    Save("MarvaskUserCloudData", record);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "cloud" / "MarvaskUserCloudData.sav"));
    EXPECT_EQ(Load("MarvaskUserCloudData"), std::pair(SavedGameStatus::Success, record));
    // Much shorter than the record before it, so bytes left over from the old contents would show
    // up in the next load.
    Save("MarvaskUserCloudData", "second");
    EXPECT_EQ(Load("MarvaskUserCloudData").second, "second");

    // A commit closes the saved game: reading or writing it again needs a new open.
    auto [status, meta] = Open("MarvaskUserCloudData");
    ASSERT_EQ(Commit(meta, "third"), SavedGameStatus::Success);
    EXPECT_EQ(Read(meta).first, SavedGameStatus::BadInputError);
    EXPECT_EQ(Commit(meta, "fourth"), SavedGameStatus::BadInputError);
    // The refused "fourth" must not have reached the file, so a new open still finds "third".
    EXPECT_EQ(Load("MarvaskUserCloudData").second, "third");
}

TEST_F(GameServiceTest, SavedGamesNeedSignInAndTheNetwork) {
    EXPECT_EQ(Open("Game").first, SavedGameStatus::AuthenticationError);
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    auto [status, meta] = Open("Game");
    ASSERT_EQ(status, SavedGameStatus::Success);
    // Switched off between the open and the commit, so the commit fails for lack of a network and
    // not for lack of an open saved game.
    config().offline = true;
    EXPECT_EQ(Commit(meta, "data"), SavedGameStatus::TimeoutError);
    EXPECT_EQ(Open("Game").first, SavedGameStatus::TimeoutError);
    EXPECT_FALSE(std::filesystem::exists(File("Game")));
}

TEST_F(GameServiceTest, UnsafeNamesAreRefused) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    // The zero-byte name is built with an explicit length because a plain literal would end at the
    // zero and become just "nul". The last entry, 101 characters, is one more than the longest
    // name accepted below.
    const std::string unsafe[] = {"",           ".",          "..",
                                  "../escape",  "a/b",        "a\\b",
                                  "/abs",       "a..b",       ".hidden",
                                  "tab\tname",  "new\nline",  std::string("nul\0x", 5),
                                  "space name", "semi;colon", std::string(101, 'a')};
    for (const std::string& name : unsafe) {
        EXPECT_FALSE(IsSafeSavedGameName(name)) << name;
        EXPECT_EQ(Open(name).first, SavedGameStatus::BadInputError) << name;
    }
    for (const std::string& name :
         {std::string("MarvaskUserCloudData"), std::string("a-b_c.d~1"), std::string(100, 'z')})
        EXPECT_TRUE(IsSafeSavedGameName(name)) << name;
    EXPECT_TRUE(Logged("refused the unsafe name"));
    // Where "../escape" would land if it were joined to the cloud folder: cloud/../escape.sav is
    // escape.sav in the data folder.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "escape.sav"));
    // The folder may not exist, as nothing was saved, and is_empty throws for a missing path, so
    // existence is tested first.
    EXPECT_TRUE(!std::filesystem::exists(dataDir / "cloud") || std::filesystem::is_empty(dataDir / "cloud"));
}

TEST_F(GameServiceTest, TornOrUnreadableWritesFallBackToTheLastKnownGoodVersion) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    const auto& store = services->desktopGameService().store();

    // A write that stopped before its rename leaves a temporary file: the old version stands.
    Save("Game", "first");
    WriteRaw(store.TempFile("Game"), "MVSAVE1 999 0\nhalf");
    EXPECT_EQ(Load("Game"), std::pair(SavedGameStatus::Success, std::string("first")));
    // Loading also clears away the leftover temporary file.
    EXPECT_FALSE(std::filesystem::exists(store.TempFile("Game")));

    // A newest version that cannot be read (torn, or damaged on disk): the previous good one is used.
    Save("Game", "second");
    // Each row replaces the whole main file and expects "first" again, so a fallback load must
    // leave the good copy intact for the next row.
    for (const std::string damage : {"", "MVSAVE1 6 0\nsecond", "garbage", "MVSAVE1 6 abc\nsec"}) {
        WriteRaw(File("Game"), damage);
        EXPECT_EQ(Load("Game"), std::pair(SavedGameStatus::Success, std::string("first"))) << damage;
    }
    EXPECT_TRUE(Logged("using the last known good one"));

    // Saving over a damaged file keeps the good copy good, and the new data reads back.
    Save("Game", "third");
    EXPECT_EQ(Load("Game").second, "third");
    // Damages "third" to reveal the copy behind it. The main file was already damaged when "third"
    // was saved, so that save had no newer good version to keep than "first".
    WriteRaw(File("Game"), "garbage");
    EXPECT_EQ(Load("Game").second, "first") << "the damaged version never became the good copy";
}

TEST_F(GameServiceTest, AnUnreadableSavedGameWithoutAGoodCopyFailsToReadAndCanBeReplaced) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    // No save has run yet, and WriteRaw cannot create the folder itself.
    std::filesystem::create_directories(dataDir / "cloud");
    WriteRaw(File("Game"), "not a saved game");
    // Save below needs an open of this same damaged file to succeed, so the error is expected from
    // the read.
    EXPECT_EQ(Load("Game").first, SavedGameStatus::InternalError);
    EXPECT_TRUE(Logged("cannot be read"));

    Save("Game", "fresh");
    EXPECT_EQ(Load("Game"), std::pair(SavedGameStatus::Success, std::string("fresh")));
    const auto damaged = services->desktopGameService().store().DamagedFile("Game");
    std::ifstream in(damaged, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a saved game") << "the damaged bytes are set aside, not dropped";
}
