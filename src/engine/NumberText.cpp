/*
 * Checks the shape of typed numbers by hand before std::from_chars converts them, so a refusal can
 * say whether the text is no number at all or just outside its range. The shape checks count runs
 * of digits and demand that these reach the end of the text.
 */
#include "engine/NumberText.h"

#include <cmath>
#include <cstdio>

namespace rf {

namespace numbertext {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Counts the digits from `at` on.
size_t Digits(std::string_view text, size_t at) {
    size_t n = 0;
    while (at + n < text.size() && IsDigit(text[at + n])) ++n;
    return n;
}

std::string Shortest(double v) {
    char buffer[64];
    // Fifteen digits hide binary rounding: 0.1 prints as "0.1", 3600 as "3600".
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return buffer;
}

}  // namespace

bool IsWholeShape(std::string_view text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t digits = Digits(text, at);
    return digits > 0 && at + digits == text.size();
}

bool IsDecimalShape(std::string_view text) {
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    size_t whole = Digits(text, at);
    at += whole;
    // No point follows: "12" passes, while "" and "-" have no digits and fail.
    if (at == text.size()) return whole > 0;
    if (text[at] != '.') return false;
    size_t fraction = Digits(text, at + 1);
    // One side of the point may be empty, not both: "5." and "-.5" pass, "." fails.
    return (whole > 0 || fraction > 0) && at + 1 + fraction == text.size();
}

std::string RangeText(double lo, double hi) {
    return Shortest(lo) + " to " + Shortest(hi);
}

}  // namespace numbertext

bool ReadDecimalNumber(std::string_view text, double lo, double hi, double& out, std::string& why) {
    const std::string quoted = "'" + std::string(text) + "'";
    const std::string range = numbertext::RangeText(lo, hi);
    if (!numbertext::IsDecimalShape(text)) {
        why = quoted + " is not a number (" + range + ")";
        return false;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Too large for a double also counts as outside. The negated test would refuse NaN as well.
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !(value >= lo && value <= hi))) {
        why = quoted + " is outside " + range;
        return false;
    }
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        why = quoted + " is not a number (" + range + ")";
        return false;
    }
    out = value;
    return true;
}

}  // namespace rf
