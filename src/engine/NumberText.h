#pragma once
// Numbers typed by a person (command-line values, script arguments) are read one way everywhere: plain
// decimal with an optional leading '-', no sign '+', blanks, hexadecimal, exponents, "inf" or "nan".
// "0x10" is not sixteen, "1e3" is not a thousand, and a value past the range is refused rather than taken
// as the nearest value the type holds.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace rf {

namespace numbertext {

/// "-"? digits: the shape of a whole number.
bool IsWholeShape(std::string_view text);
/// "-"? (digits ("." digits*)? | "." digits): the shape of a decimal number.
bool IsDecimalShape(std::string_view text);
/// "0 to 3600", "0.5 to 2" (shortest form of each bound).
std::string RangeText(double lo, double hi);

}  // namespace numbertext

/// Reads a whole number in [lo, hi] into `out`; otherwise `why` says "'2.5' is not a whole number (0 to 9)"
/// or "'12' is outside 0 to 9" and `out` is left alone.
template <class T>
bool ReadWholeNumber(std::string_view text, T lo, T hi, T& out, std::string& why) {
    static_assert(std::is_integral_v<T>);
    const std::string quoted = "'" + std::string(text) + "'";
    const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
    if (!numbertext::IsWholeShape(text)) {
        why = quoted + " is not a whole number (" + range + ")";
        return false;
    }
    T value{};
    if constexpr (std::is_unsigned_v<T>) {
        if (text[0] == '-') {  // "-1" is a number, just not one an unsigned value holds
            why = quoted + " is outside " + range;
            return false;
        }
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range || value < lo || value > hi) {
        why = quoted + " is outside " + range;
        return false;
    }
    if (ec != std::errc() || end != text.data() + text.size()) {
        why = quoted + " is not a whole number (" + range + ")";
        return false;
    }
    out = value;
    return true;
}

/// Reads a decimal number ("2", "0.5", ".25") in [lo, hi] into `out`; otherwise `why` names the text and the
/// range as ReadWholeNumber does, and `out` is left alone.
bool ReadDecimalNumber(std::string_view text, double lo, double hi, double& out, std::string& why);

}  // namespace rf
