// Worst single write of the preference store over a burst like a match's: a float every frame (mission
// progress), an int now and then (coins), a date string now and then, with a checkpoint between "matches".
// A write returns once the value is readable; the writer thread commits it (WAL, synchronous=FULL). Besides
// the write figures this prints how long the game would wait in Flush (every 100 writes) for the queued
// writes to be on disk. Run as `bench_prefs [FOLDER] [WRITES]`; the folder should sit on the disk the
// profile lives on (default: the system's temporary folder).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/prefs/SqlitePreferenceStore.h"

using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    rf::log::SetQuiet(true);
    std::filesystem::path base = argc > 1 ? argv[1] : std::filesystem::temp_directory_path();
    const int writes = argc > 2 ? std::max(100, std::atoi(argv[2])) : 5000;
    const int perMatch = 1000;
    std::filesystem::path folder = base / ("bench_prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);

    std::vector<double> writeMs, checkpointMs, flushMs;
    writeMs.reserve(static_cast<size_t>(writes));
    {
        rf::SqlitePreferenceStore store(rf::SqlitePreferenceStore::PathIn(folder.string()));
        if (!store.IsPersistent()) {
            std::fprintf(stderr, "cannot open a database in %s\n", folder.string().c_str());
            return 1;
        }
        for (int i = 0; i < 20; ++i) store.SetInt("warmup" + std::to_string(i), i);
        store.Checkpoint();

        float progress = 0;
        for (int i = 0; i < writes; ++i) {
            auto t0 = Clock::now();
            if (i % 50 == 49)
                store.SetString("DailyRewardDay", "2024:3:7:" + std::to_string(i % 7));
            else if (i % 10 == 9)
                store.SetInt("UserCoin", i * 3);
            else
                store.SetFloat("DailyMissionProgress" + std::to_string(i % 3), progress += 0.02f);
            writeMs.push_back(Ms(Clock::now() - t0));
            if (i % 100 == 99) {
                auto f0 = Clock::now();
                store.Flush();
                flushMs.push_back(Ms(Clock::now() - f0));
            }
            if (i % perMatch == perMatch - 1) {
                auto c0 = Clock::now();
                store.Checkpoint();
                checkpointMs.push_back(Ms(Clock::now() - c0));
            }
        }
    }
    std::filesystem::remove_all(folder);

    double sum = 0;
    for (double m : writeMs) sum += m;
    std::printf("folder %s, %d writes, checkpoint every %d\n", base.string().c_str(), writes, perMatch);
    std::printf("max write ms %.3f\n", *std::max_element(writeMs.begin(), writeMs.end()));
    std::printf("p99 write ms %.3f\n", Percentile(writeMs, 0.99));
    std::printf("mean write ms %.3f\n", sum / static_cast<double>(writeMs.size()));
    std::printf("writes over 2 ms %ld\n", static_cast<long>(std::count_if(writeMs.begin(), writeMs.end(),
                                                                          [](double m) { return m > 2.0; })));
    if (!checkpointMs.empty())
        std::printf("max checkpoint call ms %.3f\n",
                    *std::max_element(checkpointMs.begin(), checkpointMs.end()));
    std::printf("flush (until on disk) ms: p50 %.3f max %.3f\n", Percentile(flushMs, 0.5),
                *std::max_element(flushMs.begin(), flushMs.end()));
    return 0;
}
