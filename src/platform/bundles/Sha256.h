#pragma once
// SHA-256 of a byte buffer, as 64 lower-case hex digits.
#include <string>
#include <string_view>

namespace rf {

std::string Sha256Hex(std::string_view bytes);

}  // namespace rf
