// PrintBigInteger: arithmetic on amounts written as decimal texts of any size, and their display form
// with a letter unit ("1234a", "12b").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Pellix::Util {

// Every value is a decimal text: an optional minus sign and digits. Results have no leading zeros.
//
// A text that is not a decimal integer, a division or remainder by zero, a negative exponent, a factor
// that is not a finite number or a power too large to compute (over MaxResultBits) is logged through
// Debug::LogError with the operation and the bad input, and the operation returns "0" (Compare returns
// 0). Nothing throws.
class PrintBigInteger {
public:
    PrintBigInteger() = delete;

    // Powers (in Pow and Leveling) are refused beyond this size: about 315,000 decimal digits.
    static constexpr unsigned long MaxResultBits = 1ul << 20;

    // -1, 0 or 1 as a is smaller than, equal to or greater than b.
    static int Compare(std::string_view a, std::string_view b);
    static std::string Add(std::string_view a, std::string_view b);
    // The sum of every entry. Appends "0" to `list` first, so an empty list sums to "0".
    static std::string Add(std::vector<std::string>& list);
    static std::string Subtract(std::string_view a, std::string_view b);
    static std::string Multiple(std::string_view a, std::string_view b);
    // a * floor(m * 100) / 100, the division truncating toward zero.
    static std::string Multiple(std::string_view a, float m);
    // a / b truncated toward zero.
    static std::string Divide(std::string_view a, std::string_view b);
    // The remainder of Divide, with the sign of a.
    static std::string Remainder(std::string_view a, std::string_view b);
    static std::string Pow(std::string_view a, int e);
    // a * floor(m * 100)^e / 100^e in integer arithmetic: growth by the factor m, kept to two decimals,
    // over e levels.
    static std::string Leveling(std::string_view a, float m, int e);
    static std::string ParseLeveling(std::string_view a, float m, int e);
    // The display form: below 10000 the value itself; otherwise, for an n-digit value and
    // k = (n - 2) / 3, the value / 10^(3k) followed by the letter with character code 96 + k
    // ('a' for thousands, 'b' for millions ...).
    static std::string Parse(std::string_view a);
};

}  // namespace Pellix::Util
