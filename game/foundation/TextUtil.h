// TextUtil: putting text on the system clipboard (e.g. a player id to send to support).
#pragma once

#include <functional>
#include <string>

namespace Pellix::Util {

class TextUtil {
public:
    static void CopyToClipboard(const std::string& text);
    // Where the text goes (the program sets it from the platform layer); unset, a clipboard
    // private to this run keeps it.
    static inline std::function<void(const std::string&)> clipboardWriter;
    // The private clipboard's text.
    static const std::string& LastCopiedText();
};

}  // namespace Pellix::Util
