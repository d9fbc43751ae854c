#pragma once
// Diagnostic lines at info, warning and error level (and debug, kept out of the console and the file), to the
// console and a log file in the profile folder.
#include <spdlog/fmt/fmt.h>

#include <deque>
#include <string>
#include <string_view>

namespace rf::log {

enum class Level { Info, Warning, Error, Debug };

/// How the log file in the profile folder is opened.
enum class FileMode {
    KeepPrevious,  ///< the last run's log becomes ragfight.previous.log, then a fresh ragfight.log
    Append,        ///< lines go on the end of ragfight.log (a second copy sharing the profile)
};
/// Adds a log file in `folder` (created if missing); console output goes on.
void OpenFile(const std::string& folder, FileMode mode = FileMode::KeepPrevious);
/// Keeps console output to warnings and errors (tests, benchmarks).
void SetQuiet(bool quiet);
/// No console output at all (fuzzing, where every input is bad on purpose); lines are still counted.
void SetSilent(bool silent);
void Write(Level level, std::string_view message);
/// The last line written; tests read diagnostics from here.
const std::string& LastLine();
/// The last lines written (up to 64), newest last.
const std::deque<std::string>& RecentLines();
int CountOf(Level level);

/// Developer detail: counted and kept in the recent lines, not written out.
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace rf::log
