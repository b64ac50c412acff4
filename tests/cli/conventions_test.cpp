/*
 * Runs the command line through the fixture's Run and compares exit code, standard output and
 * standard error with what is expected. Most tests loop over a table of argument lists and name a
 * failing row with Joined, while ColorTest repeats its tests for each ColorCase. Exit code 2
 * stands for a misuse or a check that could not be made, 1 for a failure or a finding. Where two
 * spellings or two input sources must agree, both are run and their outcomes compared, so no
 * expected text is written down. Fixture members such as noColor_ describe the surroundings and
 * have to be set before Run.
 */
#include "cli_fixture.h"

#include "command.h"
#include "file_io.h"
#include "script_model.h"

namespace cmq::cli::testing {
namespace {

// A header and two records of three lines. The second record has a semicolon in its text and a
// letter where the first has the number 20, so the commands also meet values that are out of the
// ordinary.
const std::string Animation = "#v050#\r\n^1abc\r\n20\r\n[none]\r\nx;y\r\nz\r\n[none]\r\n";
// Begins with a comment, so check has to look past it to recognise a game script on standard
// input.
const std::string GameScript = "// by hand\r\nset name \"^1abc\"; wait 20\r\nset name \"^8 x\"\r\n";

// The brackets keep argument borders and empty arguments visible in a failure message: {"--name",
// ""} becomes "[--name][]".
std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (const auto& arg : args) {
        joined += "[" + arg + "]";
    }
    return joined;
}

// Looks for the ESC byte, with which terminal colour and cursor sequences begin.
bool HasEscape(const std::string& text) {
    return text.find('\x1b') != std::string::npos;
}

struct HelpCase {
    std::vector<std::string> Args;
    std::string FirstLine;
};

// -h and --help win wherever they stand before "--", even beside a misuse.
TEST_F(CliTest, HelpIsShownWhereverItIsAskedFor) {
    const std::string overall = Run({"--help"}).Out;
    const std::string generate =
        "usage: chromamarquee-cli generate FILE.cmq [-o OUT] [--stepper KEY] [--verbose]";
    // The effects usage goes on over further lines, so this is its first line and not the whole of
    // it.
    const std::string effects = "usage: chromamarquee-cli effects [--name TEXT] [--clantag TEXT] "
                                "[--reverse]";
    const HelpCase cases[] = {
        {{"-h"}, "Makes, checks and plays animated RtCW player names without a window."},
        {{"generate", "--help"}, generate},
        {{"generate", "-h"}, generate},
        {{"generate", "in.cmq", "-o", PathOf("out.cfg"), "--help"}, generate},
        {{"generate", "--no-such-option", "-h"}, generate},
        {{"generate", "a.cmq", "b.cmq", "-h"}, generate},
        {{"effects", "Wave 2", "-h", "Bounce"}, effects},
        {{"effects", "--name", "x", "--help"}, effects},
    };
    for (const HelpCase& c : cases) {
        const Outcome outcome = Run(c.Args);
        EXPECT_EQ(outcome.ExitCode, 0) << Joined(c.Args);
        EXPECT_EQ(outcome.Err, "") << Joined(c.Args);
        // The added line break makes the whole first line count: a usage line with something more
        // at its end would fail.
        EXPECT_TRUE(outcome.Out.starts_with(c.FirstLine + "\n")) << Joined(c.Args) << outcome.Out;
    }
    EXPECT_EQ(Run({"-h"}).Out, overall);
    // One of the cases names an output file, so an empty folder shows that help came before any
    // writing.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{});

    // After "--" it is an ordinary argument.
    const Outcome shown = Run({"show", "--color=never", "--", "--help"});
    EXPECT_EQ(shown.ExitCode, 0);
    EXPECT_EQ(shown.Out, "--help\n");
}

// The line an option's help begins with: "  -o OUT  " or "  --reverse  ".
std::string OptionLineStart(const OptionInfo& option) {
    // The line break in front and the two blanks behind tie the match to the start of a help line
    // and to the full name. Without them, an option mentioned inside another one's description
    // would be found too.
    std::string start = "\n  " + std::string(option.Name);
    if (option.TakesValue()) {
        start += " " + std::string(option.ValueName);
    }
    return start + "  ";
}

// An option's description from where its line starts to the next option or paragraph, its
// lines joined again.
std::string OptionText(const std::string& help, size_t at) {
    // Both searches start behind the line break at at, which would otherwise match as the next
    // option. A search that finds nothing gives npos, the largest size_t, so min takes the other
    // one; if both fail, substr stops at the end of the help.
    const size_t end = std::min(help.find("\n  -", at + 1), help.find("\n\n", at + 1));
    std::string text;
    for (const char c : help.substr(at + 1, end - at - 1)) {
        if (c != ' ' && c != '\n') {
            // A run of blanks and line breaks becomes one blank, and one at the start is dropped:
            // "  -o OUT  Write\n      to" gives "-o OUT Write to". A description can then be found
            // however the help wraps it.
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    return text;
}

// Takes its options from CommandTable, so an option added there is covered without a change here.
TEST_F(CliTest, EveryOptionIsDescribedInItsCommandsHelpAndTheOverallHelp) {
    const std::string overall = Run({"--help"}).Out;
    for (const CommandInfo& command : CommandTable()) {
        const std::string help = Run({std::string(command.Name), "--help"}).Out;
        for (const OptionInfo& option : command.Options) {
            // An empty description would be found in any text, and the search for it below would
            // prove nothing.
            ASSERT_FALSE(option.Description.empty()) << option.Name;
            const size_t at = help.find(OptionLineStart(option));
            // Has to stop the test, because substr further down throws when at is npos.
            ASSERT_NE(at, std::string::npos) << command.Name << " " << option.Name << "\n" << help;
            const std::string line = OptionText(help, at);
            EXPECT_NE(line.find(option.Description), std::string::npos) << line;
            for (const std::string_view allowed : option.Allowed) {
                EXPECT_NE(line.find(allowed), std::string::npos) << line;
            }
            const size_t inOverall = overall.find(OptionLineStart(option));
            ASSERT_NE(inOverall, std::string::npos) << option.Name;
            // Compares the first line of the option's help, from its leading line break up to the
            // next one. The overall help must hold it letter for letter, column spacing included;
            // the wrapped lines after it are not compared.
            EXPECT_NE(overall.find(help.substr(at, help.find('\n', at + 1) - at)),
                      std::string::npos)
                << line;
        }
    }
}

TEST_F(CliTest, HelpTellsTheConventions) {
    const std::string overall = Run({"--help"}).Out;
    for (const char* told : {"  chromamarquee-cli COMMAND -h | --help\n",
                             "  chromamarquee-cli -h | --help | --version\n",
                             "A FILE of - is read from standard input.", "(--engine=iortcw)",
                             "check exits 1 on any finding and 2 when it cannot check."}) {
        EXPECT_NE(overall.find(told), std::string::npos) << told;
    }
}

// The same command in two spellings. The member Joined does not get in the way of the function
// Joined in the test, since it is reached through c.
struct JoinedCase {
    std::vector<std::string> Joined;
    std::vector<std::string> Apart;
};

// "IN" stands for an animation file, "CFG" for a game script, "OUT" for an output file.
TEST_F(CliTest, AValueAfterEqualsIsTheSameAsTheNextArgument) {
    // An option is split at its first equals sign, so --name=a=b gives the value a=b, and --name=
    // gives an empty value instead of taking the next argument. The shortened --st and --c must
    // act as --stepper and --color.
    const JoinedCase cases[] = {
        {{"generate", "IN", "-oOUT"}, {"generate", "IN", "-o", "OUT"}},
        {{"generate", "IN", "--stepper=F9"}, {"generate", "IN", "--stepper", "F9"}},
        {{"generate", "IN", "--st=F9"}, {"generate", "IN", "--stepper", "F9"}},
        {{"check", "CFG", "--engine=iortcw"}, {"check", "CFG", "--engine", "iortcw"}},
        {{"effects", "--name=ab", "--clantag=[x]", "Wave 2"},
         {"effects", "--name", "ab", "--clantag", "[x]", "Wave 2"}},
        {{"effects", "--name=a=b", "Wave forward"}, {"effects", "--name", "a=b", "Wave forward"}},
        {{"effects", "--name=", "--clantag=x", "Wave 2"},
         {"effects", "--name", "", "--clantag", "x", "Wave 2"}},
        {{"show", "--color=always", "^1x"}, {"show", "--color", "always", "^1x"}},
        {{"show", "--c", "always", "^1x"}, {"show", "--color", "always", "^1x"}},
        {{"play", "--color=always", "IN"}, {"play", "--color", "always", "IN"}},
    };
    const std::string in = WriteFile("in.cmq", Animation);
    const std::string cfg = WriteFile("in.cfg", GameScript);
    const auto run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> real;
        for (const std::string& arg : args) {
            const std::string out = PathOf("out.cfg");
            real.push_back(arg == "IN"      ? in
                           : arg == "CFG"   ? cfg
                           : arg == "OUT"   ? out
                           : arg == "-oOUT" ? "-o" + out
                                            : arg);
        }
        // Without this, a spelling that writes nothing could pass on the file left by the run
        // before it. Removing a file that is not there is no error.
        std::filesystem::remove(PathOf("out.cfg"));
        Outcome outcome = Run(real);
        // Adds what was written to the output file, so that the comparison of Out covers it too.
        // The bar separates the two parts.
        outcome.Out += "|" + ReadFile(PathOf("out.cfg"));
        return outcome;
    };
    for (const JoinedCase& c : cases) {
        const Outcome joined = run(c.Joined);
        const Outcome apart = run(c.Apart);
        // Two usage errors could also agree with each other, so the spelling with separate
        // arguments must be accepted. Exit code 1 is allowed, as check gives it for a finding.
        EXPECT_NE(apart.ExitCode, 2) << Joined(c.Apart) << apart.Err;
        EXPECT_EQ(joined.ExitCode, apart.ExitCode) << Joined(c.Joined);
        EXPECT_EQ(joined.Out, apart.Out) << Joined(c.Joined);
        EXPECT_EQ(joined.Err, apart.Err) << Joined(c.Joined);
    }
}

// Problem is the message from the command's name to the end of its line, without the program's
// name in front.
struct MisuseCase {
    std::vector<std::string> Args;
    std::string Problem;
};

TEST_F(CliTest, MisusedValuesAreUsageErrorsThatSayWhatIsWrong) {
    // Values are compared with case, so Never is not never, and an empty value is reported as an
    // unknown one, which leaves a blank at the end of the line. With one dash, -o=x counts as a
    // use of -o and makes the second -o the mistake; with two dashes, --o=x is an unknown option.
    const MisuseCase cases[] = {
        {{"effects", "--yes=1", "Wave 2"}, "effects: option --yes takes no value"},
        {{"check", "a.cmq", "--engine=quake3"}, "check: unknown engine quake3"},
        {{"check", "a.cmq", "--engine="}, "check: unknown engine "},
        {{"show", "--color=sometimes", "x"}, "show: unknown color sometimes"},
        {{"show", "--color", "Never", "x"}, "show: unknown color Never"},
        {{"generate", "a.cmq", "--o=x"}, "generate: unknown option --o=x"},
        {{"generate", "a.cmq", "-o=x", "-o", "y"}, "generate: option -o given twice"},
        {{"list", "a.cmq", "--color=never"}, "list: unknown option --color=never"},
    };
    for (const MisuseCase& c : cases) {
        const Outcome outcome = Run(c.Args);
        EXPECT_EQ(outcome.ExitCode, 2) << Joined(c.Args);
        EXPECT_EQ(outcome.Out, "") << Joined(c.Args);
        // Pins the whole problem line and that the usage follows, but leaves the wording of the
        // usage open.
        EXPECT_TRUE(outcome.Err.starts_with("chromamarquee-cli " + c.Problem + "\nusage: "))
            << outcome.Err;
    }
}

struct StdinCase {
    std::vector<std::string> Args; // "-" reads the input, which the other run reads from FILE
    std::string FileName;
    std::string Input;
};

// Standard input gives what the same bytes in a file give; check tells a game script by its
// start, as the file would be told by its name.
TEST_F(CliTest, DashReadsStandardInputForEveryCommandThatReadsAFile) {
    // The last check case has a blank line, indentation and capitals before its first name, and
    // must still be taken for a game script without the help of a file name.
    const StdinCase cases[] = {
        {{"list", "-"}, "in.cmq", Animation},
        {{"generate", "-"}, "in.cmq", Animation},
        {{"generate", "-", "--stepper", "F9"}, "in.cmq", Animation},
        {{"import", "-"}, "in.cfg", GameScript},
        {{"check", "-"}, "in.cmq", Animation},
        {{"check", "-", "--engine", "iortcw"}, "in.cfg", GameScript},
        {{"check", "-"}, "in.cfg", "\r\n  SET NAME \"a\"\r\n"},
        {{"play", "-"}, "in.cmq", Animation},
    };
    for (const StdinCase& c : cases) {
        std::vector<std::string> fromFile = c.Args;
        // Replaces arguments that are exactly "-", so options that merely begin with a dash stay
        // as they are.
        std::replace(fromFile.begin(), fromFile.end(), std::string("-"),
                     WriteFile(c.FileName, c.Input));
        const Outcome file = Run(fromFile);
        // Empties what the file run left in the fixture, so that the second run starts afresh.
        outputAtEachWait_.clear();
        const Outcome input = Run(c.Args, c.Input);
        // Two empty outputs would be equal as well, so the file run has to print something.
        EXPECT_FALSE(file.Out.empty()) << Joined(c.Args);
        EXPECT_EQ(input.ExitCode, file.ExitCode) << Joined(c.Args);
        EXPECT_EQ(input.Out, file.Out) << Joined(c.Args);
        EXPECT_EQ(input.Err, file.Err) << Joined(c.Args);
    }
}

TEST_F(CliTest, StandardInputIsNamedInItsErrorsAndHeldToTheFileLimit) {
    std::string tooManyLines = "one-line layout\r\n";
    // The loop includes MaxLines itself and so adds 32768 lines, one more than the limit of 32767,
    // even without counting the first line.
    for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
        tooManyLines += "x\r\n";
    }
    // One byte past the limit, the smallest input that has to be refused.
    const std::string tooLarge(ReadLimit + 1, '\n');
    const struct {
        std::vector<std::string> Args;
        // A reference spares a copy of the 64 MiB string. The short text in the last row is a
        // temporary, which lives as long as the array because it is bound in the braces that
        // initialise it.
        const std::string& Input;
        // The same overlong input gives 1 from list but 2 from check, where 1 already means a
        // finding.
        int ExitCode;
        std::string Err;
    } cases[] = {
        {{"list", "-"}, tooManyLines, 1, "standard input: The file holds more than 32767 lines."},
        {{"check", "-"}, tooManyLines, 2, "standard input: The file holds more than 32767 lines."},
        {{"generate", "-"}, tooLarge, 1, "standard input: The file is larger than 64 MiB."},
        {{"play", "-"}, "#v050#\r\n", 1, "standard input: There is no animation to play!"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Run(c.Args, c.Input);
        EXPECT_EQ(outcome.ExitCode, c.ExitCode) << Joined(c.Args);
        EXPECT_EQ(outcome.Out, "") << Joined(c.Args);
        EXPECT_EQ(outcome.Err, "chromamarquee-cli: " + c.Err + "\n") << Joined(c.Args);
    }
}

// The forms in which the coloured text may be printed; ShownRed holds the bytes for each.
enum class Shown { Plain, EightColors, TrueColor };

struct ColorCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    std::string Name;
    bool Terminal;
    // No value means unset, which is a different input from an empty string, although both are
    // expected to leave colours on.
    std::optional<std::string> NoColor;
    std::vector<std::string> Options;
    Shown Expected;
    // This and the next member come last and have defaults, so that rows which do not need them
    // can leave them out.
    std::optional<std::string> Term = {};
    std::optional<std::string> ColorTerm = {};

    // GoogleTest finds this when it prints a parameter, and shows the case's name instead of its
    // raw bytes.
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.Name; }
};

class ColorTest : public CliTest, public ::testing::WithParamInterface<ColorCase> {
  protected:
    // Copies the case's surroundings into the fixture before Run, then adds the case's options
    // behind the given arguments, as in show ^1ab --color never.
    Outcome RunWith(std::vector<std::string> args) {
        outputIsTerminal_ = GetParam().Terminal;
        noColor_ = GetParam().NoColor;
        term_ = GetParam().Term;
        colorTerm_ = GetParam().ColorTerm;
        args.insert(args.end(), GetParam().Options.begin(), GetParam().Options.end());
        return Run(args);
    }

    // What "^1ab" turns into. The ^1 is gone in each form; the coloured ones set a grey
    // background, then red letters, and end with a reset so that the colours do not run on. The
    // 24-bit form spells grey as 128;128;128 and red as 255;0;0.
    static std::string ShownRed() {
        switch (GetParam().Expected) {
        case Shown::Plain:
            return "ab";
        case Shown::EightColors:
            return "\x1b[100m\x1b[31mab\x1b[0m";
        case Shown::TrueColor:
            break;
        }
        return "\x1b[48;2;128;128;128m\x1b[38;2;255;0;0mab\x1b[0m";
    }
};

TEST_P(ColorTest, ShowColorsOnlyWhereColorsAreWanted) {
    const Outcome outcome = RunWith({"show", "^1ab"});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Out, ShownRed() + "\n");
}

// A pipe never gets a cursor control: the frames come as lines of their own.
TEST_P(ColorTest, PlayMovesTheCursorOnlyOnATerminal) {
    const Outcome outcome = RunWith({"play", WriteFile("in.cmq", "#v050#\r\n^1ab\r\n\r\n\r\n")});
    EXPECT_EQ(outcome.ExitCode, 0);
    const std::string shown = ShownRed();
    // Depends on Terminal alone and not on the colours: TerminalNoColor expects "\rab\x1b[K\n".
    // The carriage return goes back to the start of the line, and \x1b[K clears what a longer
    // frame would leave behind the text.
    EXPECT_EQ(outcome.Out, GetParam().Terminal ? "\r" + shown + "\x1b[K\n" : shown + "\n");
}

constexpr Shown Plain = Shown::Plain;
constexpr Shown Eight = Shown::EightColors;
constexpr Shown True = Shown::TrueColor;

// With no option or with auto, colours need a terminal that is not dumb and a NoColor that is
// unset or empty. An explicit always overrides all three, and never turns colours off. How many
// colours are used is a separate choice: truecolor or 24bit in ColorTerm gives the 24-bit form,
// also on a pipe with always, and another value gives the eight colours.
INSTANTIATE_TEST_SUITE_P(
    Surroundings, ColorTest,
    ::testing::Values(
        ColorCase{"Terminal", true, std::nullopt, {}, Eight},
        ColorCase{"TerminalNoColor", true, "1", {}, Plain},
        ColorCase{"TerminalEmptyNoColorIsUnset", true, "", {}, Eight},
        ColorCase{"TerminalAuto", true, std::nullopt, {"--color=auto"}, Eight},
        ColorCase{"TerminalNever", true, std::nullopt, {"--color", "never"}, Plain},
        ColorCase{"TerminalNoColorAlways", true, "1", {"--color=always"}, Eight},
        ColorCase{"Pipe", false, std::nullopt, {}, Plain},
        ColorCase{"PipeAuto", false, std::nullopt, {"--color=auto"}, Plain},
        ColorCase{"PipeAlways", false, std::nullopt, {"--color=always"}, Eight},
        ColorCase{"Xterm", true, std::nullopt, {}, Eight, "xterm-256color"},
        ColorCase{"ColorTermTruecolor", true, std::nullopt, {}, True, "xterm", "truecolor"},
        ColorCase{"ColorTerm24bit", true, std::nullopt, {}, True, std::nullopt, "24bit"},
        ColorCase{"ColorTermOther", true, std::nullopt, {}, Eight, "xterm", "yes"},
        ColorCase{"ColorTermEmpty", true, std::nullopt, {}, Eight, "xterm", ""},
        ColorCase{"PipeAlwaysTruecolor",
                  false,
                  std::nullopt,
                  {"--color=always"},
                  True,
                  std::nullopt,
                  "truecolor"},
        ColorCase{"DumbTerminal", true, std::nullopt, {}, Plain, "dumb", "truecolor"},
        ColorCase{"DumbTerminalAuto", true, std::nullopt, {"--color=auto"}, Plain, "dumb"},
        ColorCase{"DumbTerminalAlways", true, std::nullopt, {"--color=always"}, Eight, "dumb"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CliTest, NothingButTextReachesAPipe) {
    // Leaves noColor_ unset, so that it cannot be the reason why no colours appear.
    noColor_ = std::nullopt;
    // The literal is split because a hex escape takes in each hex digit that follows: written
    // together, \x1b and the letter b would be read as one number.
    const std::string file = WriteFile("in.cmq", "#v050#\r\n^1a\x1b"
                                                 "b\r\n\r\n\r\n^2c\r\n\r\n\r\n");
    // The type is spelled out for the first element because the list's type is deduced from it;
    // the other two are then converted to it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", "^1a\x1b[31mb"}, {"play", file}, {"list", file}}) {
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.ExitCode, 0) << Joined(args);
        // Covers an ESC byte that comes from the text itself as well as one added for colour.
        EXPECT_FALSE(HasEscape(outcome.Out)) << Joined(args) << outcome.Out;
        EXPECT_EQ(outcome.Out.find('\r'), std::string::npos) << Joined(args);
    }
}

struct ForbiddenCase {
    std::vector<std::string> Args;
    // Counted from 1 with the command as the first argument, so the text after show is argument 2.
    int Position;
};

// A form no encoder writes would turn into other characters than the ones it spells.
TEST_F(CliTest, OverlongFormsAndSurrogatesInArgumentsAreUsageErrors) {
    // A value joined by an equals sign belongs to its option's argument, hence 2 for --name=...
    // and 3 for the value that stands apart.
    const ForbiddenCase cases[] = {
        {{"show", "\xC0\xAF"}, 2},                        // '/' in two bytes
        {{"show", "a\xE0\x80\xAF"}, 2},                   // '/' in three bytes
        {{"show", "\xED\xA0\x80"}, 2},                    // the first surrogate
        {{"show", "\xF4\x90\x80\x80"}, 2},                // past U+10FFFF
        {{"effects", "--name", "\xC1\xBF", "Wave 2"}, 3}, // an option's value
        {{"effects", "--name=\xED\xBF\xBF", "Wave 2"}, 2},
        {{"list", "in\xC0\xAE.cmq"}, 2},     // a path
        {{"show", "--help", "\xC0\x80"}, 3}, // before any help is shown
    };
    for (const ForbiddenCase& c : cases) {
        const Outcome outcome = Run(c.Args);
        EXPECT_EQ(outcome.ExitCode, 2) << Joined(c.Args);
        EXPECT_EQ(outcome.Out, "") << Joined(c.Args);
        EXPECT_EQ(outcome.Err, "chromamarquee-cli: argument " + std::to_string(c.Position) +
                                   " is not valid UTF-8: an overlong form, a surrogate or past "
                                   "U+10FFFF\n")
            << Joined(c.Args);
    }
    // Bytes of another code page are no such form, and are shown as before.
    const Outcome latin1 = Run({"show", "caf\xE9"});
    // A lone E9 would start a three-byte form that never continues. It is cut short, not
    // forbidden, and comes out as a question mark.
    EXPECT_EQ(latin1.ExitCode, 0);
    EXPECT_EQ(latin1.Out, "caf?\n");
}

} // namespace
} // namespace cmq::cli::testing
