// Pointer-over-interface and network tests, and the clipboard.
#include "engine/ui/UiTestFixture.h"

#include "game/foundation/SystemUtil.h"
#include "game/foundation/TextUtil.h"

#include "engine/core/Layers.h"
#include "engine/ui/Image.h"

using Pellix::Util::SystemUtil;

namespace {

class SystemUtilTest : public test::UiTest {};

TEST_F(SystemUtilTest, PointerOverInterfaceCountsOnlyElementsOnTheUiLayer) {
    auto* canvas = MakeCanvas();
    auto* ui = MakeElement<engine::Image>("Button", canvas->transform(), {100, 100}, {-200, 0});
    ui->gameObject()->layer = engine::LayerMask::NameToLayer("UI");
    auto* over = MakeElement<engine::Image>("Mark", canvas->transform(), {100, 100}, {200, 0});
    over->gameObject()->layer = engine::LayerMask::NameToLayer("OverUI");
    Step();
    pointers.Press(0, {440, 360});
    Step();
    EXPECT_TRUE(SystemUtil::IsPointerOverInterface());
    pointers.MoveTo(0, {840, 360});
    Step();
    EXPECT_FALSE(SystemUtil::IsPointerOverInterface());
    EXPECT_TRUE(SystemUtil::IsPointerOverLayers(engine::LayerMask::GetMask({"UI", "OverUI"})));
    pointers.MoveTo(0, {640, 100});
    Step();
    EXPECT_FALSE(SystemUtil::IsPointerOverLayers(engine::LayerMask::Everything));
}

TEST_F(SystemUtilTest, ReachabilityAndClipboardGoThroughThePlatform) {
    EXPECT_TRUE(SystemUtil::InternetReachable());
    SystemUtil::networkReachable = [] { return false; };
    EXPECT_FALSE(SystemUtil::InternetReachable());
    SystemUtil::networkReachable = {};

    std::string written;
    Pellix::Util::TextUtil::clipboardWriter = [&](const std::string& t) { written = t; };
    Pellix::Util::TextUtil::CopyToClipboard("마르바스크 1234");
    Pellix::Util::TextUtil::clipboardWriter = {};
    EXPECT_EQ(written, "마르바스크 1234");
    EXPECT_EQ(Pellix::Util::TextUtil::LastCopiedText(), "마르바스크 1234");
}

}  // namespace
