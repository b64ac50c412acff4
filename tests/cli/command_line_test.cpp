/*
 * Tests what the tool does around its commands: usage errors, help and version texts, input that
 * cannot be read, running out of memory, and where the output goes. The tests go through the
 * fixture's Run, except one that calls RunCommand directly to put in a command that throws. Misuse
 * exits 2 and a failed run 1, but check answers 2 for a file it cannot read. OutputTest adds one
 * effects command with known bytes, to compare the ways of writing them.
 */
#include "cli_fixture.h"

#include "animation_file.h"
#include "command.h"
#include "file_io.h"

#include <new>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>

namespace cmq::cli::testing {
namespace {

struct UsageCase {
    std::vector<std::string> Args;
    std::string UsageStart;

    // GoogleTest finds this by its name and prints a case with it instead of as raw bytes. The
    // brackets show where an argument ends, as in [effects][wave 2].
    friend void PrintTo(const UsageCase& c, std::ostream* os) {
        for (const auto& arg : c.Args) {
            *os << '[' << arg << ']';
        }
    }
};

class UsageErrorTest : public CliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrorTest, ExitsTwoWithAUsageLineAndNoOutput) {
    const Outcome outcome = Run(GetParam().Args);
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_EQ(outcome.Out, "");
    // The newline before "usage" asks for a line above it, which says what is wrong.
    EXPECT_NE(outcome.Err.find("\nusage: " + GetParam().UsageStart), std::string::npos)
        << outcome.Err;
}

// Names are matched with their case, so "List" and "wave 2" are refused. Without a known command
// the general usage is expected, otherwise that command's own. Bounce needs a number and is
// refused both bare and with "twice".
INSTANTIATE_TEST_SUITE_P(
    Misuse, UsageErrorTest,
    ::testing::Values(UsageCase{{}, "chromamarquee-cli COMMAND"},
                      UsageCase{{"frobnicate"}, "chromamarquee-cli COMMAND"},
                      UsageCase{{"List", "a.cmq"}, "chromamarquee-cli COMMAND"},
                      UsageCase{{"list"}, "chromamarquee-cli list FILE.cmq"},
                      UsageCase{{"list", "a.cmq", "b.cmq"}, "chromamarquee-cli list"},
                      UsageCase{{"list", "a.cmq", "-o", "x"}, "chromamarquee-cli list"},
                      UsageCase{{"generate", "a.cmq", "-o"}, "chromamarquee-cli generate"},
                      UsageCase{{"generate", "a.cmq", "-o", "x", "-o", "y"},
                                "chromamarquee-cli generate"},
                      UsageCase{{"generate", "a.cmq", "--yes"}, "chromamarquee-cli generate"},
                      UsageCase{{"import"}, "chromamarquee-cli import FILE.cfg"},
                      UsageCase{{"effects"}, "chromamarquee-cli effects"},
                      UsageCase{{"effects", "--name", "abc"}, "chromamarquee-cli effects"},
                      UsageCase{{"effects", "Sparkle"}, "chromamarquee-cli effects"},
                      UsageCase{{"effects", "wave 2"}, "chromamarquee-cli effects"},
                      UsageCase{{"effects", "Bounce"}, "chromamarquee-cli effects"},
                      UsageCase{{"effects", "Bounce=twice"}, "chromamarquee-cli effects"},
                      UsageCase{{"effects", "Wave 2", "--name"}, "chromamarquee-cli effects"},
                      UsageCase{{"show"}, "chromamarquee-cli show TEXT"},
                      UsageCase{{"show", "-x-"}, "chromamarquee-cli show TEXT"},
                      UsageCase{{"play"}, "chromamarquee-cli play FILE.cmq"}));

TEST_F(CliTest, HelpListsEveryCommandOnStandardOutput) {
    const Outcome outcome = Run({"--help"});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    for (const char* command :
         {"list FILE.cmq", "generate FILE.cmq [-o OUT]", "import FILE.cfg [-o OUT]",
          "effects [--name TEXT]", "show TEXT", "play FILE.cmq"}) {
        EXPECT_NE(outcome.Out.find(std::string("chromamarquee-cli ") + command), std::string::npos)
            << command;
    }
}

TEST_F(CliTest, HelpOfOneCommandIsItsUsageLineDescriptionAndOptions) {
    const Outcome outcome = Run({"import", "--help"});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Out,
              "usage: chromamarquee-cli import FILE.cfg [-o OUT]\n"
              "Writes the animation file made of the set name commands of a game "
              "script.\n"
              "  -o OUT  Write to OUT, replaced as a whole, instead of standard output "
              "(- for\n"
              "          it).\n");
}

TEST_F(CliTest, VersionIsTheProjectVersionWithItsCopyrightAndLicence) {
    const Outcome outcome = Run({"--version"});
    EXPECT_EQ(outcome.ExitCode, 0);
    // regex_match has to cover the whole output, but the digits are left open, so a new version or
    // year does not break the test.
    EXPECT_TRUE(std::regex_match(outcome.Out,
                                 std::regex("chromamarquee-cli \\d+\\.\\d+\\.\\d+\n"
                                            "Copyright \\(c\\) \\d{4} the Chromamarquee authors\n"
                                            "License MIT: [^\n]+\n"
                                            "There is NO WARRANTY[^\n]+\n")))
        << outcome.Out;
}

// Every help the tool gives fits a terminal of 80 columns.
TEST_F(CliTest, NoLineOfAnyHelpIsWiderThanATerminal) {
    std::vector<std::vector<std::string>> asked{{"--help"}};
    // Taken from the command table, so a command added there is covered without a change here.
    for (const CommandInfo& command : CommandTable()) {
        asked.push_back({std::string(command.Name), "--help"});
    }
    for (const auto& args : asked) {
        std::istringstream lines(Run(args).Out);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) {
            EXPECT_LE(line.size(), 80U) << args[0] << ": " << line;
        }
        // Without this an empty help would pass, as it has no line that is too wide.
        EXPECT_GT(count, 2) << args[0];
    }
}

TEST_F(CliTest, HelpStartsWithWhatTheToolIsForAndEndsWithItsManualPage) {
    const std::string help = Run({"--help"}).Out;
    EXPECT_TRUE(help.starts_with(
        "Makes, checks and plays animated RtCW player names without a window.\n\nusage:\n"))
        << help;
    EXPECT_TRUE(help.ends_with("\nSee chromamarquee-cli(1).\n")) << help;
}

// One line, as other tools write it: the program, what failed, the path; "File not found!"
// only for a file that is not there.
TEST_F(CliTest, MissingOrUnreadableInputExitsOneWithTheReason) {
    // A folder, and a regular file used as a folder, do exist, so they must get the system's
    // reason. A folder missing on the way to the file counts as a missing file.
    std::filesystem::create_directory(PathOf("folder.cmq"));
    const std::string file = WriteFile("in.cmq", "#v050#\r\n");
    // Permission denied is told by cli_unreadable_input, which needs a user other than root.
    const std::vector<std::pair<std::string, std::string>> inputs{
        {PathOf("missing.cmq"), "File not found!: " + PathOf("missing.cmq")},
        {PathOf("folder.cmq"), PathOf("folder.cmq") + ": Is a directory"},
        {PathOf("missing.cmq/in.cmq"), "File not found!: " + PathOf("missing.cmq/in.cmq")},
        {file + "/in.cmq", file + "/in.cmq: Not a directory"}};
    for (const std::string command : {"list", "generate", "import", "play", "check"}) {
        for (const auto& [path, said] : inputs) {
            const Outcome outcome = Run({command, path});
            EXPECT_EQ(outcome.ExitCode, command == "check" ? 2 : 1) << command << " " << path;
            EXPECT_EQ(outcome.Err, "chromamarquee-cli: " + said + "\n") << command;
            EXPECT_EQ(outcome.Out, "") << command;
        }
    }
}

TEST_F(CliTest, InputsThatCannotBeScriptsExitOneWithTheReason) {
    const std::string pipe = PathOf("pipe.cfg");
    // A plain open of a pipe that nobody writes to waits without end, and /dev/zero never runs out
    // of bytes. A tool that began to read them would hang or fill the memory here instead of
    // giving a reason.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string big = WriteFile("big.cmq", "");
    // Setting the size makes a file one byte over the limit without the test having to write its
    // content.
    std::filesystem::resize_file(big, ReadLimit + 1);
    const std::pair<std::string, std::string> inputs[] = {
        {"/dev/zero", "The file is not a regular file."},
        {pipe, "The file is not a regular file."},
        {big, "The file is larger than 64 MiB."}};
    for (const std::string command : {"list", "generate", "import", "check", "play"}) {
        for (const auto& [path, reason] : inputs) {
            const Outcome outcome = Run({command, path});
            EXPECT_EQ(outcome.ExitCode, command == "check" ? 2 : 1) << command << " " << path;
            EXPECT_EQ(outcome.Err, "chromamarquee-cli: " + path + ": " + reason + "\n") << command;
            EXPECT_EQ(outcome.Out, "") << command;
        }
    }
}

// Fails the way a command does when memory runs out.
CommandInfo ExhaustedCommand(bool tooLong) {
    // A string asked to grow past its maximum size throws length_error and not bad_alloc, so both
    // have to end in the same message. The flag is captured by value, since the command runs after
    // this function has returned.
    return {.Name = "exhausted",
            .OperandCount = 0,
            .Run = [tooLong](const Invocation& invocation) -> int {
                invocation.Out << "partial";
                if (tooLong) {
                    throw std::length_error("basic_string::_M_create");
                }
                throw std::bad_alloc();
            }};
}

TEST(RunCommand, RunningOutOfMemoryExitsOneWithAMessage) {
    for (bool tooLong : {false, true}) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(RunCommand(ExhaustedCommand(tooLong), {}, in, out, err, {}), 1);
        EXPECT_EQ(err.str(), "chromamarquee-cli exhausted: Out of memory.\n");
    }
}

TEST_F(CliTest, ScriptTooLargeToReadExitsOneWithTheReason) {
    std::string content = "header\r\n";
    // One line more than the limit even if the header does not count. The file stays below 100 KB,
    // so the limit of 64 MiB plays no part in the refusal.
    for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
        content += "x\r\n";
    }
    const std::string path = WriteFile("huge.cmq", content);
    const Outcome outcome = Run({"list", path});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Err,
              "chromamarquee-cli: " + path + ": The file holds more than 32767 lines.\n");
    EXPECT_EQ(outcome.Out, "");
}

class OutputTest : public CliTest {
  protected:
    const std::vector<std::string> effects_{"effects", "--name", "ab", "Wave 2"};
    // Wave 2 on "ab" gives two frames, "a" and "ab", each with a wait of 15.
    const std::string expected_ = "#v050#\r\na\r\n15\r\n[none]\r\nab\r\n15\r\n[none]\r\n";

    Outcome RunTo(const std::string& target) {
        // auto drops the const, so this is a copy that can take two more arguments.
        auto args = effects_;
        args.insert(args.end(), {"-o", target});
        return Run(args);
    }
};

TEST_F(OutputTest, StandardOutputGetsTheBytesWithoutOrWithDash) {
    EXPECT_EQ(Run(effects_).Out, expected_);
    const Outcome dash = RunTo("-");
    EXPECT_EQ(dash.ExitCode, 0);
    EXPECT_EQ(dash.Out, expected_);
}

TEST_F(OutputTest, FileGetsTheSameBytesAndReplacesAnOldOne) {
    // The old content has 43 bytes and the new 39, so writing over it without shortening the file
    // would leave four old bytes at the end.
    const std::string path = WriteFile("out.cmq", "old content that is longer than the new one");
    const Outcome outcome = RunTo(path);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(ReadFile(path), expected_);
    // The file being alone in its folder shows that no temporary one was left beside it.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"out.cmq"});
}

TEST_F(OutputTest, FailedWriteExitsOneAndLeavesNothingBehind) {
    // One target is itself a folder, the other lies in a folder that does not exist.
    std::filesystem::create_directory(PathOf("folder"));
    for (const std::string& target : {PathOf("folder"), PathOf("nowhere/out.cmq")}) {
        const Outcome outcome = RunTo(target);
        EXPECT_EQ(outcome.ExitCode, 1) << target;
        EXPECT_EQ(outcome.Out, "");
        const std::string failed = "chromamarquee-cli: Cannot write " + target + ": ";
        EXPECT_TRUE(outcome.Err.starts_with(failed)) << outcome.Err;
        // At least one character of a reason has to stand between the prefix and the closing
        // newline.
        EXPECT_GT(outcome.Err.size(), failed.size() + 1);
        EXPECT_EQ(std::count(outcome.Err.begin(), outcome.Err.end(), '\n'), 1) << outcome.Err;
        // The listing goes into subfolders, so a leftover inside the target folder would show too.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"folder"});
    }
}

} // namespace
} // namespace cmq::cli::testing
