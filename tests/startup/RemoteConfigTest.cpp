// The configuration comes from the network: every way it can be wrong is refused with a reason.
#include <gtest/gtest.h>

#include "startup/RemoteConfig.h"

namespace rf {
namespace {

// The admob object without its outer braces, so it can be spliced into a larger object; cases
// about the bundle list then fail on the list and not on a missing admob.
const char* kAdmob =
    R"("admob": {"appId": "a", "openApp": "o", "banner": "b", "interstitial": "i", "rewarded": "r"})";

// The list text goes in unchanged between the brackets, so a caller can pass one entry, several
// joined by commas, or something that is no object.
std::string WithList(const std::string& list) {
    return std::string("{") + kAdmob + ", \"listAssetBundle\": [" + list + "]}";
}

TEST(RemoteConfig, ReadsEveryFieldWithItsDefaults) {
    auto r = ParseRemoteConfig(WithList(
        R"({"name": "maps", "linkToAssetBundleOnServer": "https://cdn.example.com/maps.bundle", "version": 4,
            "fileSize": 1234, "type": "Scene", "platform": "iOS", "sha256": ")" +
        std::string(64, 'A') + R"(", "somethingNew": true},
           {"name": "sounds", "linkToAssetBundleOnServer": "http://127.0.0.1:8000/s.bundle"})"));
    ASSERT_TRUE(r.config) << r.error;
    EXPECT_EQ(r.config->admob.interstitial, "i");
    EXPECT_EQ(r.config->admob.appId, "a");
    ASSERT_EQ(r.config->listAssetBundle.size(), 2u);
    const auto& maps = r.config->listAssetBundle[0];
    EXPECT_EQ(maps.version, 4);
    EXPECT_DOUBLE_EQ(maps.fileSize, 1234);
    EXPECT_TRUE(maps.IsScene());
    // A skipped entry still stays in the parsed list, which is why the size above is 2.
    EXPECT_TRUE(maps.Skipped());
    EXPECT_EQ(maps.sha256, std::string(64, 'a')) << "hashes compare in lower case";
    const auto& sounds = r.config->listAssetBundle[1];
    EXPECT_EQ(sounds.version, 0);
    EXPECT_EQ(sounds.platform, "Android");
    EXPECT_FALSE(sounds.IsScene());
    EXPECT_DOUBLE_EQ(sounds.fileSize, 0);

    // Leaving the list out altogether is valid and gives an empty one.
    auto bare = ParseRemoteConfig(std::string("{") + kAdmob + "}");
    ASSERT_TRUE(bare.config) << bare.error;
    EXPECT_TRUE(bare.config->listAssetBundle.empty());
}

TEST(RemoteConfig, RefusesWhatIsMissingMistypedOrUnsafe) {
    const std::string url = R"("linkToAssetBundleOnServer": "https://cdn.example.com/a.bundle")";
    struct Case {
        std::string text, errorHas;
    };
    // Each text is built to break one rule, and errorHas is a fragment the reason must contain, so
    // the wording around it may change. Near misses matter most: 'g' is the first letter past the
    // hex digits, so 64 of them have the right length and still fail, while "2" and 1.5 both fail
    // as whole numbers for version.
    std::vector<Case> cases = {
        {"{\"admob\": ", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"listAssetBundle": []})", "no admob"},
        {R"({"admob": "ca-app"})", "admob is not an object"},
        {R"({"admob": {"banner": 12}})", "admob.banner is not a string"},
        {std::string("{") + kAdmob + R"(, "listAssetBundle": {"name": "x"}})", "not a list"},
        {WithList(R"("just a string")"), "not an object"},
        {WithList(R"({)" + url + "}"), "has no name"},
        {WithList(R"({"name": "", )" + url + "}"), "empty name"},
        {WithList(R"({"name": "../up", )" + url + "}"), "may hold only"},
        {WithList(R"({"name": "a"})"), "has no linkToAssetBundleOnServer"},
        {WithList(R"({"name": "a", "linkToAssetBundleOnServer": "http://cdn.example.com/a"})"), "use https"},
        {WithList(R"({"name": "a", "linkToAssetBundleOnServer": "file:///etc/passwd"})"),
         "linkToAssetBundleOnServer"},
        {WithList(R"({"name": "a", "linkToAssetBundleOnServer": "ftp://127.0.0.1/a"})"), "scheme"},
        {WithList(R"({"name": "a", )" + url + R"(, "version": "2"})"), "version is not a whole number"},
        {WithList(R"({"name": "a", )" + url + R"(, "version": 1.5})"), "version is not a whole number"},
        {WithList(R"({"name": "a", )" + url + R"(, "version": -1})"), "version is out of range"},
        {WithList(R"({"name": "a", )" + url + R"(, "fileSize": -3})"), "fileSize is out of range"},
        {WithList(R"({"name": "a", )" + url + R"(, "fileSize": 1e12})"), "fileSize is out of range"},
        {WithList(R"({"name": "a", )" + url + R"(, "fileSize": "big"})"), "fileSize is not a number"},
        {WithList(R"({"name": "a", )" + url + R"(, "sha256": "abc"})"), "sha256"},
        {WithList(R"({"name": "a", )" + url + R"(, "sha256": ")" + std::string(64, 'g') + "\"}"), "sha256"},
        {WithList(R"({"name": "a", )" + url + R"(}, {"name": "a", )" + url + "}"), "appears twice"},
    };
    for (auto& c : cases) {
        auto r = ParseRemoteConfig(c.text);
        EXPECT_FALSE(r.config) << c.text;
        // A refusal alone is not enough: a text refused for a different reason fails here, and the
        // message shows both the input and the actual error.
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.text << "\n  error: " << r.error;
    }
}

}  // namespace
}  // namespace rf
