/*
 * Keeps a small file in the download cache that lists the bundles loaded so far, so a later
 * process can tell which were in play when a start did not finish. Begin deals with an old mark
 * before writing its own, Loaded rewrites it for each new bundle, and Finish or Release removes
 * it. The state is process-wide, and while gMarkedIn is null, Loaded and Finish do nothing. Arm
 * has to be called before Begin for any of this to happen.
 */
#include "startup/StartGuard.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

#include "engine/Log.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundlePlaces.h"

namespace rf {

namespace {

using Json = nlohmann::json;

// The url and version together identify a bundle; the name serves only for messages.
struct Entry {
    std::string name, url;
    int version = 0;
};

bool gArmed = false;
// The cache this process marked a start in (null: none marked, or finished).
BundleCache* gMarkedIn = nullptr;
std::vector<Entry> gLoaded;
std::set<std::pair<std::string, int>> gSetAsideNow;

// Needs gMarkedIn to be set. It writes the whole list anew each time, and a failed write is only
// logged, so the start goes on.
void WriteMark() {
    Json list = Json::array();
    for (const Entry& e : gLoaded) list.push_back({{"name", e.name}, {"url", e.url}, {"version", e.version}});
    if (!gMarkedIn->SaveText(StartGuard::MarkName, Json{{"bundles", list}}.dump()))
        log::Warning("the start mark could not be written; a crash during this start is not guarded against");
}

/// The bundles a mark names; entries that do not read are left out (a mark cut short by the crash).
std::vector<Entry> ReadMark(const std::string& text) {
    std::vector<Entry> out;
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_array()) return out;
    for (const Json& b : j["bundles"]) {
        if (!b.is_object() || !b.contains("url") || !b["url"].is_string() || !b.contains("version") ||
            !b["version"].is_number_integer())
            continue;
        Entry e;
        e.url = b["url"].get<std::string>();
        e.version = b["version"].get<int>();
        // A missing name does not drop the entry; the url stands in for it in the log line.
        e.name = b.contains("name") && b["name"].is_string() ? b["name"].get<std::string>() : e.url;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

void StartGuard::Arm(bool on) {
    gArmed = on;
}

bool StartGuard::Armed() {
    return gArmed;
}

void StartGuard::Begin() {
    if (!gArmed) return;
    BundleCache& cache = DownloadCache();
    if (gMarkedIn == &cache) return;  // a second start-up of this process: its own mark
    gLoaded.clear();
    gSetAsideNow.clear();
    // The old mark has to be read before WriteMark below replaces it.
    if (std::optional<std::string> mark = cache.LoadText(MarkName)) {
        std::string names;
        for (const Entry& e : ReadMark(*mark)) {
            if (!cache.SetAside(e.url, e.version)) continue;
            gSetAsideNow.insert({e.url, e.version});
            // Builds text such as "'a' version 1, 'b' version 2".
            names += (names.empty() ? "'" : ", '") + e.name + "' version " + std::to_string(e.version);
        }
        if (!names.empty())
            log::Warning("the last start ended before the menu with the bundles {} loaded; they are set aside in "
                         "{} and this start goes on without them",
                         names, cache.QuarantineFolder());
    }
    // Set before WriteMark, which saves through it. The first mark holds an empty list.
    gMarkedIn = &cache;
    WriteMark();
}

void StartGuard::Loaded(const AssetBundleInfo& info) {
    if (!gMarkedIn) return;
    // A bundle already listed needs no second entry and no rewrite of the file.
    for (const Entry& e : gLoaded)
        if (e.url == info.linkToAssetBundleOnServer && e.version == info.version) return;
    gLoaded.push_back({info.name, info.linkToAssetBundleOnServer, info.version});
    WriteMark();
}

// Leaves gSetAsideNow alone, so SetAsideByThisStart still answers after the start has finished.
void StartGuard::Finish() {
    if (!gMarkedIn) return;
    gMarkedIn->RemoveText(MarkName);
    gMarkedIn = nullptr;
    gLoaded.clear();
}

bool StartGuard::Running() {
    return gMarkedIn != nullptr;
}

void StartGuard::Release() {
    Finish();
    gSetAsideNow.clear();
    gArmed = false;
}

bool StartGuard::SetAsideByThisStart(const AssetBundleInfo& info) {
    return gSetAsideNow.count({info.linkToAssetBundleOnServer, info.version}) > 0;
}

}  // namespace rf
