/*
 * Tests the export command at three depths: misuse and a failed start through the fixture's Run,
 * cleanup on an ending signal in a forked child, and, where CMQ_TOOL_PATH is defined, the tool
 * spawned as a process of its own. Spawned runs send their output and errors to files in a second
 * temporary folder, so the listing of the fixture's folder shows inputs, results and temporaries
 * alone and can prove that nothing was left behind. The kill test also reads /proc, because the
 * export program is the tool's child and waitpid cannot reach it from here.
 */
#include "cli_fixture.h"
#include "end_signals.h"
#include "file_io.h"
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace cmq::cli::testing {
namespace {

class ExportUsageTest : public CliTest,
                        public ::testing::WithParamInterface<std::vector<std::string>> {};

// Misuse is answered by the tool itself, before the export program starts.
TEST_P(ExportUsageTest, ExitsTwoWithTheCommandsUsageLine) {
    const std::string input = WriteFile("a.cmq", "#v050#\r\nabc\r\n15\r\n[none]\r\n");
    std::vector<std::string> args = GetParam();
    for (std::string& arg : args) {
        // IN and OUT stand for paths in the fixture's folder, which are not known yet when the
        // parameter lists are built. Other words pass through unchanged, so "a.png" and "-" reach
        // the tool as written.
        arg = arg == "IN" ? input : arg == "OUT" ? PathOf("out.gif") : arg;
    }
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_EQ(outcome.Out, "");
    // The newline in front requires some other line before the usage line, so the usage text alone
    // at the start of the errors does not match.
    EXPECT_NE(outcome.Err.find("\nusage: chromamarquee-cli export FILE.cmq -o OUT.gif|OUT.webp"),
              std::string::npos)
        << outcome.Err;
    // The input is still alone in the folder, so neither an output nor a temporary was created
    // before the arguments were refused.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a.cmq"});
}

INSTANTIATE_TEST_SUITE_P(
    Misuse, ExportUsageTest,
    ::testing::Values(std::vector<std::string>{"export"}, std::vector<std::string>{"export", "IN"},
                      std::vector<std::string>{"export", "-o", "OUT"},
                      std::vector<std::string>{"export", "IN", "IN", "-o", "OUT"},
                      std::vector<std::string>{"export", "IN", "-o", "a.png"},
                      std::vector<std::string>{"export", "IN", "-o", "gif"},
                      std::vector<std::string>{"export", "IN", "-o", "-"},
                      std::vector<std::string>{"export", "IN", "-o", "OUT", "--pace", "fast"},
                      std::vector<std::string>{"export", "IN", "-o", "OUT", "--engine", "q3"},
                      std::vector<std::string>{"export", "IN", "-o", "OUT", "--scale", "3"},
                      std::vector<std::string>{"export", "IN", "-o", "OUT", "--scale", "1.0"},
                      std::vector<std::string>{"export", "IN", "-o", "OUT", "--loop"}));

TEST_F(CliTest, ExportSaysSoWhenTheExportProgramCannotRun) {
    exportProgram_ = PathOf("no-such-program");
    const std::string input = WriteFile("a.cmq", "#v050#\r\nabc\r\n15\r\n[none]\r\n");
    const Outcome outcome = Run({"export", input, "-o", PathOf("a.gif")});
    EXPECT_EQ(outcome.ExitCode, ExitFailure);
    // Just the start is compared, since the text after the colon is the reason the run failed and
    // is not fixed here.
    EXPECT_TRUE(outcome.Err.starts_with("chromamarquee-cli: Cannot run " +
                                        PathOf("no-such-program") + ": "))
        << outcome.Err;
    // One newline means one line of message: this failure is not misuse, so no usage line may
    // follow it.
    EXPECT_EQ(std::count(outcome.Err.begin(), outcome.Err.end(), '\n'), 1) << outcome.Err;
}

// Whatever the command, an ending signal takes its half-made replacement with it.
TEST_F(CliTest, AnEndingSignalRemovesTheTemporaryAndEndsAsTheSignalWould) {
    const std::string output = WriteFile("out.cmq", "old");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // The signal has to end a real process, so each one gets a child of its own. The child
        // leaves with _exit, which skips the exit handlers and stream buffers it copied from the
        // test process.
        const pid_t child = fork();
        if (child == 0) {
            EndCleanlyOnSignals();
            auto file = StartFile(output);
            if (!file || !file.value().Append("new").ok()) {
                _exit(3);
            }
            raise(signal);
            // Reached if the signal did not end the child. Code 4 then shows in the printed
            // status, apart from code 3 for a file that could not be started.
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An exit code of 128 plus the signal would not pass: the child must be reported as killed
        // by that very signal, as a parent such as a shell would see it.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.cmq"});
        EXPECT_EQ(ReadFile(output), "old");
    }
}

#ifdef CMQ_TOOL_PATH

// The installed tool as a user starts it, with no display and no Qt platform chosen.
class ExportToolTest : public CliTest {
  protected:
    // Returns once the tool has ended, as its output files are complete only then. An exit code of
    // -1 stands for an end by a signal, which has no exit code.
    Outcome RunTool(const std::vector<std::string>& args) {
        const pid_t pid = StartTool(args);
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(OutPath()),
                ReadFile(ErrPath())};
    }

    pid_t StartTool(const std::vector<std::string>& args) {
        // These strings own the bytes that argv points into. All of them must be in place before
        // the first pointer is taken, as growing the vector later could move them.
        std::vector<std::string> strings = {CMQ_TOOL_PATH};
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : strings) {
            argv.push_back(s.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> env;
        // The display variables are left out of the child's list of pointers; the environment of
        // the test process itself stays as it is.
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=") &&
                !entry.starts_with("QT_QPA_PLATFORM=")) {
                env.push_back(*e);
            }
        }
        env.push_back(nullptr);
        const std::string outPath = OutPath();
        const std::string errPath = ErrPath();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's descriptors 1 and 2 are opened on the two files before the tool starts.
        // O_TRUNC empties them, so a test that runs the tool several times reads the last run's
        // text alone.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number instead of setting errno, hence strerror of the
        // result.
        EXPECT_EQ(spawned, 0) << std::strerror(spawned);
        return pid;
    }

    std::string OutPath() const { return outputs_ + "/out"; }
    std::string ErrPath() const { return outputs_ + "/err"; }

    void SetUp() override {
        CliTest::SetUp();
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the name is
        // valid for outputs_ only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cmq_cli_outputs_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        outputs_ = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(outputs_);
        CliTest::TearDown();
    }

    std::string FiveLines() const {
        return WriteFile("five.cmq", "#v050#\r\n^1Q\r\n20\r\n[none]\r\n^1Qu\r\n40\r\n[none]\r\n"
                                     "^1Qui\r\n60\r\n[none]\r\n^1Quil\r\n80\r\n[none]\r\n"
                                     "^1Quill\r\n40\r\n[none]\r\n");
    }

  private:
    std::string outputs_;
};

TEST_F(ExportToolTest, WritesALoopingGifAndWebPWithoutADisplay) {
    const std::string input = FiveLines();
    const Outcome gif = RunTool({"export", input, "-o", PathOf("a.gif")});
    EXPECT_EQ(gif.ExitCode, 0) << gif.Err;
    EXPECT_EQ(gif.Out + gif.Err, "");
    const std::string gifBytes = ReadFile(PathOf("a.gif"));
    EXPECT_TRUE(gifBytes.starts_with("GIF89a"));
    // The length of 15 is given because the bytes sought hold zeros, at which a plain C string
    // would end: 11 letters of the identifier, a block size of 3, a 1, and a loop count of 0,
    // which means repeat forever.
    EXPECT_NE(gifBytes.find("NETSCAPE2.0\x03\x01\x00\x00", 0, 15), std::string::npos);

    // Options stand on both sides of the input here, and the ending is in capitals: the format
    // must be recognized regardless of case.
    const Outcome webp = RunTool({"export", "--pace", "game", input, "--engine", "iortcw",
                                  "--scale", "2", "-o", PathOf("a.WEBP")});
    EXPECT_EQ(webp.ExitCode, 0) << webp.Err;
    EXPECT_EQ(webp.Out + webp.Err, "");
    const std::string webpBytes = ReadFile(PathOf("a.WEBP"));
    EXPECT_TRUE(webpBytes.starts_with("RIFF"));
    // A RIFF file has its four-letter tag, then four bytes of size, so the form name starts at
    // byte 8. The ANIM chunk looked for next is what an animated WebP carries.
    EXPECT_EQ(webpBytes.substr(8, 4), "WEBP");
    EXPECT_NE(webpBytes.find("ANIM"), std::string::npos);
}

// The process whose parent is parent, or 0 when there is none.
pid_t ChildOf(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // A process may end between the listing and this open. The line then stays empty, no
        // parenthesis is found and the entry is skipped.
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid: comm may hold blanks, so read after its closing parenthesis.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        // Two characters past the parenthesis is the state: "42 (a b) S 7" leaves "S 7", so the
        // parent is 7.
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) {
            return static_cast<pid_t>(std::stol(name));
        }
    }
    return 0;
}

// Gone, or a zombie no longer doing anything.
bool HasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    // No readable stat file counts as ended. The zombie check below is needed because the helper's
    // new parent, once the tool is gone, may be slow to collect it.
    if (!std::getline(stat, line)) {
        return true;
    }
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Polls done about every 5 ms until it holds or the limit has passed. The condition is tried
// before the clock, so it runs at least once, and the steady clock keeps changes of the system
// time out of the limit.
template <class F> bool Within(std::chrono::milliseconds limit, F done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The export program ends with the tool and removes its temporary: the old output stays.
TEST_F(ExportToolTest, AKilledExportLeavesTheOldOutputAndNoTemporary) {
    // With 32000 differing lines the export should still be at work when the signal arrives; a
    // finished export would have replaced the old output.
    std::string script = "#v050#\r\n";
    for (int i = 0; i < 32000; ++i) {
        script += "^" + std::to_string(i % 10) + "A long name to draw, frame " + std::to_string(i) +
                  "\r\n15\r\n[none]\r\n";
    }
    const std::string input = WriteFile("long.cmq", script);
    const std::string output = WriteFile("out.gif", "old output");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const pid_t tool = StartTool({"export", input, "--scale", "2", "-o", output});
        pid_t helper = 0;
        // Three entries are the script, the old output and the temporary. Signalling before the
        // temporary exists would prove nothing about its removal. The helper's pid is kept once
        // found, so it is still known after the tool has ended.
        ASSERT_TRUE(Within(std::chrono::seconds(10), [&] {
            helper = helper != 0 ? helper : ChildOf(tool);
            return helper != 0 && FolderEntries().size() == 3;
        })) << "the export never started";
        // The signal goes to the tool's process alone, not to a group, so the export program does
        // not get it from here.
        ASSERT_EQ(kill(tool, signal), 0);
        int status = 0;
        ASSERT_EQ(waitpid(tool, &status, 0), tool);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // This wait comes before the folder is listed, as the helper may still be removing its
        // temporary after the tool has been reaped.
        EXPECT_TRUE(Within(std::chrono::seconds(5), [&] { return HasEnded(helper); }))
            << "the export program outlived the tool";
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"long.cmq", "out.gif"}));
        EXPECT_EQ(ReadFile(output), "old output");
    }
}

TEST_F(ExportToolTest, FailuresExitOneWithTheReasonAndWriteNothing) {
    const std::string input = FiveLines();
    WriteFile("empty.cmq", "#v050#\r\n");
    WriteFile("plain", "a file, not a folder");
    struct Case {
        std::vector<std::string> Args;
        std::string Err;
    };
    // The first two rows fail on the output's folder, one absent and one a plain file; the last
    // two on the input, one absent and one with a header but no lines. The whole error text is
    // compared, so a usage line or a second message fails the test.
    const std::vector<Case> cases = {
        {{"export", input, "-o", PathOf("missing/a.gif")},
         "chromamarquee-cli: Cannot write " + PathOf("missing/a.gif") +
             ": No such file or directory\n"},
        {{"export", input, "-o", PathOf("plain/a.webp")},
         "chromamarquee-cli: Cannot write " + PathOf("plain/a.webp") + ": Not a directory\n"},
        {{"export", PathOf("none.cmq"), "-o", PathOf("a.gif")},
         "chromamarquee-cli: File not found!: " + PathOf("none.cmq") + "\n"},
        {{"export", PathOf("empty.cmq"), "-o", PathOf("a.gif")},
         "chromamarquee-cli: There is no animation to export!\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunTool(c.Args);
        EXPECT_EQ(outcome.ExitCode, 1) << c.Args[1];
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, c.Err);
    }
    // The three inputs and nothing else: a.gif must not appear, even empty, nor any temporary.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"empty.cmq", "five.cmq", "plain"}));
}

#endif

} // namespace
} // namespace cmq::cli::testing
