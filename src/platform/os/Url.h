#pragma once
// Opening a web or store address with the platform's handler, and the application's package identifier.
// The address is handed to the platform as one argument, never through a shell, so no text in it can
// run a command. Tests install their own opener.
#include <functional>
#include <string>

namespace rf {

/// Asks the platform to open `url`; false when it could not.
bool OpenUrl(const std::string& url);
/// Replaces the opener (tests); an empty function goes back to the platform's.
void SetUrlOpener(std::function<bool(const std::string&)> opener);
/// The identifier the application is published under.
std::string PackageIdentifier();

}  // namespace rf
