/*
 * Checks and reads calendar days, and converts between lists of integers and colon-separated text.
 */
#include "progress/CalendarDate.h"

#include <charconv>

#include "platform/os/Clock.h"

namespace rf {

bool CalendarDate::IsValid() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // The month was checked above, so the index stays within 0 to 11. February gains a day in 2000
    // and 2024 but not in 1900.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

CalendarDate CalendarDate::Today() {
    LocalDateTime now = Clock().Now();
    return {now.year, now.month, now.day};
}

std::optional<std::vector<int>> ParseColonInts(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(':', start);
        std::string_view field = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        int value = 0;
        auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        // The whole field must be consumed: "3:12" gives 3 and 12, while "3:", "3: 12", "+3" and a
        // number too large for int all yield nothing. A minus sign is accepted.
        if (field.empty() || ec != std::errc() || ptr != field.data() + field.size()) return std::nullopt;
        out.push_back(value);
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// An empty list gives an empty string, which ParseColonInts refuses; other lists survive the round
// trip.
std::string JoinColonInts(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ':';
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace rf
