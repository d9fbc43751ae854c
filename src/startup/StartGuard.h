#pragma once
// Keeps content from crashing the game twice. A start-up writes a mark into the download cache of the
// profile and adds each bundle it loads to it; the mark goes once the gameplay scene has run its first
// seconds (or the process ends on its own). A start that finds a mark left by another process sets the
// bundles named in it aside (into bundles/quarantine/, kept, never deleted) and goes on without them.
// A bundle set aside stays out, and is not downloaded again, until the configuration gives a new version.
#include <string>
#include <vector>

#include "startup/AssetBundleInfo.h"

namespace rf {

class StartGuard {
  public:
    /// Name of the mark beside the cached bundles.
    static constexpr const char* MarkName = "start-mark.json";

    /// On for a profile this copy of the game owns (the app arms it); off, nothing is marked or set aside.
    static void Arm(bool on);
    static bool Armed();
    /// A start-up begins: sets aside what a crashed start had loaded (saying so in one line), then marks
    /// this start. A second start-up in the same process keeps its mark.
    static void Begin();
    /// A bundle of this start is in play.
    static void Loaded(const AssetBundleInfo& info);
    /// The start got through: the mark goes.
    static void Finish();
    /// This process has marked a start it has not finished.
    static bool Running();
    /// The process ends on its own: an unfinished mark goes too, since it was no crash. Disarms.
    static void Release();
    /// `info` was set aside by this process's own Begin (that start already said so).
    static bool SetAsideByThisStart(const AssetBundleInfo& info);
};

}  // namespace rf
