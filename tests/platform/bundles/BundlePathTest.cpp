// The asset-path guard for the bundle source: an archive naming an unsafe path is refused whole, and no
// unsafe path reads anything from a bundle that opened.
#include <gtest/gtest.h>

#include "platform/bundles/Bundle.h"
#include "support/AssetPathCases.h"
#include "support/ZipBuilder.h"

namespace rf {

TEST(BundlePath, UnsafeEntryNamesRefuseTheArchive) {
    for (const test::PathCase& c : test::kPaths) {
        // A zip entry name ends at NUL, and a trailing '/' names a folder: both are other cases.
        if (c.path.find('\0') != std::string::npos || c.path.empty() || c.path.back() == '/') continue;
        SCOPED_TRACE(test::Printable(c.path));
        BundleOpen opened = Bundle::OpenMemory(test::ZipBuilder::WithManifest().Add(c.path, "{}").Build());
        EXPECT_EQ(opened.bundle != nullptr, c.safe) << opened.error;
        if (!c.safe) {
            EXPECT_NE(opened.error.find("outside the bundle"), std::string::npos) << opened.error;
        }
    }
}

TEST(BundlePath, NoUnsafePathReadsFromABundle) {
    BundleOpen opened = Bundle::OpenMemory(
        test::ZipBuilder::WithManifest().Add("b", "b").Add("inside/x.json", "x").Add("outside.json", "o").Build());
    ASSERT_NE(opened.bundle, nullptr) << opened.error;
    for (const test::PathCase& c : test::kPaths) {
        if (c.safe) continue;
        SCOPED_TRACE(test::Printable(c.path));
        EXPECT_FALSE(opened.bundle->Read(c.path).has_value());
        EXPECT_FALSE(opened.bundle->Exists(c.path));
    }
    EXPECT_EQ(opened.bundle->Read("inside/x.json").value_or(""), "x");
}

}  // namespace rf
