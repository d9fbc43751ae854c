// Asset paths come from content files; a path must never reach outside its source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AssetSource.h"
#include "support/TempFolder.h"

using namespace rf;

namespace {

using namespace std::string_literals;

struct PathCase {
    std::string path;
    bool safe;
};

const PathCase kPaths[] = {
    {"a.json", true},
    {"templates/stickman.json", true},
    {"a/b/c.png", true},
    {"a..b.json", true},  // dots inside a name are only a name
    {".hidden", true},
    {"", false},
    {"..", false},
    {"../outside.json", false},
    {"a/../b", false},
    {"a/..", false},
    {"inside/../../outside.json", false},
    {".", false},
    {"./a", false},
    {"a/./b", false},
    {"/etc/passwd", false},
    {"//server/share", false},
    {"a\\b", false},
    {"..\\outside.json", false},
    {"C:/Windows/win.ini", false},
    {"c:outside.json", false},
    {"a//b", false},
    {"a/", false},
    {"a\0b"s, false},
    {"inside.json\0../outside.json"s, false},
};

std::string Printable(const std::string& p) {
    std::string out;
    for (char c : p) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return "'" + out + "'";
}

}  // namespace

TEST(AssetPath, GuardAcceptsOnlyRelativePathsThatStayInside) {
    for (const PathCase& c : kPaths) EXPECT_EQ(IsSafeAssetPath(c.path), c.safe) << Printable(c.path);
}

TEST(AssetPath, FolderSourceReadsNothingOutsideItsRoot) {
    test::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "root" / "inside");
    std::filesystem::create_directories(temp.path() / "root" / "a");
    std::ofstream(temp.File("outside.json")) << "secret";
    std::ofstream(temp.File("root/inside.json")) << "inside";
    std::ofstream(temp.File("root/b")) << "b";
    FolderSource source(temp.File("root"));

    // Every unsafe path that would resolve to an existing file if it were followed, and the table's others.
    for (const PathCase& c : kPaths) {
        if (c.safe) continue;
        SCOPED_TRACE(Printable(c.path));
        std::string why;
        EXPECT_FALSE(source.ReadChecked(c.path, why).has_value());
        EXPECT_NE(why.find("refused"), std::string::npos) << why;
        EXPECT_FALSE(source.Exists(c.path));
        if (!c.path.empty()) {  // "" lists the root itself
            EXPECT_TRUE(source.List(c.path).empty());
        }
    }
    // The same folder is read through safe paths.
    std::string why;
    EXPECT_EQ(source.ReadChecked("inside.json", why).value_or(""), "inside");
    EXPECT_TRUE(source.Exists("inside.json"));
    EXPECT_EQ(source.List(""), (std::vector<std::string>{"b", "inside.json"}));
}
