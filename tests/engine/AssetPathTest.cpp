// Asset paths come from content files; a path must never reach outside its source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AssetSource.h"
#include "support/AssetPathCases.h"
#include "support/TempFolder.h"

using namespace rf;

namespace {

using test::kPaths;
using test::PathCase;
using test::Printable;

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
