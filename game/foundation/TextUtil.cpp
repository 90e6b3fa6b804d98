// The clipboard operation.
#include "game/foundation/TextUtil.h"

namespace Pellix::Util {

namespace {
std::string& privateClipboard() {
    static std::string text;
    return text;
}
}  // namespace

void TextUtil::CopyToClipboard(const std::string& text) {
    privateClipboard() = text;
    if (clipboardWriter) clipboardWriter(text);
}

const std::string& TextUtil::LastCopiedText() { return privateClipboard(); }

}  // namespace Pellix::Util
