#pragma once
// Which addresses the game fetches from: https anywhere, plain http only on this machine (tests and local
// serving), nothing else (no file:, ftp:, user names or passwords in the address).
#include <optional>
#include <string>

namespace rf {

/// Nothing when `url` may be fetched, else the reason it may not.
std::optional<std::string> CheckFetchUrl(const std::string& url);
/// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace rf
