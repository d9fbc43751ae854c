// The start-up from bundles shipped in the data folder, behind the one-time privacy notice.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/Button.h"
#include "progress/PrefKeys.h"
#include "startup/LocalAssetBundle.h"
#include "startup/StartupFixture.h"

namespace rf::test {
namespace {

// Runs the local start-up scene on bundles written to a temporary folder and checks which scene
// opens and after how many game seconds. SetUp ships three bundles, and each test names the ones
// it wants through Start, which loads the scene and swaps the list in. SecondsUntil then steps
// frames, pressing accept on the way if asked, until the wanted scene is active. It measures from
// startTime, which Start sets, so Start has to come first.
class LocalStart : public StartupTest {
  protected:
    TempFolder shipped;

    void SetUp() override {
        StartupTest::SetUp();
        SetShippedBundleFolder(shipped.path().string());
        Ship("first.bundle", ZipBuilder::WithManifest("first")
                                 .Add("scenes/arena.json", R"({"objects": [{"name": "FromFirstBundle"}]})")
                                 .Build());
        Ship("second.bundle", ZipBuilder::WithManifest("second")
                                  .Add("scenes/other.json", R"({"objects": [{"name": "FromSecondBundle"}]})")
                                  .Build());
        // Holds a template but nothing under scenes/, for the fallback case where a listed bundle
        // has no scene to open.
        Ship("sceneless.bundle", ZipBuilder::WithManifest("sceneless").Add("templates/x.json", "{}").Build());
    }
    void TearDown() override {
        SetShippedBundleFolder("");
        StartupTest::TearDown();
    }
    void Ship(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the whole bundle is written
        // before any start reads it.
        std::ofstream(shipped.File(name), std::ios::binary) << bytes;
    }
    /// Loads the local start-up scene with its bundle list replaced, before its first frame.
    LocalAssetBundle* Start(std::vector<std::string> bundles) {
        EXPECT_TRUE(runtime.LoadScene("startup_local"));
        LocalAssetBundle* local = scene().FindObjectOfType<LocalAssetBundle>();
        EXPECT_TRUE(local);
        local->assetbudleName = std::move(bundles);
        // Taken anew on each start, so a test that starts several times measures each round from
        // its own zero.
        startTime = Time::Get().time;
        return local;
    }
    bool NoticeShown(LocalAssetBundle* local) { return local->privacyPanel->activeSelf(); }
    /// Game seconds from the start until `scene` is the active one.
    float SecondsUntil(const std::string& sceneName, float acceptAt = -1, LocalAssetBundle* local = nullptr) {
        // At most 1200 frames of 1/60 s, which is 20 game seconds. Running out gives -1, which
        // fails the lower bound the callers check.
        for (int i = 0; i < 60 * 20; ++i) {
            if (runtime.ActiveSceneName() == sceneName) return Time::Get().time - startTime;
            if (local && acceptAt >= 0 && Time::Get().time - startTime >= acceptAt) {
                local->acceptButton->onClick.Raise();  // what a tap on ACCEPT does
                // Clearing the pointer makes this a single tap and keeps the component from being
                // touched once its scene may be gone.
                local = nullptr;
            }
            runtime.Frame(1.0f / 60.0f);
        }
        return -1;
    }
    float startTime = 0;
};

TEST_F(LocalStart, FirstLaunchWaitsForTheNoticeAndOpensTheFirstBundlesScene) {
    struct Case {
        // With acceptAt 2 the tap comes before the 3 + 1 + 1 s are over, so the bundles decide the
        // moment; with 10 they are long done and the tap decides.
        float acceptAt, opensFrom, opensBy;
    };
    // Two bundles: 3 s, then 1 s after each. Accepting early opens at about 5 s; late, within 0.1 s.
    for (Case c : {Case{2, 5.0f, 5.15f}, Case{10, 10.0f, 10.15f}}) {
        SCOPED_TRACE(c.acceptAt);
        // The round before left the answer at 1, so it has to be cleared for the notice to show
        // again.
        prefs.SetInt(prefkey::Privacy, 0);
        LocalAssetBundle* local = Start({"first.bundle", "second.bundle"});
        Frames(1);
        EXPECT_TRUE(NoticeShown(local));
        float opened = SecondsUntil("arena", c.acceptAt, local);
        EXPECT_GE(opened, c.opensFrom);
        EXPECT_LE(opened, c.opensBy);
        EXPECT_TRUE(scene().Find("FromFirstBundle"));
        EXPECT_EQ(prefs.GetInt(prefkey::Privacy, 0), 1);
    }
}

TEST_F(LocalStart, AnAcceptedNoticeIsNeverShownAgain) {
    prefs.SetInt(prefkey::Privacy, 1);
    LocalAssetBundle* local = Start({"first.bundle", "second.bundle"});
    Frames(1);
    EXPECT_FALSE(NoticeShown(local));
    float opened = SecondsUntil("arena");
    // An accepted notice skips the question but not the bundle waits, hence the same bounds as for
    // an early tap.
    EXPECT_GE(opened, 5.0f);
    EXPECT_LE(opened, 5.15f);
}

TEST_F(LocalStart, ADamagedAnswerAsksAgain) {
    prefs.SetInt(prefkey::Privacy, 7);
    LocalAssetBundle* local = Start({"first.bundle"});
    Frames(1);
    EXPECT_TRUE(NoticeShown(local));
    // Six game seconds are more than one bundle needs (3 + 1 s), so only the notice can still be
    // holding the start.
    Frames(60 * 6);
    EXPECT_EQ(runtime.ActiveSceneName(), "startup_local") << "nothing opens before the notice is accepted";
}

TEST_F(LocalStart, MissingOrScenelessBundlesFallBackToTheBuiltInGameplayScene) {
    prefs.SetInt(prefkey::Privacy, 1);
    struct Case {
        const char* what;
        std::vector<std::string> bundles;
    };
    for (auto& c : std::vector<Case>{{"no bundles", {}},
                                     {"missing file", {"first.bundle", "absent.bundle"}},
                                     {"no scene", {"sceneless.bundle"}},
                                     {"a path, not a name", {"../first.bundle"}}}) {
        SCOPED_TRACE(c.what);
        // The count runs on across the cases, so each one has to show an increase of its own.
        int errorsBefore = log::CountOf(log::Level::Error);
        Start(c.bundles);
        EXPECT_GT(SecondsUntil("gameplay"), 0) << "the built-in gameplay scene should open";
        EXPECT_TRUE(Game::In(runtime.scene()));
        // In the "missing file" case first.bundle is intact and contains this scene, so its
        // absence shows that one bad name drops the whole set.
        EXPECT_FALSE(runtime.assets().Exists("scenes/arena.json")) << "half a set of bundles stays out";
        EXPECT_GT(log::CountOf(log::Level::Error), errorsBefore);
    }
}

}  // namespace
}  // namespace rf::test
