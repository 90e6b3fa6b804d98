// The clipboard operation (the platform's clipboard: the system's with a window, else private).
#include "game/foundation/TextUtil.h"

#include "engine/platform/Platform.h"

namespace Pellix::Util {

void TextUtil::CopyToClipboard(const std::string& text) {
    engine::Platform::SetClipboardText(text);
}

}  // namespace Pellix::Util
