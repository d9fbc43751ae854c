/*
 * Sends each diagnostic line to one shared spdlog logger and keeps a copy in memory. Write records
 * the text, the last 64 lines and a count per level before the logger filters by level, so these
 * hold even lines that no sink prints. The logger starts with a console sink on stderr; OpenFile
 * adds a file sink beside it, and the console switches leave that one alone.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>

namespace rf::log {
namespace {

struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::string lastLine;
    std::deque<std::string> recent;
    int counts[4] = {0, 0, 0, 0};
    State() {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        logger = std::make_shared<spdlog::logger>("ragfight", console);
        logger->set_pattern("[%l] %v");
        // Debug lies below info, so the logger drops debug lines before they reach a sink.
        logger->set_level(spdlog::level::info);
        // Info lines may wait in the file's buffer; a warning or error flushes them out too.
        logger->flush_on(spdlog::level::warn);
    }
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void OpenFile(const std::string& folder, FileMode mode) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string current = folder + "/ragfight.log";
    // Doubles as the sink's truncate flag below: true starts an empty file, false appends.
    bool fresh = mode == FileMode::KeepPrevious;
    if (fresh && std::filesystem::exists(current, ec)) {
        // The log of a run that crashed is what explains the crash: keep it through the restart.
        std::filesystem::rename(current, folder + "/ragfight.previous.log", ec);
        if (ec) {
            Warning("cannot keep the previous log {}: {}; adding to it instead", current, ec.message());
            // The old log is still in place, so truncating now would erase it.
            fresh = false;
        }
    }
    try {
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(current, fresh);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        S().logger->sinks().push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
        Warning("cannot open the log file in {}: {}", folder, e.what());
    }
}

void SetQuiet(bool quiet) {
    // Only console sinks match the cast, so the file keeps its level. SetSilent sets the same
    // level, so the later call wins.
    for (auto& sink : S().logger->sinks())
        if (dynamic_cast<spdlog::sinks::stderr_color_sink_mt*>(sink.get()))
            sink->set_level(quiet ? spdlog::level::warn : spdlog::level::info);
}

void SetSilent(bool silent) {
    for (auto& sink : S().logger->sinks())
        if (dynamic_cast<spdlog::sinks::stderr_color_sink_mt*>(sink.get()))
            sink->set_level(silent ? spdlog::level::off : spdlog::level::info);
}

void Write(Level level, std::string_view message) {
    State& s = S();
    s.lastLine = message;
    s.recent.emplace_back(message);
    if (s.recent.size() > 64) s.recent.pop_front();
    // The level is the array index, so counts needs one slot per enumerator.
    s.counts[static_cast<int>(level)]++;
    switch (level) {
        case Level::Info:
            s.logger->info(message);
            break;
        case Level::Warning:
            s.logger->warn(message);
            break;
        case Level::Error:
            s.logger->error(message);
            break;
        case Level::Debug:
            s.logger->debug(message);
            break;
    }
}

const std::string& LastLine() {
    return S().lastLine;
}
const std::deque<std::string>& RecentLines() {
    return S().recent;
}
int CountOf(Level level) {
    return S().counts[static_cast<int>(level)];
}

}  // namespace rf::log
