// The ad steps of scenario files: their timeouts are checked when the file is read.
#include <gtest/gtest.h>

#include "engine/input/Scenario.h"
#include "game/services/adscreen/AdScreenOverlay.h"

namespace {

TEST(AdScenarioSteps, TimeoutsThatNeverEndAreRefusedWhenTheFileIsRead) {
    Pellix::Ad::RegisterAdScenarioCommands();
    for (const char* bad : {"ad-close inf\n", "ad-close -1\n", "ad-show 1 1e300\n", "ad-show 1 nan\n"}) {
        std::string error;
        EXPECT_FALSE(engine::Scenario::Parse(bad, "ads.txt", &error)) << bad;
        EXPECT_EQ(error.rfind("ads.txt:1: TIMEOUT needs a time from 0 to 86400 seconds", 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(engine::Scenario::Parse("ad-show 1 2.5\nad-close 30\n", "ads.txt", &error)) << error;
}

}  // namespace
