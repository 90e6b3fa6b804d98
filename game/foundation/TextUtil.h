// TextUtil: putting text on the system clipboard (e.g. a player id to send to support).
#pragma once

#include <string>

namespace Pellix::Util {

class TextUtil {
public:
    static void CopyToClipboard(const std::string& text);
};

}  // namespace Pellix::Util
