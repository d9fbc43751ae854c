// One copy of the game per profile: the lock is held while its owner lives and is free the moment it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/os/ProfileLock.h"
#include "support/TempFolder.h"

namespace rf {

TEST(ProfileLock, TheFirstCopyOwnsTheProfileUntilItCloses) {
    test::TempFolder folder;
    const std::string profile = (folder.path() / "new" / "profile").string();
    {
        ProfileLock first(profile);
        EXPECT_EQ(first.status(), ProfileLock::Status::Owner);
        EXPECT_EQ(first.Reason(), "");
        EXPECT_TRUE(std::filesystem::is_directory(profile)) << "the folder is created";
        ProfileLock second(profile);
        EXPECT_EQ(second.status(), ProfileLock::Status::HeldByAnother);
        EXPECT_NE(second.Reason().find(ProfileLock::kFileName), std::string::npos) << second.Reason();
        // Another profile is unaffected.
        ProfileLock elsewhere((folder.path() / "other").string());
        EXPECT_EQ(elsewhere.status(), ProfileLock::Status::Owner);
    }
    ProfileLock after(profile);
    EXPECT_EQ(after.status(), ProfileLock::Status::Owner) << "the lock goes with its owner";
}

TEST(ProfileLock, APathThatCannotHoldAFolderIsReadOnly) {
    test::TempFolder folder;
    const std::string file = folder.File("plain-file");
    { std::ofstream(file) << "x"; }
    ProfileLock lock(file + "/profile");  // a folder inside a file can never be made
    EXPECT_EQ(lock.status(), ProfileLock::Status::ReadOnly);
    EXPECT_FALSE(lock.Reason().empty());
    EXPECT_TRUE(ProfileLock::Writable(folder.File("absent")));
    EXPECT_TRUE(ProfileLock::Writable(file));
}

}  // namespace rf
