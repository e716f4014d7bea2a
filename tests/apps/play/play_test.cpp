// The headless program end to end: the README's play-through tells its story (scene loads, the
// scripted input, save files, the fight, repeated lines summed up), the parkour run its moves and
// items, the demonstration what befalls each character, and --list-controls lists the names a
// scripted input may use.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

// The tests start the built program as a child process, collect what it writes to standard output,
// and search that text. Control runs from a test through play(), which returns the exit status and
// the output together, to plain substring checks or to expectInOrder where the sequence matters.
// The tests share one fixture, which names a data directory for the run's save files and removes
// it before and after each test.
extern char** environ;

namespace {

// The status is the raw value from waitpid, so 0 means a normal exit with code 0. It stays at -1
// if the program never started, which makes the status checks fail rather than pass on empty
// output.
struct ProgramRun {
    int status = -1;
    std::string output;
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(output);
        // getline drops the line break, so callers can compare line ends directly; a last line
        // without a break is still kept, and empty output gives no lines.
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The search runs over the whole output, not line by line, so a text ending in a line break
    // also pins the end of its line.
    bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs the program without a shell; standard output is captured.
ProgramRun play(std::vector<std::string> args) {
    // By convention the first argument is the program itself, so the caller's options start at
    // index 1.
    args.insert(args.begin(), PLAY_PROGRAM);
    std::vector<char*> argv;
    // These pointers lead into the strings held by args, so args must not grow or change from here
    // until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the write end of the pipe; standard error is not
    // redirected.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    ProgramRun run;
    const int spawned = posix_spawn(&pid, PLAY_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[4096];
    // All output is read before the wait, because a child that fills the pipe blocks until someone
    // reads, and waiting first would hang both. The read reports the end only when every write end
    // is closed, which is why the parent closes its own copy beforehand.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    // posix_spawn returns an error number on failure, and then there is no child to wait for.
    if (spawned == 0) ::waitpid(pid, &run.status, 0);
    return run;
}

// Each expected text ends a line of the run's output, in the given order.
void expectInOrder(const ProgramRun& run, std::initializer_list<const char*> expected) {
    // The lines are kept in a local variable because the iterators below point into it.
    const std::vector<std::string> lines = run.lines();
    auto from = lines.begin();
    for (const char* text : expected) {
        // The search resumes just after the previous match, so other lines may lie in between but
        // one line cannot satisfy two expected texts. Comparing only the end leaves the frame and
        // time stamp out of it.
        from = std::find_if(from, lines.end(), [&](const std::string& l) { return l.ends_with(text); });
        // A failure returns from this helper only, which keeps the increment below from stepping
        // past the end; the calling test carries on but is marked as failed.
        ASSERT_NE(from, lines.end()) << text << " in order, in\n" << run.output;
        ++from;
    }
}

class PlayTest : public ::testing::Test {
protected:
    PlayTest() {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process get the same path, so each must start and end without it.
        dataDir = std::filesystem::temp_directory_path() / ("play-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
    }
    ~PlayTest() override {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test process.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
};

TEST_F(PlayTest, ThePlayThroughTellsItsStory) {
    const ProgramRun run = play({"--input", GAME_ASSET_DIR "/input/play_through.json", "--data-dir", dataDir.string(),
                          "--frames", "4400"});
    ASSERT_EQ(run.status, 0) << run.output;
    // These texts are only checked for presence, so their order in this list proves nothing about
    // the order in the run.
    for (const char* line : {
             "[frame     0,    0.00 s] Scene 'Intro' (build index 0) loaded",
             "] Input: click 'Skip'",
             "] Input: click 'New Game'",
             "] Scene 'Kill-All Level' (build index 3) loaded",
             "] Saved 'Save Game' (126 bytes)",
             "] Input: press Fire1",
             "] Zombie 3 died",
             "] Finished",
             "more times, until frame ",
             "] Scene 'Collect Level' (build index 4) loaded",
             "] Scene 'Main Menu' (build index 1) loaded",
         })
        EXPECT_TRUE(run.has(line)) << line;
    const std::vector<std::string> lines = run.lines();
    // 4400 frames must fit in fewer than 80 lines, which fails if repeated messages are printed
    // one by one.
    EXPECT_LT(lines.size(), 80u);
    EXPECT_LE(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with("] Finished"); }), 3);
    EXPECT_FALSE(run.has("error: "));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Save Game"));
}

// The parkour run tells its moves and what the player picks up, uses and equips, each after the input
// that caused it.
TEST_F(PlayTest, TheParkourRunTellsItsMovesAndItems) {
    const ProgramRun run = play({"--input", GAME_ASSET_DIR "/input/parkour_level.json", "--data-dir", dataDir.string(),
                          "--frames", "1100"});
    ASSERT_EQ(run.status, 0) << run.output;
    // Each consequence follows its cause here: the slot count goes to 1 on the pick-up and back to
    // 0 when the item leaves, before the next move starts.
    expectInOrder(run, {"] Player starts the move 'Step Up'",
                         "] Player picked up Pistol Rounds (slot 1 holds 1)",
                         "] Pistol Rounds left the inventory (slot 1 holds 0)",
                         "] Player starts the move 'Vault'",
                         "] Player equipped Headlamp",
                         "] Player starts the move 'Ledge Grab'",
                         "] Player starts the move 'Shimmy Right'",
                         "] Player starts the move 'Climb Up'",
                         "] Scene 'Main Menu' (build index 1) loaded",
                     });
    EXPECT_FALSE(run.has("error: "));
}

// The demonstration's run tells what happens to each character, in order.
TEST_F(PlayTest, TheDemonstrationTellsEachCutExplosionRagdollAndReset) {
    const ProgramRun run = play({"--input", GAME_ASSET_DIR "/input/demo.json", "--data-dir", dataDir.string(),
                          "--frames", "900"});
    ASSERT_EQ(run.status, 0) << run.output;
    expectInOrder(run, {"] Scene 'Dismemberment Demo' (build index 10) loaded",
                         "] Middle Character exploded into 11 chunks",
                         "] Left Character was cut at its UpperArm",
                         "] Left Character was cut at its Leg",
                         "] Right Character went limp as a ragdoll",
                         "] Left Character went limp as a ragdoll",
                         "] Middle Character was made whole again",
                         "] Left Character exploded into 11 chunks",
                     });
    EXPECT_FALSE(run.has("error: "));
}

TEST_F(PlayTest, ListControlsNamesTheButtonsOfTheSceneAndTheTouchControls) {
    const ProgramRun run = play({"--list-controls", "--scene", "scenes/kill_all_level.json", "--data-dir", dataDir.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    // Names are padded so that the paths line up: 13 characters and 2 spaces here, 6 characters
    // and 9 spaces for Resume below.
    EXPECT_TRUE(run.has("  Start Mission  Kill-All Mission/Mission Briefing/Start Mission\n"));
    EXPECT_TRUE(run.has("  Resume         Pause Canvas/Pause Screen/Resume\n"));
    EXPECT_TRUE(run.has("Touch buttons that \"press\", \"release\" and \"tap\" may name: Fire1, Run,"));
    EXPECT_TRUE(run.has("Stick axes that \"axes\" may set, from -1 to 1: Horizontal, Vertical\n"));
    // Reading the scene runs none of it: the level's loading panel records no level.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Save Game"));

    // Without --scene the program lists the intro scene.
    const ProgramRun first = play({"--list-controls"});
    EXPECT_TRUE(first.has("Buttons of scenes/intro.json")) << first.output;
    EXPECT_TRUE(first.has("  Skip  Intro Canvas/Skip\n"));

    const ProgramRun missing = play({"--list-controls", "--scene", "scenes/none.json"});
    // A program that failed to start would also have a status other than 0, so the message checked
    // next is what shows the real reason.
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(missing.has("error: Cannot read scene 'scenes/none.json'"));
}

}  // namespace
