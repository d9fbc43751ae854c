#pragma once
// Who sits in each of a versus match's seats, and the command line's spelling of it
// ("cpu,pad,keys-left,off").
#include <string>
#include <string_view>
#include <vector>

namespace rf {

enum class SeatKind { Off = 0, Cpu, Pad, KeysLeft, KeysRight, TouchLeft, TouchRight };

/// The most seats a versus match has; a list may name fewer, the rest are off.
inline constexpr int kMaxSeats = 4;

/// "cpu", "pad", ...; the spelling ParseSeats reads.
const char* SeatKindName(SeatKind kind);

/// Reads a comma list of seat kinds. Returns false with `why` set when a word is no seat kind, the list has
/// more than kMaxSeats entries, or fewer than two seats are taken.
bool ParseSeats(std::string_view text, std::vector<SeatKind>& seats, std::string& why);

/// Seats that are not off.
int TakenSeats(const std::vector<SeatKind>& seats);

/// A person plays the seat (a pad, a keyboard half or a touch half), not the computer, and it is not off.
bool IsPerson(SeatKind kind);

/// The seat's name on screen: "P1".."P4" for a person's seat (by seat number, from 0), "CPU" for the
/// computer's, "OFF" for an empty one.
std::string SeatName(SeatKind kind, int seat);

}  // namespace rf
