// Bundles opened from real zip archives, good and hostile, and the download cache on a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Assets.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleTuning.h"
#include "support/TempFolder.h"
#include "support/ZipBuilder.h"

namespace rf {
namespace {

using test::ZipBuilder;
namespace fs = std::filesystem;

// Builds zip archives in memory and opens them with Bundle::OpenMemory, which gives either a
// bundle or an error text. Good archives are read through the bundle and through Assets; broken
// ones must be refused with an error that names the right cause. The cache tests then store such
// archives by address and version in a temporary folder, and sometimes change the files behind the
// cache's back to see how it copes.
TEST(BundleTest, OpensAndServesItsFilesThroughAssetsBeforeBuiltInData) {
    std::string zip = ZipBuilder::WithManifest("arena", 3)
                          .Add("scenes/gameplay.json", "{\"objects\": []}")
                          .Add("templates/maps/", "")
                          .Add("templates/maps/map10.json", "{\"map\": 10}")
                          .Add("settings.json", "{\"from\": \"bundle\"}")
                          .Build();
    BundleOpen opened = Bundle::OpenMemory(zip);
    ASSERT_TRUE(opened.bundle) << opened.error;
    EXPECT_EQ(opened.bundle->Name(), "arena");
    EXPECT_EQ(opened.bundle->Version(), 3);
    EXPECT_EQ(opened.bundle->Scenes(), std::vector<std::string>{"scenes/gameplay.json"});
    // The archive also holds an entry for the folder itself, which must not appear in the list.
    EXPECT_EQ(opened.bundle->List("templates/maps"), std::vector<std::string>{"templates/maps/map10.json"});

    test::TempFolder data;
    std::ofstream(data.File("settings.json")) << "{\"from\": \"folder\"}";
    std::ofstream(data.File("only-here.json")) << "{}";
    Assets assets;
    // The order matters: the source added last is asked first. The bundle's settings.json
    // therefore hides the folder's, while a file found only in the folder is still served.
    assets.AddSource(std::make_shared<FolderSource>(data.path().string()));
    assets.AddSource(opened.bundle);
    EXPECT_EQ(assets.ReadText("settings.json").value_or(""), "{\"from\": \"bundle\"}");
    EXPECT_TRUE(assets.Exists("only-here.json"));
    EXPECT_TRUE(assets.Exists("templates/maps/map10.json"));
}

TEST(BundleTest, ManifestOrderNamesTheFirstScene) {
    // The scenes are stored alpha first, which is also alphabetical order, so zeta can come first
    // only if the manifest's order is kept.
    std::string zip =
        ZipBuilder()
            .Add("manifest.json", R"({"name": "b", "scenes": ["scenes/zeta.json", "scenes/alpha.json"]})")
            .Add("scenes/alpha.json", "{}")
            .Add("scenes/zeta.json", "{}")
            .Build();
    BundleOpen opened = Bundle::OpenMemory(zip);
    ASSERT_TRUE(opened.bundle) << opened.error;
    EXPECT_EQ(opened.bundle->Scenes().front(), "scenes/zeta.json");
}

TEST(BundleTest, HostileOrBrokenArchivesAreRefused) {
    // One byte over the limit for a single entry, the smallest size that must be refused.
    std::string big(bundle_tuning::MaxEntryBytes + 1, '\0');
    std::string lying = ZipBuilder::WithManifest().Add("blob.bin", std::string(1 << 20, 'z')).Build();
    // The entry really unpacks to 1 MiB, but its header now claims 16 bytes. A check of declared
    // sizes would let it pass, so it has to be caught while unpacking.
    ZipBuilder::SetDeclaredSize(lying, "blob.bin", 16);
    std::string truncated = ZipBuilder::WithManifest().Add("a.json", std::string(5000, 'a')).Build();
    // A zip keeps its directory at the end of the file, so cutting off the second half loses the
    // list of entries.
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* what;
        std::string zip;
        // A piece of the expected error text. Without it, a case could pass because the archive
        // was refused for some unrelated reason.
        const char* errorHas;
    };
    std::vector<Case> cases = {
        {"climbing entry", ZipBuilder::WithManifest().Add("../evil.json", "{}").Build(), "outside"},
        {"nested climb", ZipBuilder::WithManifest().Add("scenes/../../evil.json", "{}").Build(), "outside"},
        {"absolute entry", ZipBuilder::WithManifest().Add("/etc/evil.json", "{}").Build(), "outside"},
        {"backslash entry", ZipBuilder::WithManifest().Add("..\\evil.json", "{}").Build(), "outside"},
        {"link", ZipBuilder::WithManifest().Add("scenes/link.json", "/etc/passwd", true).Build(), "link"},
        {"entry over the cap", ZipBuilder::WithManifest().Add("huge.bin", big).Build(), "too large"},
        {"size that lies (zip bomb)", lying, "longer than it says"},
        {"truncated", truncated, "zip"},
        {"not a zip", std::string("this is not a zip archive at all"), "zip"},
        {"no manifest", ZipBuilder().Add("scenes/a.json", "{}").Build(), "manifest"},
        {"manifest not an object", ZipBuilder().Add("manifest.json", "[1]").Build(), "manifest"},
        {"manifest names a missing scene",
         ZipBuilder().Add("manifest.json", R"({"scenes": ["scenes/none.json"]})").Build(), "does not hold"},
    };
    for (auto& c : cases) {
        BundleOpen opened = Bundle::OpenMemory(c.zip, "case");
        EXPECT_FALSE(opened.bundle) << c.what;
        EXPECT_NE(opened.error.find(c.errorHas), std::string::npos) << c.what << ": " << opened.error;
    }
}

TEST(BundleTest, ManyEntriesTogetherOverTheTotalCapAreRefused) {
    ZipBuilder z = ZipBuilder::WithManifest();
    // Exactly at the limit for one entry, so no chunk can be refused alone and only the total is
    // left to fail.
    std::string chunk(bundle_tuning::MaxEntryBytes, '\0');
    // Adds chunks until their sum is over the total. With limits of 10 and 40, i runs from 0 to 4
    // and gives five chunks, 50 in all; the <= adds the chunk that crosses the line when the
    // limits divide evenly.
    for (uint64_t i = 0; i * bundle_tuning::MaxEntryBytes <= bundle_tuning::MaxTotalBytes; ++i)
        z.Add("chunk" + std::to_string(i) + ".bin", chunk);
    BundleOpen opened = Bundle::OpenMemory(z.Build());
    EXPECT_FALSE(opened.bundle);
    EXPECT_NE(opened.error.find("unpacked size"), std::string::npos) << opened.error;
}

// Gives each test an empty profile folder and two versions of one bundle.
class BundleCacheTest : public ::testing::Test {
  protected:
    // Must stay above folder: members are initialised in the order they are declared, and folder
    // is built from this path.
    test::TempFolder profile;
    std::string folder = (profile.path() / "bundles").string();
    std::string zipV1 = ZipBuilder::WithManifest("a", 1).Build();
    // The extra file makes the second version recognisable after loading.
    std::string zipV2 = ZipBuilder::WithManifest("a", 2).Add("extra.json", "{}").Build();
};

TEST_F(BundleCacheTest, KeepsOneCopyPerUrlAndVersion) {
    BundleCache cache(folder);
    const std::string url = "https://cdn.example.com/a.zip";
    EXPECT_FALSE(cache.IsCached(url, 1));
    ASSERT_TRUE(cache.Store(url, 1, zipV1).bundle);
    EXPECT_TRUE(cache.IsCached(url, 1));
    EXPECT_FALSE(cache.IsCached(url, 2));
    EXPECT_FALSE(cache.IsCached("https://cdn.example.com/b.zip", 1));

    // Same address with a higher version. The old copy must go, so the count stays at 1.
    ASSERT_TRUE(cache.Store(url, 2, zipV2).bundle);
    EXPECT_TRUE(cache.IsCached(url, 2));
    EXPECT_FALSE(cache.IsCached(url, 1)) << "a new version replaces the old one";
    EXPECT_EQ(cache.Count(), 1u);

    // A second cache object on the same folder, as after a restart: what was stored has to be
    // found from the disk alone, not from the first object's memory.
    BundleOpen loaded = BundleCache(folder).Load(url, 2);
    ASSERT_TRUE(loaded.bundle) << loaded.error;
    EXPECT_TRUE(loaded.bundle->Exists("extra.json"));
}

TEST_F(BundleCacheTest, RefusesToStoreWhatDoesNotOpenAndDropsDamagedEntries) {
    BundleCache cache(folder);
    const std::string url = "https://cdn.example.com/a.zip";
    // Store opens the archive before keeping it, so a failed open leaves neither an entry nor a
    // count behind.
    EXPECT_FALSE(cache.Store(url, 1, "garbage").bundle);
    EXPECT_FALSE(cache.IsCached(url, 1));
    EXPECT_EQ(cache.Count(), 0u);

    ASSERT_TRUE(cache.Store(url, 1, zipV1).bundle);
    // Overwrites the stored file directly. The cache is not told, so the damage can only come to
    // light when Load opens it.
    std::ofstream(cache.PathFor(url, 1), std::ios::trunc) << "damaged on disk";
    EXPECT_FALSE(cache.Load(url, 1).bundle);
    EXPECT_FALSE(cache.IsCached(url, 1)) << "a damaged entry goes, so the next start downloads again";
}

TEST_F(BundleCacheTest, StaysWithinItsLimitsDroppingTheLeastRecentlyUsed) {
    // The 2 is the number of bundles kept: a third Store must push one out.
    BundleCache cache(folder, 2, 1 << 20);
    cache.Store("https://x/1.zip", 1, zipV1);
    cache.Store("https://x/2.zip", 1, zipV1);
    // Make 1 the oldest, then use it, so 2 is the least recently used when 3 arrives.
    fs::last_write_time(cache.PathFor("https://x/2.zip", 1),
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    fs::last_write_time(cache.PathFor("https://x/1.zip", 1),
                        fs::file_time_type::clock::now() - std::chrono::hours(3));
    // Loading has to renew the time of use. Without that, bundle 1 at three hours old would be
    // dropped in place of bundle 2 at two hours.
    ASSERT_TRUE(cache.Load("https://x/1.zip", 1).bundle);
    cache.Store("https://x/3.zip", 1, zipV1);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_TRUE(cache.IsCached("https://x/1.zip", 1));
    EXPECT_FALSE(cache.IsCached("https://x/2.zip", 1));
    EXPECT_TRUE(cache.IsCached("https://x/3.zip", 1));
}

TEST_F(BundleCacheTest, LeftoversOfAKilledWriteAreSweptAndNeverLoad) {
    // The folder is made by hand because the leftover has to be there before the cache object
    // exists.
    fs::create_directories(folder);
    // What a kill mid-write leaves: a partial named after a process that no longer runs.
    std::ofstream(fs::path(folder) / ".partial-999999999-0") << "half a bundle";
    // The sweep happens in the constructor: nothing else is called before the leftover is checked.
    BundleCache cache(folder);
    EXPECT_FALSE(fs::exists(fs::path(folder) / ".partial-999999999-0"));
    EXPECT_EQ(cache.Count(), 0u);
}

}  // namespace
}  // namespace rf
