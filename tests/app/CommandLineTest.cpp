// The game binary as a player or a script meets it: bad option values and modes that cannot go together,
// script files, the content folder and scene files, failed writes, two copies on one profile, a read-only
// profile, the log of the previous run and the simulation's output lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/GameRun.h"
#include "support/TempFolder.h"

extern char** environ;

namespace rf {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

using test::Outcome;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

/// Starts the game headless with `args` and its output (or with `logToo`, its log lines) to a pipe read
/// through `out`; returns its process id.
pid_t Spawn(std::vector<std::string> args, int* out, bool logToo = false) {
    std::vector<std::string> words = {RAGFIGHT_BINARY, "--headless", "--data", RAGFIGHT_DATA_DIR};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (logToo)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    *out = fds[0];
    return pid;
}

class CommandLine : public ::testing::Test {
  protected:
    test::TempFolder folder;
    fs::path profile = folder.path() / "profile";
    std::string binary = RAGFIGHT_BINARY, data = RAGFIGHT_DATA_DIR;

    /// Runs the game headless with `args` (shell words), `prefix` before it (e.g. a user switch).
    Outcome Game(const std::string& args, const std::string& prefix = "") {
        return test::RunGame(folder, binary, data, args, prefix);
    }
    std::string Profile() const { return "--profile '" + profile.string() + "'"; }

    /// Runs the game from a copy of it and its content inside the test's folder, readable by everyone, so
    /// another user can run it even when the build lies under a private home folder.
    void RunFromACopyEveryoneCanRead() {
        const fs::path game = folder.path() / "game";
        fs::create_directories(game);
        // A link costs no space (a sanitizer build is large); a copy when the binary's own mode keeps others out.
        std::error_code linked;
        fs::create_hard_link(binary, game / "ragfight", linked);
        if (!linked && (fs::status(binary).permissions() & fs::perms::others_exec) == fs::perms::none) {
            fs::remove(game / "ragfight");
            linked = std::make_error_code(std::errc::permission_denied);
        }
        if (linked) fs::copy_file(binary, game / "ragfight");
        fs::copy(data, game / "data", fs::copy_options::recursive);
        const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const auto enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        fs::permissions(game, readable | enterable, fs::perm_options::add);
        if (linked) fs::permissions(game / "ragfight", readable | enterable, fs::perm_options::add);
        for (auto& e : fs::recursive_directory_iterator(game / "data"))
            fs::permissions(e.path(), e.is_directory() ? readable | enterable : readable, fs::perm_options::add);
        fs::permissions(game / "data", readable | enterable, fs::perm_options::add);
        binary = (game / "ragfight").string();
        data = (game / "data").string();
    }
};

}  // namespace

TEST_F(CommandLine, BadOptionValuesAreRefusedWithAClearMessage) {
    const std::pair<const char*, const char*> cases[] = {
        {"--simulate 0", "--simulate: '0' is outside 1 to"},
        {"--simulate -5", "--simulate: '-5' is outside 1 to"},
        {"--simulate many", "--simulate: 'many' is not a whole number"},
        {"--seed -1", "--seed: '-1' is outside 0 to 18446744073709551615"},
        {"--seed 1e23", "--seed: '1e23' is not a whole number"},
        {"--seed 18446744073709551616", "is outside 0 to 18446744073709551615"},
        {"--frames -2", "--frames: '-2' is outside 0 to"},
        {"--frames 2.5", "--frames: '2.5' is not a whole number"},
        {"--frames 99999999999", "is outside 0 to 2147483647"},
        {"--screenshot shot.jpg", "must be a file name ending in .png"},
        {"--screenshot .png", "must be a file name ending in .png"},
        {"--profile ''", "--profile: must not be empty"},
        {"--no-such-option", "no-such-option"},
        // Numbers are plain decimal everywhere: no hexadecimal, no sign '+'.
        {"--frames 0x10", "--frames: '0x10' is not a whole number"},
        {"--seed +5", "--seed: '+5' is not a whole number"},
        // Each side of the window, and of a screenshot, has a cap.
        {"--size 16385x720", "--size: width '16385' is outside 64 to 16384"},
        {"--size 720x16385", "--size: height '16385' is outside 64 to 16384"},
        {"--size 63x720", "--size: width '63' is outside 64 to 16384"},
        {"--size 720x0x10", "--size: height '0x10' is not a whole number"},
        {"--size 1280", "--size: '1280' must be WIDTHxHEIGHT"},
        {"--size 8193x720 --screenshot s.png", "--size: width '8193' is outside 64 to 8192, the largest screenshot (with --screenshot)"},
        {"--size 720x8193 --screenshot s.png", "--size: height '8193' is outside 64 to 8192"},
        {"--size 16384x16384 --screenshot s.png", "--size: width '16384' is outside 64 to 8192"},
        {"--size 720x8193 --ui-script s.txt", "the largest screenshot (with --ui-script)"},
    };
    for (auto [args, message] : cases) {
        SCOPED_TRACE(args);
        Outcome r = Game(std::string(args) + " " + Profile());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(profile / "preferences.db")) << "nothing runs after a refused option";
    }
    // The largest seed is still a seed.
    EXPECT_EQ(Game("--seed 18446744073709551615 --frames 1 " + Profile()).exitCode, 0);
}

/// Width and height of a PNG, from its header.
std::pair<int, int> PngSize(const std::string& png) {
    auto be32 = [&](size_t at) {
        return static_cast<int>((static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
                                (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]));
    };
    return png.size() < 24 || png.substr(1, 3) != "PNG" ? std::pair{0, 0} : std::pair{be32(16), be32(20)};
}

TEST_F(CommandLine, SizesAtTheirCapsAreAcceptedAndNumbersAreDecimal) {
    const std::string gl = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"";  // see the screenshot test
    EXPECT_EQ(Game("--size 16384x64 --frames 1 " + Profile()).exitCode, 0);
    EXPECT_EQ(Game("--size 64x16384 --frames 1 " + Profile()).exitCode, 0);
    const std::pair<const char*, std::pair<int, int>> shots[] = {{"8192x64", {8192, 64}}, {"64x8192", {64, 8192}}};
    for (auto [size, want] : shots) {
        SCOPED_TRACE(size);
        Outcome r = Game(std::string("--size ") + size + " --frames 1 --screenshot '" + folder.File("cap.png") + "' " +
                             Profile(),
                         gl);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PngSize(ReadFile(folder.path() / "cap.png")), want);
    }
    // A leading zero is decimal, not octal.
    Outcome r = Game("--frames 010 " + Profile());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("ran 10 frames"), std::string::npos) << r.err;
}

TEST_F(CommandLine, ModesThatWouldDropOneAnotherAreRefusedNamingBoth) {
    std::ofstream(folder.File("s.txt")) << "quit\n";
    const std::string script = " --ui-script '" + folder.File("s.txt") + "'";
    const std::string shot = " --screenshot '" + folder.File("s.png") + "'";
    const std::pair<std::string, std::string> refused[] = {
        {"--drill walk --simulate 2", "--drill and --simulate cannot be used together"},
        {"--simulate 2 --drill walk", "--drill and --simulate cannot be used together"},
        {"--drill walk" + script, "--drill and --ui-script"},
        {"--drill walk --play", "--drill and --play"},
        {"--drill walk --scene gameplay", "--drill and --scene"},
        {"--drill walk" + shot, "--drill and --screenshot"},
        {"--drill walk --frames 5", "--drill and --frames"},
        {"--simulate 1" + script, "--simulate and --ui-script"},
        {"--simulate 1 --scene gameplay", "--simulate and --scene"},
        {"--simulate 1" + shot, "--simulate and --screenshot"},
        {"--simulate 1 --frames 5", "--simulate and --frames"},
    };
    for (auto& [args, message] : refused) {
        SCOPED_TRACE(args);
        Outcome r = Game(args + " " + Profile());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing ran";
    }
    // Modes that go together still run together: a script drives a match that --play started in a scene.
    Outcome together = Game("--play --scene gameplay --frames 3" + script + " " + Profile());
    EXPECT_EQ(together.exitCode, 0) << together.err;
    EXPECT_NE(together.err.find("scene 'gameplay' loaded"), std::string::npos) << together.err;
}

TEST_F(CommandLine, AScriptIsASmallRegularTextFile) {
    const fs::path dir = folder.path();
    std::ofstream(dir / "hex.txt") << "wait 0x10\n";
    std::ofstream(dir / "nul.txt") << "wait 1\n" << std::string("tap Sh\0op\n", 10);
    std::ofstream(dir / "big.txt") << std::string(1 << 20, '#') << "\n";
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);  // opened, it would wait for a writer for ever
    fs::create_directories(dir / "folder.txt");
    std::vector<std::pair<std::string, std::string>> refused = {
        {"hex.txt", "line 1: wait takes a number of seconds: '0x10' is not a number (0 to 3600)"},
        {"nul.txt", "line 2: a NUL byte"},
        {"big.txt", "is over 1048576 bytes"},
        {"pipe.txt", "is not a regular file"},
        {"folder.txt", "is not a regular file"},
        {"missing.txt", "cannot read"},
    };
    // An endless device, as /dev/zero is: a private copy of it, never the machine's own.
    if (mknod((dir / "zero.txt").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        refused.push_back({"zero.txt", "is not a regular file"});
    else
        std::cout << "[ note ] not root: the endless-device case is left out\n";
    for (auto& [file, message] : refused) {
        SCOPED_TRACE(file);
        Outcome r = Game("--ui-script '" + (dir / file).string() + "' " + Profile());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--ui-script: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // A script of exactly the cap still runs.
    std::string atCap = "wait 0.05\n";
    atCap += std::string((1 << 20) - atCap.size() - 1, '#') + "\n";
    std::ofstream(dir / "cap.txt") << atCap;
    ASSERT_EQ(fs::file_size(dir / "cap.txt"), 1u << 20);
    Outcome r = Game("--ui-script '" + (dir / "cap.txt").string() + "' " + Profile());
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(CommandLine, AMissingOrUnreadableContentFolderIsExitTwo) {
    std::ofstream(folder.File("a-file")) << "not a folder";
    fs::create_directories(folder.path() / "locked");
    const std::pair<std::string, std::string> cases[] = {
        {folder.File("missing"), "not found"},
        {folder.File("a-file"), "not a folder"},
    };
    for (auto& [dir, why] : cases) {
        SCOPED_TRACE(dir);
        data = dir;
        Outcome r = Game("--frames 1 " + Profile());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("cannot read the content folder '" + dir + "': " + why), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(profile)) << "the profile is not touched";
    }
    // A folder this user may not read; the super-user reads everything, so that case runs as "nobody",
    // from a copy of the game it may run.
    std::string prefix;
    if (geteuid() == 0) {
        data = RAGFIGHT_DATA_DIR;
        RunFromACopyEveryoneCanRead();
        fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    fs::permissions(folder.path() / "locked", fs::perms::none);
    data = folder.File("locked");
    Outcome r = Game("--frames 1 --profile '" + folder.File("nobody") + "'", prefix);
    fs::permissions(folder.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot read the content folder '" + data + "': Permission denied"), std::string::npos)
        << r.err;
}

TEST_F(CommandLine, ASceneFileOutsideTheContentFolderLoads) {
    fs::create_directories(folder.path() / "elsewhere");
    fs::copy_file(fs::path(RAGFIGHT_DATA_DIR) / "scenes" / "demo.json", folder.path() / "elsewhere" / "mine.json");
    const std::string mine = folder.File("elsewhere/mine.json");
    Outcome r = Game("--frames 2 --scene '" + mine + "' " + Profile());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("scene '" + mine + "' loaded"), std::string::npos) << r.err;
    // A path inside the content folder still means the content's own scene.
    Outcome inside = Game("--frames 2 --scene scenes/demo.json " + Profile());
    EXPECT_EQ(inside.exitCode, 0) << inside.err;
    Outcome missing = Game("--frames 2 --scene '" + folder.File("elsewhere/none.json") + "' " + Profile());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("none.json: no such file"), std::string::npos) << missing.err;
}

TEST_F(CommandLine, AScreenshotReplacesOnlyARegularFileAndAFailureLeavesTheTargetAsItWas) {
    // A screenshot opens an offscreen GL context; Mesa's driver keeps a few allocations for the life of the
    // process and is unloaded before the sanitizer's leak check, so its frames cannot be named in a
    // suppression. Leak checking is off for these runs alone; everything else stays under the sanitizers.
    const std::string gl = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"";
    auto shoot = [&](const std::string& name) {
        return Game("--frames 2 --screenshot '" + folder.File(name) + "' " + Profile(), gl);
    };
    auto leftovers = [&] {
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(folder.path()))
            if (e.path().filename().string().starts_with(".partial-")) names.push_back(e.path().string());
        return names;
    };
    std::ofstream(folder.File("shot.png")) << "an older picture";
    Outcome ok = shoot("shot.png");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ReadFile(folder.path() / "shot.png").substr(1, 3), "PNG") << "the old file is replaced";
    // A link to a picture keeps the link and replaces the picture.
    fs::create_symlink(folder.path() / "shot.png", folder.path() / "link.png");
    fs::resize_file(folder.path() / "shot.png", 0);
    EXPECT_EQ(shoot("link.png").exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
    EXPECT_EQ(ReadFile(folder.path() / "shot.png").substr(1, 3), "PNG");
    // What is not a regular file is refused and stays: a folder, a link to nothing.
    fs::create_directories(folder.path() / "folder.png" / "inside");
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling.png");
    const std::pair<const char*, const char*> refused[] = {
        {"folder.png", "a folder, not a regular file"},
        {"dangling.png", "a link to nothing"},
        {"no/such/shot.png", "No such file or directory"},
    };
    for (auto [name, why] : refused) {
        SCOPED_TRACE(name);
        Outcome r = shoot(name);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(std::string("cannot write screenshot '") + folder.File(name) + "': " + why),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("written to"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(folder.path() / "folder.png" / "inside"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling.png"));
    EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(CommandLine, AScreenshotAimedAtAFullDiskDeviceFailsAndLeavesTheDevice) {
    // A private copy of the device that fails every write with "no space left", never the machine's own.
    const fs::path full = folder.path() / "full.png";
    if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device node needs root (" << std::strerror(errno) << ")";
    fs::create_symlink(full, folder.path() / "to-full.png");
    const std::string gl = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"";
    for (const char* name : {"full.png", "to-full.png"}) {
        SCOPED_TRACE(name);
        Outcome r = Game("--frames 2 --screenshot '" + folder.File(name) + "' " + Profile(), gl);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot write screenshot"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("character device, not a regular file"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("written to"), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_character_file(full)) << "the device is still there";
    }
}

TEST_F(CommandLine, ASecondCopyOnTheSameProfileRunsInMemory) {
    // The first copy: a long headless run, stopped by the test.
    int firstOut = -1;
    pid_t first = Spawn({"--frames", "100000000", "--profile", profile.string()}, &firstOut, true);
    ASSERT_GT(first, 0);
    // The lock is taken before the saved data is opened: once that line is out, the profile is held.
    FILE* firstLog = fdopen(firstOut, "r");
    std::string line;
    bool held = false;
    for (int c; !held && (c = std::fgetc(firstLog)) != EOF;) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        held = line.find("preferences: " + (profile / "preferences.db").string()) != std::string::npos;
        line.clear();
    }
    Outcome second = Game("--frames 3 " + Profile());
    kill(first, SIGTERM);
    waitpid(first, nullptr, 0);
    std::fclose(firstLog);
    ASSERT_TRUE(held) << "the first copy never opened its saved data";
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Count(second.err, "another copy of the game is using the profile"), 1u) << second.err;
    EXPECT_NE(second.err.find("(read only)"), std::string::npos) << "the second copy never opens it to write";
    // Once the first copy is gone, the next copy owns the profile again.
    Outcome third = Game("--frames 1 " + Profile());
    EXPECT_EQ(third.err.find("another copy"), std::string::npos) << third.err;
}

TEST_F(CommandLine, AReadOnlyProfileIsReadWithOneWarningAndNothingWritten) {
    ASSERT_EQ(Game("--frames 1 " + Profile()).exitCode, 0);
    fs::remove(profile / "ragfight.previous.log");
    for (auto& e : fs::directory_iterator(profile))
        fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    fs::permissions(profile, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::permissions(profile, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // The super-user writes anywhere: run as "nobody" then, who may read the profile but not write it.
    std::string prefix;
    if (geteuid() == 0) {
        for (auto& e : fs::directory_iterator(profile))
            fs::permissions(e.path(), fs::perms::others_read, fs::perm_options::add);
        fs::permissions(folder.path(), fs::perms::others_exec, fs::perm_options::add);
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        RunFromACopyEveryoneCanRead();
    }
    std::map<std::string, std::string> before;
    for (auto& e : fs::directory_iterator(profile)) before[e.path().filename()] = ReadFile(e.path());
    Outcome r = Game("--frames 3 " + Profile(), prefix);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Count(r.err, "[warning]"), 1u) << r.err;
    EXPECT_EQ(Count(r.err, "[error]"), 0u) << r.err;
    EXPECT_NE(r.err.find("read-only"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(read only"), std::string::npos) << "the saved data is read: " << r.err;
    std::map<std::string, std::string> after;
    for (auto& e : fs::directory_iterator(profile)) after[e.path().filename()] = ReadFile(e.path());
    EXPECT_EQ(after, before) << "nothing in the profile changed";
    fs::permissions(profile, fs::perms::owner_all, fs::perm_options::add);  // so the folder can be removed
}

TEST_F(CommandLine, ThePreviousRunsLogIsKept) {
    ASSERT_EQ(Game("--frames 1 " + Profile()).exitCode, 0);
    std::string firstLog = ReadFile(profile / "ragfight.log");
    ASSERT_NE(firstLog.find("ran 1 frames"), std::string::npos) << firstLog;
    ASSERT_EQ(Game("--frames 2 " + Profile()).exitCode, 0);
    EXPECT_EQ(ReadFile(profile / "ragfight.previous.log"), firstLog);
    EXPECT_NE(ReadFile(profile / "ragfight.log").find("ran 2 frames"), std::string::npos);
}

TEST_F(CommandLine, SimulationLinesAreWrittenAsTheyHappen) {
    // Reading through a pipe, the first level's line arrives while the run goes on: kill it then, and the
    // output holds whole lines only.
    int out = -1;
    pid_t game = Spawn({"--simulate", "1000", "--profile", profile.string()}, &out);
    ASSERT_GT(game, 0);
    FILE* pipe = fdopen(out, "r");
    ASSERT_NE(pipe, nullptr);
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF && c != '\n';) line += static_cast<char>(c);
    kill(game, SIGKILL);  // no chance to flush anything more
    std::string rest;
    for (int c; (c = std::fgetc(pipe)) != EOF;) rest += static_cast<char>(c);
    std::fclose(pipe);
    waitpid(game, nullptr, 0);
    EXPECT_EQ(line.rfind("{\"", 0), 0u) << line;
    EXPECT_NE(line.find("\"level\":"), std::string::npos) << "a level's line: " << line;
    EXPECT_EQ(line.back(), '}');
    EXPECT_TRUE(rest.empty() || rest.back() == '\n') << "a killed run ends on a whole line: " << rest;
    EXPECT_EQ(rest.find("summary"), std::string::npos) << "the run was stopped long before its end";
}

}  // namespace rf
