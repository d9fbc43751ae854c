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

/// The rules CheckFetchUrl applies once a platform's parser has split a well-formed address into its
/// scheme, host and whether it names a user or password; shared so both builds refuse the same things.
std::optional<std::string> CheckUrlParts(const std::string& scheme, const std::string& host,
                                         bool credentials);
/// The checks made on the raw text before it is parsed: empty, too long, spaces or control characters.
std::optional<std::string> CheckUrlText(const std::string& url);

}  // namespace rf
