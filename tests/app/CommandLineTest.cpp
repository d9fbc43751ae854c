// The game binary as a player or a script meets it: bad option values, failed writes, two copies on one
// profile, a read-only profile, the log of the previous run and the simulation's output lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempFolder.h"

extern char** environ;

namespace rf {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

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

    /// Runs the game headless with `args` (shell words), `prefix` before it (e.g. a user switch).
    Outcome Game(const std::string& args, const std::string& prefix = "") {
        const std::string out = folder.File("out.txt"), err = folder.File("err.txt");
        std::string command = prefix + " '" RAGFIGHT_BINARY "' --headless --data '" RAGFIGHT_DATA_DIR "' " + args +
                              " >'" + out + "' 2>'" + err + "'";
        int status = std::system(command.c_str());
        Outcome r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        return r;
    }
    std::string Profile() const { return "--profile '" + profile.string() + "'"; }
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
    };
    for (auto [args, message] : cases) {
        SCOPED_TRACE(args);
        Outcome r = Game(std::string(args) + " " + Profile());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(profile / "preferences.db")) << "nothing runs after a refused option";
    }
    // The largest seed is still a seed.
    EXPECT_EQ(Game("--seed 18446744073709551615 --frames 1 " + Profile()).exitCode, 0);
}

TEST_F(CommandLine, AScreenshotCutShortIsAnErrorAndLeavesNoFile) {
    // A screenshot opens an offscreen GL context; Mesa's driver keeps a few allocations for the life of the
    // process and is unloaded before the sanitizer's leak check, so its frames cannot be named in a
    // suppression. Leak checking is off for these runs alone; everything else stays under the sanitizers.
    const std::string gl = "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\"";
    Outcome ok = Game("--frames 2 --screenshot '" + folder.File("shot.png") + "' " + Profile(), gl);
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(ReadFile(folder.path() / "shot.png").substr(1, 3), "PNG");
    // A full disk: the device that fails every write with "no space left".
    fs::create_symlink("/dev/full", folder.path() / "full.png");
    Outcome full = Game("--frames 2 --screenshot '" + folder.File("full.png") + "' " + Profile(), gl);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("cannot write screenshot"), std::string::npos) << full.err;
    EXPECT_EQ(full.err.find("written to"), std::string::npos) << full.err;
    // A folder that does not exist.
    Outcome missing = Game("--frames 2 --screenshot '" + folder.File("no/such/shot.png") + "' " + Profile(), gl);
    EXPECT_EQ(missing.exitCode, 1);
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
