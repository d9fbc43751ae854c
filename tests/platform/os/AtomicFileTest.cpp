// Files are written whole through a temporary beside them, and nothing but a regular file is ever replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/os/AtomicFile.h"
#include "support/TempFolder.h"

namespace rf {
namespace {

namespace fs = std::filesystem;

// Judges atomicfile::Write by what is on disk afterwards: the bytes read back, the names in the
// folder and the type of each path. Every test that writes does so in a TempFolder of its own, so
// a full listing from Names is enough to reveal a leftover temporary. Read gives an empty string
// for a file it cannot open, so a missing file looks the same as an empty one.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// What a folder holds, by name.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneWhole) {
    test::TempFolder tmp;
    const fs::path file = tmp.path() / "shot.png";
    std::string why;
    ASSERT_TRUE(atomicfile::Write(file.string(), "first", why)) << why;
    EXPECT_EQ(Read(file), "first");
    ASSERT_TRUE(atomicfile::Write(file.string(), std::string(100'000, 'x'), why)) << why;
    EXPECT_EQ(Read(file), std::string(100'000, 'x'));
    EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"shot.png"}) << "no temporary is left";
    // A link to a file stays a link; the file it names gets the bytes.
    fs::create_symlink(file, tmp.path() / "link.png");
    ASSERT_TRUE(atomicfile::Write((tmp.path() / "link.png").string(), "through the link", why)) << why;
    EXPECT_TRUE(fs::is_symlink(tmp.path() / "link.png"));
    EXPECT_EQ(Read(file), "through the link");
    // A folder that does not exist: nothing is made.
    EXPECT_FALSE(atomicfile::Write((tmp.path() / "no" / "such.png").string(), "x", why));
    // This is the system's text for ENOENT, and the whole reason has to match it.
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_FALSE(fs::exists(tmp.path() / "no"));
}

TEST(AtomicFile, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
    test::TempFolder tmp;
    const fs::path dir = tmp.path();
    fs::create_directories(dir / "folder" / "inside");
    // Nobody reads from this pipe, so a plain blocking open for writing would hang the test; the
    // refusal has to come before that.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "nothing", dir / "dangling");
    fs::create_symlink(dir / "folder", dir / "to-folder");
    struct Case {
        std::string name, says;
        fs::file_type type;  ///< of the path itself, afterwards as before
    };
    std::vector<Case> cases = {
        {"folder", "a folder, not a regular file; left as it is", fs::file_type::directory},
        {"pipe", "a pipe, not a regular file", fs::file_type::fifo},
        {"dangling", "a link to nothing", fs::file_type::symlink},
        {"to-folder", "a link to a folder, not a regular file", fs::file_type::symlink},
    };
    // A private copy of the full-disk device, never the machine's own.
    if (mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        cases.push_back({"full", "a character device, not a regular file", fs::file_type::character});
    else
        std::cout << "[ note ] not root: the device case is left out\n";
    // Taken after the optional device is made, so the listing covers it when it exists.
    std::vector<std::string> before = Names(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(atomicfile::Write((dir / c.name).string(), "bytes", why));
        // Finding the text at position 0 makes it a required prefix; the reason may say more after
        // it.
        EXPECT_EQ(why.find(c.says), 0u) << why;
        // symlink_status does not follow links, so a link replaced by a regular file would show up
        // here.
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), c.type);
    }
    EXPECT_EQ(Names(dir), before) << "nothing made, nothing removed";
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
}

TEST(AtomicFile, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    test::TempFolder tmp;
    const fs::path file = tmp.path() / "config.json";
    std::ofstream(file) << "the last good one";
    // A child with a file-size limit: its writes stop part-way as on a full disk.
    pid_t child = fork();
    // The size limit applies to a whole process, so it is set in a forked child and the test
    // runner keeps its own.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write fail with EFBIG, an
        // error that Write can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        // 65536 bytes against a limit of 4096, so the file can never be completed.
        bool wrote = atomicfile::Write(file.string(), std::string(64 * 1024, 'n'), why);
        // _exit skips the exit handlers and stream flushing inherited from the test runner. The
        // verdict travels in the exit code, as the child's own test results would not reach the
        // parent.
        _exit(wrote ? 1 : why == "File too large" ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code to read, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success; 2: another reason was given";
    EXPECT_EQ(Read(file), "the last good one");
    EXPECT_EQ(Names(tmp.path()), std::vector<std::string>{"config.json"}) << "the temporary is removed";
}

TEST(AtomicFile, TheOwnerOfATemporaryIsInItsName) {
    EXPECT_EQ(atomicfile::TemporaryOwner(".partial-1234-0.shot.png"), 1234);
    // The owner is the number after the prefix, up to the next dash; no file name has to follow.
    EXPECT_EQ(atomicfile::TemporaryOwner(".partial-999999999-0"), 999999999);
    EXPECT_EQ(atomicfile::TemporaryOwner(".partial-x"), 0);
    // 0 means no owner, both for an ordinary name and for one with the prefix but no number.
    EXPECT_EQ(atomicfile::TemporaryOwner("shot.png"), 0);
}

}  // namespace
}  // namespace rf
