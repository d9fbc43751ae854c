/*
 * Turns a comma list of seat words into seat kinds, and kinds back into words or screen labels.
 * One table pairs kinds with spellings, and both the parser and the reverse lookup walk it, so the
 * two directions agree. The parser fills a local list and hands it over only once every check has
 * passed.
 */
#include "match/VersusSeats.h"

#include <array>
#include <utility>

namespace rf {

namespace {

// A new kind needs a row here and a larger array size; the word list in ParseSeats' error text is
// written out separately and has to be kept in step.
constexpr std::array<std::pair<SeatKind, const char*>, 7> kNames = {{{SeatKind::Off, "off"},
                                                                      {SeatKind::Cpu, "cpu"},
                                                                      {SeatKind::Pad, "pad"},
                                                                      {SeatKind::KeysLeft, "keys-left"},
                                                                      {SeatKind::KeysRight, "keys-right"},
                                                                      {SeatKind::TouchLeft, "touch-left"},
                                                                      {SeatKind::TouchRight, "touch-right"}}};

}  // namespace

const char* SeatKindName(SeatKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return "?";
}

bool IsPerson(SeatKind kind) {
    return kind != SeatKind::Off && kind != SeatKind::Cpu;
}

std::string SeatName(SeatKind kind, int seat) {
    if (kind == SeatKind::Off) return "OFF";
    if (kind == SeatKind::Cpu) return "CPU";
    return "P" + std::to_string(seat + 1);
}

int TakenSeats(const std::vector<SeatKind>& seats) {
    int n = 0;
    for (SeatKind k : seats) n += k != SeatKind::Off ? 1 : 0;
    return n;
}

// Words must match exactly, with no trimming or case folding, so "cpu, pad" fails on " pad". On
// failure `seats` keeps its old contents.
bool ParseSeats(std::string_view text, std::vector<SeatKind>& seats, std::string& why) {
    std::vector<SeatKind> read;
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(',', at);
        const std::string_view word = text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
        bool known = false;
        for (const auto& [k, name] : kNames)
            if (word == name) {
                read.push_back(k);
                known = true;
            }
        if (!known) {
            why = "'" + std::string(word) +
                  "' is no seat (cpu, pad, keys-left, keys-right, touch-left, touch-right or off)";
            return false;
        }
        if (comma == std::string_view::npos) break;
        // For "cpu,pad" the comma is at 3, so the next word starts at 4. After a trailing comma
        // `at` equals the text's length, which substr still accepts, and the empty word is
        // refused.
        at = comma + 1;
    }
    // Off entries count here too: "cpu,pad,off,off,off" is five seats and fails.
    if (static_cast<int>(read.size()) > kMaxSeats) {
        why = std::to_string(read.size()) + " seats named, at most " + std::to_string(kMaxSeats);
        return false;
    }
    if (TakenSeats(read) < 2) {
        why = "at least two seats must be taken (not off)";
        return false;
    }
    seats = std::move(read);
    return true;
}

}  // namespace rf
