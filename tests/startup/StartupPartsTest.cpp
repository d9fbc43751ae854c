// The smaller pieces of the start-up: the one-instance base, the stand-alone progress bar, local assets
// and asset lookups by bundle.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "startup/ProgressBar.h"
#include "startup/Singleton.h"
#include "startup/StartupFixture.h"

namespace rf::test {
namespace {

// A type used only here, so no other code can have made an instance of it.
class Probe : public Singleton<Probe> {};

TEST_F(StartupTest, SingletonFindsTheSceneCopyOrMakesOneThatSurvivesSceneLoads) {
    Probe* placed = scene().CreateObject("Placed")->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), placed);
    // Destruction is deferred until the flush. Existing then has to report nothing without making
    // a new instance, which Instance would do.
    Destroy(&placed->gameObject());
    scene().FlushDestroyed();
    EXPECT_EQ(Probe::Existing(), nullptr);

    Probe* made = Probe::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->gameObject().name, "(singleton) Probe");
    EXPECT_EQ(Probe::Instance(), made) << "one instance per type";
    // Loading another scene is what would remove an ordinary object; the same pointer must come
    // back.
    ASSERT_TRUE(runtime.LoadScene("gameplay"));
    EXPECT_EQ(Probe::Instance(), made) << "the made instance survives scene loads";
}

TEST_F(StartupTest, ProgressBarShowsThePercentageAndTheSize) {
    GameObject* o = scene().CreateObject("Bar");
    Image* fill = scene().CreateObject("Fill", &o->transform)->AddComponent<Image>();
    Text* label = scene().CreateObject("Label", &o->transform)->AddComponent<Text>();
    ProgressBar* bar = o->AddComponent<ProgressBar>();
    bar->slider = fill;
    bar->percentLabel = label;
    // One frame must run before the label shows its waiting text; no percentage has been set yet.
    Frames(1);
    EXPECT_EQ(label->text, "Searching Bundles. . .");
    bar->PercentComplete(0.5f);
    EXPECT_EQ(label->text, "50.0%");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
    bar->TotalDownloadSizeInMB(120);
    EXPECT_EQ(label->text, "50.0% - 120MB");
    // The size set earlier is kept when the percentage changes. 0.1234 is 12.34 percent, shown
    // with one decimal as 12.3.
    bar->PercentComplete(0.1234f);
    EXPECT_EQ(label->text, "12.3% - 120MB");
}

TEST_F(StartupTest, LocalAssetsSkipEveryBundleAndGoStraightToLoading) {
    // The bundle is really on offer, so zero hits later means it was never asked for.
    content.Set("/b.bundle", BundleBytes("b"));
    content.Set("/config.json", Config({{"b", "/b.bundle"}}));
    // Must be set before the start scene loads, as the start decides by it.
    AssetBundleManager::Instance()->useLocalAssets = true;
    StartRemote("/config.json");
    // The bar could appear and vanish again before gameplay, so it is sampled before every frame
    // and any sighting is remembered.
    bool downloadBarShown = false;
    ASSERT_TRUE(RunUntil([&] {
        if (LoadingController* ui = LoadingController::Existing())
            downloadBarShown |= ui->downloadingAssetBar && ui->downloadingAssetBar->activeSelf();
        return InGameplay();
    }));
    EXPECT_FALSE(downloadBarShown);
    EXPECT_EQ(content.Hits("/b.bundle"), 0);
    EXPECT_TRUE(Manager().listLoadedAssetBundle.empty());
    EXPECT_EQ(AdsManager::Instance->admobID.banner, "banner-1") << "the identifiers still arrive";
}

TEST_F(StartupTest, GetAssetBundleReadsFromTheNamedBundleOrFromBuiltInData) {
    // Stored under the same address and version 1 that Config lists. The content server has no
    // reply for this path and would answer 404, so the bundle has to come from the cache.
    ASSERT_TRUE(cache.Store(content.Url("/a.bundle"), 1, BundleBytes("a")).bundle);
    content.Set("/config.json", Config({{"a", "/a.bundle"}}));
    StartRemote("/config.json");
    ASSERT_TRUE(RunUntil([&] { return InGameplay(); }));
    AssetBundleManager& m = Manager();
    EXPECT_EQ(m.GetAssetBundle("a", "from/a.json").value_or(""), "{\"bundle\": \"a\"}");
    EXPECT_FALSE(m.GetAssetBundle("nope", "from/a.json"));
    // The file does exist in the built-in data, as the later lookup shows, so an empty result
    // proves there is no fallback.
    EXPECT_FALSE(m.GetAssetBundle("a", "settings.json")) << "only the named bundle is searched";
    // The flag switches the source even for a bundle that is already loaded: its own file is no
    // longer found.
    m.useLocalAssets = true;
    EXPECT_FALSE(m.GetAssetBundle("a", "from/a.json"));
    EXPECT_TRUE(m.GetAssetBundle("a", "settings.json")) << "local assets come from the built-in data";
    m.useLocalAssets = false;
}

}  // namespace
}  // namespace rf::test
