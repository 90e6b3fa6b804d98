// Application services: safe area, reachability, URL opening, clipboard, data-folder files, and a
// headless window with a GL context.
#include <filesystem>
#include <fstream>

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// The override and the screen size are static state of Screen, so the test clears the override at
// its start and again at its end; one left set would still apply to whatever runs next.
TEST(ScreenSafeArea, OverrideIsParsedAndKeptInsideTheScreen) {
    Screen::SetSize(1000, 500);
    Screen::SetSafeAreaOverride(std::nullopt);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1000, 500}));
    struct Case {
        const char* text;
        std::optional<Rect> parsed;
        Rect applied;
    };
    // The parser keeps numbers as written, and the limit is applied only when the area is read.
    // For "-20,10,2000,480" on a 1000 by 500 screen, the left edge moves from -20 to 0 and the
    // right edge is cut from 1980 to 1000, while rows 10 to 490 already fit.
    const Case cases[] = {
        {"80,0,840,500", Rect{80, 0, 840, 500}, {80, 0, 840, 500}},
        {"-20,10,2000,480", Rect{-20, 10, 2000, 480}, {0, 10, 1000, 480}},
        {"0,0,0,10", std::nullopt, {0, 0, 1000, 500}},
        {"1,2,3", std::nullopt, {0, 0, 1000, 500}},
        {"1,2,3,4x", std::nullopt, {0, 0, 1000, 500}},
    };
    for (const Case& c : cases) {
        auto parsed = Screen::ParseSafeArea(c.text);
        EXPECT_EQ(parsed, c.parsed) << c.text;
        // Text that does not parse yields nullopt, which removes the override, so these cases
        // expect the full screen and not the area of the case before.
        Screen::SetSafeAreaOverride(parsed);
        EXPECT_EQ(Screen::safeArea(), c.applied) << c.text;
    }
    Screen::SetSafeAreaOverride(std::nullopt);
}

class PlatformServices : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = std::make_unique<test::TempDir>("platform");
        dataDir = folder->path();
        // The engine made by the base SetUp is destroyed before the next is built, so two engines
        // never exist side by side here.
        engine_.reset();
        EngineConfig config;
        config.dataDir = dataDir;
        config.fixedFrameTime = 0.1f;
        engine_ = std::make_unique<Engine>(config);
    }
    // The opener and the offline switch are static and outlive the engine, so they are put back by
    // hand. The folder is deleted last, after the base has finished its own teardown.
    void TearDown() override {
        Platform::SetUrlOpener({});
        Platform::SetOffline(false);
        EngineTest::TearDown();
        folder.reset();
    }
    std::unique_ptr<test::TempDir> folder;
    std::filesystem::path dataDir;
};

TEST_F(PlatformServices, OfflineSwitchMakesTheNetworkUnreachable) {
    Platform::SetOffline(true);
    EXPECT_EQ(Platform::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(PlatformServices, OpenUrlRefusesUnsafeTextAndPassesSafeUrlsWhole) {
    std::vector<std::string> opened;
    // The opener holds a reference to a local vector, so it must not be called once the test body
    // has ended; TearDown replaces it.
    Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Platform::OpenURL("https://example.org/a?b=c&d=e"));
    EXPECT_TRUE(Platform::OpenURL("mailto:hello@example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b",
                            "https://a\nb", "-flag", ""})
        EXPECT_FALSE(Platform::OpenURL(bad)) << bad;
    // Comparing the whole list also proves that no refused text reached the opener.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/a?b=c&d=e", "mailto:hello@example.org"}));
}

TEST_F(PlatformServices, HeadlessRunsOnlyLogTheUrl) {
    EXPECT_TRUE(Platform::OpenURL("https://example.org/"));
    EXPECT_TRUE(Logged("OpenURL: https://example.org/"));
}

TEST_F(PlatformServices, ClipboardKeepsTextWithoutAWindow) {
    Platform::SetClipboardText("로봇 copy");
    EXPECT_EQ(Platform::GetClipboardText(), "로봇 copy");
}

TEST_F(PlatformServices, TextFilesLiveInTheDataFolderAndWritesReplaceWhole) {
    EXPECT_EQ(Platform::persistentDataPath(), dataDir.string());
    EXPECT_FALSE(Platform::ReadAllText("Theme.txt"));
    ASSERT_TRUE(Platform::WriteAllText("Theme.txt", "first"));
    ASSERT_TRUE(Platform::WriteAllText("Theme.txt", "second"));
    EXPECT_EQ(Platform::ReadAllText("Theme.txt"), "second");
    EXPECT_TRUE(Platform::FileExists((dataDir / "Theme.txt").string()));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Theme.txt.tmp"));
    // A write that cannot happen leaves the old file as it was.
    ASSERT_TRUE(Platform::WriteAllText("Blocked.txt", "kept"));
    // A folder now occupies the temporary name, so the write fails while the finished file is
    // still untouched.
    std::filesystem::create_directories(dataDir / "Blocked.txt.tmp");
    EXPECT_FALSE(Platform::WriteAllText("Blocked.txt", "lost"));
    EXPECT_EQ(Platform::ReadAllText("Blocked.txt"), "kept");
    EXPECT_TRUE(Logged("WriteAllText"));
    // Missing parent folders are created by the write, and the read below shows that a full path
    // works as well as a relative one.
    ASSERT_TRUE(Platform::WriteAllText("sub/dir/Piece.txt", "made"));
    EXPECT_EQ(Platform::ReadAllText((dataDir / "sub/dir/Piece.txt").string()), "made");
}

TEST(Window, HeadlessWindowHasAGlContextOfTheRequestedSize) {
    WindowConfig config;
    config.width = 200;
    config.height = 100;
    config.headless = true;
    std::string error;
    auto window = Window::Open(config, &error);
    // Machines without offscreen OpenGL skip the test, so a missing driver does not count as a
    // failure.
    if (!window) GTEST_SKIP() << "no offscreen OpenGL context: " << error;
    EXPECT_EQ(window->drawableSize(), Vector2Int(200, 100));
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
    EXPECT_FALSE(window->glRenderer().empty());
}

}  // namespace
