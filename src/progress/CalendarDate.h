#pragma once
// A day of the local calendar, without a time, as the saved date records hold it.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rf {

struct CalendarDate {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31

    /// Compares year, then month, then day: later days are greater.
    auto operator<=>(const CalendarDate&) const = default;

    /// A real date of the proleptic Gregorian calendar (years 1..9999).
    bool IsValid() const;
    /// The current local date of the game's clock (platform/os/Clock.h).
    static CalendarDate Today();
};

/// Splits "a:b:c" into integers; nothing when a field is empty or not a plain decimal integer.
std::optional<std::vector<int>> ParseColonInts(std::string_view text);
/// Joins integers with ":" in plain decimal.
std::string JoinColonInts(const std::vector<int>& values);

}  // namespace rf
