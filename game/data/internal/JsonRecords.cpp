// Text helpers of the game's JSON records: safe parsing, depth check and compact writing.
#include "game/data/internal/JsonRecords.h"

#include "engine/core/Document.h"
#include "engine/core/FloatText.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace DataJson {
namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    auto continuation = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < s.size() && byte(i) >= low && byte(i) <= high;
    };
    // Reads the first byte unchecked, so `s` must not be empty; AppendString only calls this while
    // a byte remains.
    unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 are left out because they could only encode ASCII in two bytes, an
    // overlong form UTF-8 forbids.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // The second byte has a tighter range after two leads: below 0xA0 after 0xE0 would be
        // overlong, and above 0x9F after 0xED would be a UTF-16 surrogate.
        unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // Likewise, below 0x90 after 0xF0 is overlong, and above 0x8F after 0xF4 lies past
        // U+10FFFF.
        unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string& error, int maxDepth) {
    if (engine::Documents::NestsDeeperThan(text, maxDepth)) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    // The library reports malformed text by throwing; the message becomes `error`, which stays
    // untouched on success.
    try {
        return Json::parse(text);
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

void AppendString(std::string& out, std::string_view text) {
    static const char* const hex = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                // Only the bad byte is skipped, so the next one is examined afresh: bytes E2 41
                // give U+FFFD followed by "A".
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void AppendInt(std::string& out, long long value) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room. to_chars writes no terminator, hence the append up to result.ptr.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no infinities; reads back as the field's default
        return;
    }
    out += engine::ShortestFloatText(value);
}

std::string Shown(const Json& value) {
    // With the default handler dump throws on invalid UTF-8; replacing keeps message building from
    // failing on it. Indent -1 keeps the text on one line.
    std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // 60 bytes stay whole; 61 become the first 57 plus three dots, 60 again.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    return shown;
}

}  // namespace DataJson
