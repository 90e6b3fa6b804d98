// PrintBigInteger on GMP integers: each operation parses its texts, computes exactly and prints the result.
#include "game/foundation/PrintBigInteger.h"

#include "engine/core/Debug.h"

#include <gmpxx.h>

#include <cmath>
#include <optional>

namespace Pellix::Util {
namespace {

// Does exact integer arithmetic on decimal texts. Read checks and parses each operand, GMP
// computes, and Text prints the result. A failure is logged and gives "0", or 0 from Compare, so
// callers cannot tell it from a real zero. Float factors become whole hundredths first, and Power
// checks the size of a result before computing it. Parse shortens large values for display.
constexpr size_t kShownTextLength = 64;

void ReportError(std::string_view operation, std::string_view problem) {
    engine::Debug::LogError("PrintBigInteger." + std::string(operation) + ": " + std::string(problem));
}

// The text in quotes for a message, cut short when it is long.
std::string Quoted(std::string_view text) {
    if (text.size() <= kShownTextLength) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kShownTextLength)) + "...\" (" + std::to_string(text.size()) +
           " characters)";
}

bool IsDecimalInteger(std::string_view text) {
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    // Rejects both an empty text and a lone minus sign. A plus sign or a space fails below, while
    // leading zeros pass.
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The value of a decimal text, or nothing (reported) when the text is not one.
std::optional<mpz_class> Read(std::string_view operation, std::string_view text) {
    // Checked first because set_str also accepts white space, and its return value is not looked
    // at below.
    if (!IsDecimalInteger(text)) {
        ReportError(operation, Quoted(text) + " is not a decimal integer");
        return std::nullopt;
    }
    mpz_class value;
    value.set_str(std::string(text), 10);
    return value;
}

// floor(m * 100) in float arithmetic, so a factor written with two decimals keeps them.
std::optional<mpz_class> Hundredths(std::string_view operation, float m) {
    // 1.15f is stored slightly below 1.15, but the float product rounds to 115, where double
    // arithmetic would floor to 114. Further decimals are dropped: 1.239 gives 123.
    float hundredths = std::floor(m * 100.0f);
    // Catches NaN, infinity and finite factors whose product overflows, before the conversion to
    // an integer, which needs a finite value.
    if (!std::isfinite(hundredths)) {
        ReportError(operation, "the factor " + std::to_string(m) + " is not a finite number");
        return std::nullopt;
    }
    return mpz_class(static_cast<double>(hundredths));
}

// base^e, refused (reported) when e is negative or the result would exceed MaxResultBits.
std::optional<mpz_class> Power(std::string_view operation, const mpz_class& base, int e) {
    if (e < 0) {
        ReportError(operation, "the exponent " + std::to_string(e) + " is negative");
        return std::nullopt;
    }
    // A power needs at most about e times the bits of its base, so with e = 10 the base may use a
    // tenth of MaxResultBits. Bases 0, 1 and -1 do not grow and skip the limit; e = 0 skips it
    // too, which also avoids dividing by zero, and gives 1.
    if (e > 0 && abs(base) > 1 && mpz_sizeinbase(base.get_mpz_t(), 2) > PrintBigInteger::MaxResultBits / e) {
        ReportError(operation, "the power " + std::to_string(e) + " of a " +
                                   std::to_string(mpz_sizeinbase(base.get_mpz_t(), 10)) +
                                   "-digit value is too large");
        return std::nullopt;
    }
    mpz_class result;
    mpz_pow_ui(result.get_mpz_t(), base.get_mpz_t(), static_cast<unsigned long>(e));
    return result;
}

std::string Text(const mpz_class& value) { return value.get_str(10); }

// The UTF-8 text of one character code (U+FFFD where the code is not a character).
std::string Utf8(unsigned long code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        // Code 0xE9 becomes the bytes 0xC3 0xA9: the upper bits go in the lead byte, the low six
        // in the next.
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

}  // namespace

int PrintBigInteger::Compare(std::string_view a, std::string_view b) {
    auto x = Read("Compare", a);
    auto y = Read("Compare", b);
    if (!x || !y) return 0;
    int order = cmp(*x, *y);
    // Reduces the sign of cmp, whose size is unspecified, to -1, 0 or 1.
    return (order > 0) - (order < 0);
}

std::string PrintBigInteger::Add(std::string_view a, std::string_view b) {
    auto x = Read("Add", a);
    auto y = Read("Add", b);
    if (!x || !y) return "0";
    return Text(*x + *y);
}

std::string PrintBigInteger::Add(std::vector<std::string>& list) {
    // Goes into the caller's own list and stays there after the call; the sum is unchanged by it.
    list.emplace_back("0");
    mpz_class sum;
    for (const std::string& entry : list) {
        auto value = Read("Add", entry);
        // One unreadable entry discards the partial sum.
        if (!value) return "0";
        sum += *value;
    }
    return Text(sum);
}

std::string PrintBigInteger::Subtract(std::string_view a, std::string_view b) {
    auto x = Read("Subtract", a);
    auto y = Read("Subtract", b);
    if (!x || !y) return "0";
    return Text(*x - *y);
}

std::string PrintBigInteger::Multiple(std::string_view a, std::string_view b) {
    auto x = Read("Multiple", a);
    auto y = Read("Multiple", b);
    if (!x || !y) return "0";
    return Text(*x * *y);
}

std::string PrintBigInteger::Multiple(std::string_view a, float m) {
    auto x = Read("Multiple", a);
    auto factor = Hundredths("Multiple", m);
    if (!x || !factor) return "0";
    mpz_class product = *x * *factor;
    mpz_class result;
    // Multiplying before dividing keeps the fraction until the end: "7" times 1.15 is 805 / 100,
    // cut to 8. Negative products are cut toward zero as well.
    mpz_tdiv_q_ui(result.get_mpz_t(), product.get_mpz_t(), 100);
    return Text(result);
}

std::string PrintBigInteger::Divide(std::string_view a, std::string_view b) {
    auto x = Read("Divide", a);
    auto y = Read("Divide", b);
    if (!x || !y) return "0";
    if (*y == 0) {
        ReportError("Divide", "division by zero (" + Quoted(a) + " / " + Quoted(b) + ")");
        return "0";
    }
    mpz_class result;
    // Rounds toward zero, so -7 / 2 gives -3.
    mpz_tdiv_q(result.get_mpz_t(), x->get_mpz_t(), y->get_mpz_t());
    return Text(result);
}

std::string PrintBigInteger::Remainder(std::string_view a, std::string_view b) {
    auto x = Read("Remainder", a);
    auto y = Read("Remainder", b);
    if (!x || !y) return "0";
    if (*y == 0) {
        ReportError("Remainder", "division by zero (" + Quoted(a) + " % " + Quoted(b) + ")");
        return "0";
    }
    mpz_class result;
    // The remainder takes the sign of the dividend, matching Divide: -7 % 2 gives -1, and -3 * 2 -
    // 1 is -7.
    mpz_tdiv_r(result.get_mpz_t(), x->get_mpz_t(), y->get_mpz_t());
    return Text(result);
}

std::string PrintBigInteger::Pow(std::string_view a, int e) {
    auto x = Read("Pow", a);
    if (!x) return "0";
    auto result = Power("Pow", *x, e);
    return result ? Text(*result) : "0";
}

std::string PrintBigInteger::Leveling(std::string_view a, float m, int e) {
    auto x = Read("Leveling", a);
    auto factor = Hundredths("Leveling", m);
    if (!x || !factor) return "0";
    auto grown = Power("Leveling", *factor, e);
    if (!grown) return "0";
    // The size limit applies to this power as well, so a large e can be refused here even when the
    // factor's own power passed.
    auto scale = Power("Leveling", mpz_class(100), e);
    if (!scale) return "0";
    mpz_class product = *x * *grown;
    mpz_class result;
    // Rounds once, after all e steps: "10" with 1.15 and e = 2 is 10 * 13225 / 10000, giving 13,
    // while cutting after each step would give 11 and then 12.
    mpz_tdiv_q(result.get_mpz_t(), product.get_mpz_t(), scale->get_mpz_t());
    return Text(result);
}

std::string PrintBigInteger::ParseLeveling(std::string_view a, float m, int e) {
    return Parse(Leveling(a, m, e));
}

std::string PrintBigInteger::Parse(std::string_view a) {
    auto x = Read("Parse", a);
    if (!x) return "0";
    std::string digits = Text(*x);
    // Negative values of any size leave here too, so the digit count below never includes a minus
    // sign.
    if (*x < 10000) return digits;
    // Chosen so that two to four digits remain: 12345 has 5 digits, k = 1, and prints "12a";
    // 9999999 still has k = 1 and prints "9999a"; 10000000 has k = 2 and prints "10b".
    unsigned long k = (digits.size() - 2) / 3;
    mpz_class unit;
    mpz_ui_pow_ui(unit.get_mpz_t(), 10, 3 * k);
    mpz_class shown;
    mpz_tdiv_q(shown.get_mpz_t(), x->get_mpz_t(), unit.get_mpz_t());
    // Code 97 is "a", so k = 1 starts the letters and k = 26 gives "z". The digits cut off are
    // dropped, not rounded.
    return Text(shown) + Utf8(96 + k);
}

}  // namespace Pellix::Util
