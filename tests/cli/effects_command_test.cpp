/*
 * Tests the effects command, from the arguments it accepts to the bytes of the animation it
 * writes, along with the rule that a failed command leaves an existing output file alone. Results
 * are checked either as whole files or through ParseAnimationFile, which turns the output back
 * into lines. ConfirmTest and KeptOutputTest run once for each row of their tables, and the other
 * tests loop over rows or run single commands. An effect that is declined or refused is skipped
 * while the effects before it are kept, so several tests look at the exit code and the written
 * frames together.
 */
#include "cli_fixture.h"

#include "animation_file.h"

namespace cmq::cli::testing {
namespace {

int LineCountOf(const std::string& animationFile) {
    const auto script = ParseAnimationFile(animationFile);
    // Output that cannot be parsed gives -1, which no row expects, so it is not mistaken for the 0
    // lines of a declined effect.
    return script ? script.value().LineCount() : -1;
}

const std::string Question = "Are you sure you want to repeat the BOUNCE EFFECT 5 times?";

// Terminal tells whether standard input is a terminal, Input is what can be read from it, and Err
// is the complete standard error, not a part of it.
struct ConfirmCase {
    std::string Name;
    bool Terminal;
    std::vector<std::string> Args;
    std::string Input;
    // Lines in the resulting animation. Each further Bounce takes n lines to 2n + 5, so the fourth
    // leaves 75 and the fifth 155.
    int Lines;
    std::string Err;

    friend void PrintTo(const ConfirmCase& c, std::ostream* os) { *os << c.Name; }
};

class ConfirmTest : public CliTest, public ::testing::WithParamInterface<ConfirmCase> {};

// From an empty script, n Bounces of "ab" give 5, 15, 35, 75, 155 lines.
TEST_P(ConfirmTest, BounceOfFiveOrMoreIsConfirmedOnlyByYes) {
    inputIsTerminal_ = GetParam().Terminal;
    std::vector<std::string> args{"effects", "--name", "ab"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    const Outcome outcome = Run(args, GetParam().Input);
    // A declined effect is an answer and not a failure, so the exit code is 0 in those rows too.
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(LineCountOf(outcome.Out), GetParam().Lines);
    EXPECT_EQ(outcome.Err, GetParam().Err);
}

// Ends without a line break, as the answer is typed on the same line. It must stay below Question,
// because objects in one file are initialised in the order in which they are defined.
const std::string Prompt = Question + " [y/N] ";
const std::string Declined =
    Question + " No: standard input is not a terminal (--yes answers yes).\n";

// NoTerminal has a "y" waiting in its input and is still declined: without a terminal, only --yes
// agrees. On a terminal, an empty line and closed input both count as no. The last row keeps the
// two frames of Wave 2, "a" and "ab", although the Bounce after it is declined.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmTest,
    ::testing::Values(
        ConfirmCase{"YesFlag", false, {"--yes", "Bounce=5"}, "", 155, ""},
        ConfirmCase{"NoTerminal", false, {"Bounce=5"}, "y\n", 0, Declined},
        ConfirmCase{"TerminalYes", true, {"Bounce=5"}, "y\n", 155, Prompt},
        ConfirmCase{"TerminalYesInCapitals", true, {"Bounce=5"}, "YES\n", 155, Prompt},
        ConfirmCase{"TerminalNo", true, {"Bounce=5"}, "n\n", 0, Prompt},
        ConfirmCase{"TerminalEmptyAnswer", true, {"Bounce=5"}, "\n", 0, Prompt},
        ConfirmCase{"TerminalClosed", true, {"Bounce=5"}, "", 0, Prompt},
        ConfirmCase{"FourIsNotAsked", false, {"Bounce=4"}, "", 75, ""},
        ConfirmCase{"DeclinedBounceKeepsTheWave", false, {"Wave 2", "Bounce=5"}, "", 2, Declined}),
    [](const auto& info) { return info.param.Name; });

struct ArgumentCase {
    std::string Effect;
    std::string Problem; // empty when the effect is taken
};

// Which effect arguments are taken, and the reason given for one that is not.
TEST_F(CliTest, EffectArgumentsAreCheckedBeforeAnyFrameIsMade) {
    // Compared in full with each usage error, line breaks and indentation included, so a new
    // option has to be added here as well.
    const std::string usage = "usage: chromamarquee-cli effects [--name TEXT] [--clantag TEXT] "
                              "[--reverse]\n"
                              "                                 [--yes] [--engine "
                              "retail|iortcw|rtcwpro]\n"
                              "                                 EFFECT... [-o OUT]\n";
    const std::string needsCount = "Bounce needs a repeat count, as in Bounce=2";
    const std::string needsCycle = "Rainbow needs a cycle of color digits 0 to 9, as in "
                                   "Rainbow=132546";
    const std::string needsBand = "Sweep needs a color digit 0 to 9, then a comma and a band "
                                  "width of 1 to 35 if wider than 1, as in Sweep=3,2";
    const std::string needsMode = "Typewriter needs in, out or both, as in Typewriter=in";
    const std::string needsWindow = "Scroll needs a window width of 1 to 35, as in Scroll=10";
    // Blanks around a count are accepted, but a blank before the equals sign becomes part of the
    // name and makes it unknown. Names are matched with case. Several rows stand at a limit: a
    // band width of 0 and a window of 36 are just outside the range of 1 to 35.
    const ArgumentCase cases[] = {
        {"Wave forward", ""},
        {"Wave 2", ""},
        {"Wave 2=x", ""},
        {"Bounce=2", ""},
        {"Bounce= 3 ", ""},
        {"Bounce=0", ""},
        {"Bounce", needsCount},
        {"Bounce=", needsCount},
        {"Bounce=twice", needsCount},
        {"Bounce=40000", needsCount},
        {"Wave 3", "unknown effect Wave 3"},
        {"wave 2", "unknown effect wave 2"},
        {"Bounce =2", "unknown effect Bounce =2"},
        {"Rainbow", ""},
        {"Rainbow=17", ""},
        {"Rainbow=red", needsCycle},
        {"Sweep=3", ""},
        {"Sweep=3,2", ""},
        {"Sweep", needsBand},
        {"Sweep=3,0", needsBand},
        {"Typewriter", ""},
        {"Typewriter=out", ""},
        {"Typewriter=sideways", needsMode},
        {"Scroll=2", ""},
        {"Scroll", needsWindow},
        {"Scroll=36", needsWindow},
    };
    for (const ArgumentCase& c : cases) {
        const Outcome outcome = Run({"effects", "--name", "ab", c.Effect});
        if (c.Problem.empty()) {
            EXPECT_EQ(outcome.ExitCode, 0) << c.Effect;
            EXPECT_EQ(outcome.Err, "") << c.Effect;
        } else {
            EXPECT_EQ(outcome.ExitCode, 2) << c.Effect;
            EXPECT_EQ(outcome.Err, "chromamarquee-cli effects: " + c.Problem + "\n" + usage)
                << c.Effect;
            // A refused argument must leave standard output empty, without even the header of an
            // animation.
            EXPECT_EQ(outcome.Out, "") << c.Effect;
        }
    }
}

TEST_F(CliTest, HelpNamesEveryEffectAsAnArgument) {
    const Outcome outcome = Run({"--help"});
    // The text includes its line breaks, so a change in wrapping fails here as well as a change in
    // wording.
    EXPECT_NE(outcome.Out.find("\nEFFECT is \"Wave forward\", \"Wave 2\", \"Bounce=COUNT\", "
                               "\"Rainbow[=COLORS]\",\n\"Sweep=COLOR[,WIDTH]\", "
                               "\"Typewriter[=MODE]\" or \"Scroll=WIDTH\".\n"),
              std::string::npos)
        << outcome.Out;
}

// Frames holds the text of each frame; the test adds the lines that follow it in the file.
struct NewEffectCase {
    std::string Effect;
    std::vector<std::string> Frames;
};

// The name of the README, through each of the new effects.
TEST_F(CliTest, EachColoringEffectWritesItsFramesForQuillon) {
    // Rainbow shifts its cycle 1, 3, 2, 5, 4, 6 by one letter a frame and so has six frames. Sweep
    // moves one coloured letter through the seven. Typewriter shows the full name once, giving 7 +
    // 6 = 13 frames. Scroll adds a gap of three blanks to the seven letters and has ten frames;
    // those that begin with a blank carry ^7 in front.
    const NewEffectCase cases[] = {
        {"Rainbow",
         {"^1Q^3u^2i^5l^4l^6o^1n", "^6Q^1u^3i^2l^5l^4o^6n", "^4Q^6u^1i^3l^2l^5o^4n",
          "^5Q^4u^6i^1l^3l^2o^5n", "^2Q^5u^4i^6l^1l^3o^2n", "^3Q^2u^5i^4l^6l^1o^3n"}},
        {"Sweep=3",
         {"^3Q^7uillon", "Q^3u^7illon", "Qu^3i^7llon", "Qui^3l^7lon", "Quil^3l^7on", "Quill^3o^7n",
          "Quillo^3n"}},
        {"Typewriter",
         {"Q", "Qu", "Qui", "Quil", "Quill", "Quillo", "Quillon", "Quillo", "Quill", "Quil", "Qui",
          "Qu", "Q"}},
        {"Scroll=5",
         {"Quill", "uillo", "illon", "llon ", "lon  ", "on   ", "n   Q", "^7   Qu", "^7  Qui",
          "^7 Quil"}},
    };
    for (const NewEffectCase& c : cases) {
        const Outcome outcome =
            Run({"effects", "--name", "^7Quillon", c.Effect, "-o", PathOf("x.cmq")});
        EXPECT_EQ(outcome.ExitCode, 0) << c.Effect;
        EXPECT_EQ(outcome.Err, "") << c.Effect;
        std::string file = "#v050#\r\n";
        for (const std::string& frame : c.Frames) {
            // Each frame is stored as three lines, its text, the delay 15 and [none], so the
            // comparison covers the complete file.
            file += frame + "\r\n15\r\n[none]\r\n";
        }
        EXPECT_EQ(ReadFile(PathOf("x.cmq")), file) << c.Effect;
    }
}

TEST_F(CliTest, RainbowSaysWhenItColorsRunsAndTheEngineDecidesWhatFits) {
    const Outcome runs = Run({"effects", "--name", "abcdefghijkl", "Rainbow"});
    EXPECT_EQ(runs.ExitCode, 0);
    // A code for each of the 12 letters would take 12 * 3 = 36 bytes, one too many. With two
    // letters a colour there are six codes, and 12 + 6 * 2 = 24 bytes fit. The note goes to
    // standard error while the exit code stays 0.
    EXPECT_EQ(runs.Err,
              "Rainbow: 2 letters a colour, so that each frame fits the game's 35 bytes\n");
    // Black codes are dropped by the retail game only.
    const std::string name(34, 'a');
    // The 34 letters and a single ^0 make 36 bytes. Where the code is dropped, 34 remain and fit;
    // where rtcwpro keeps it, even one colour for the whole name is too long.
    EXPECT_EQ(Run({"effects", "--name", name, "Rainbow=0"}).ExitCode, 0);
    const Outcome kept = Run({"effects", "--engine", "rtcwpro", "--name", name, "Rainbow=0"});
    EXPECT_EQ(kept.ExitCode, 1);
    EXPECT_EQ(kept.Err, "chromamarquee-cli: Rainbow cannot be added: even one colour for the "
                        "whole name passes the game's 35 bytes.\n");
}

TEST_F(CliTest, RefusedBounceIsReportedAndTheRestIsStillWritten) {
    // Here --yes matters: without it the Bounce would be declined at the question and never reach
    // the line limit.
    const Outcome outcome =
        Run({"effects", "--yes", "--name", "ab", "Wave 2", "Bounce=20", "-o", PathOf("out.cmq")});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Err, "chromamarquee-cli: The BOUNCE EFFECT cannot be repeated 20 times: the "
                           "script would pass 32767 lines.\n");
    // The frames of Wave 2 are written although the exit code is 1. When the refused Bounce is the
    // sole effect, as in RefusedBounce below, the file stays untouched.
    EXPECT_EQ(ReadFile(PathOf("out.cmq")), "#v050#\r\na\r\n15\r\n[none]\r\nab\r\n15\r\n[none]\r\n");
}

struct KeptOutputCase {
    std::string Name;
    std::vector<std::string> Args; // "IN" stands for the input file, "OUT" for the output
    std::string Input;
    int ExitCode;

    friend void PrintTo(const KeptOutputCase& c, std::ostream* os) { *os << c.Name; }
};

class KeptOutputTest : public CliTest, public ::testing::WithParamInterface<KeptOutputCase> {};

// The output file exists before the command runs, so a command that opened or emptied it before
// failing would be caught by the last comparison.
TEST_P(KeptOutputTest, AFailedCommandLeavesTheOutputFileAsItWas) {
    const std::string kept = "#v050#\r\nold\r\n15\r\n[none]\r\n";
    const std::string out = WriteFile("keep.cmq", kept);
    const std::string in = WriteFile("in", GetParam().Input);
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().Args) {
        // The words are compared as whole arguments; others, such as missing.cmq, are passed on as
        // they stand.
        args.push_back(arg == "IN" ? in : arg == "OUT" ? out : arg);
    }
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.ExitCode, GetParam().ExitCode);
    // The wording is left open here, but a failure must not be silent.
    EXPECT_NE(outcome.Err, "");
    EXPECT_EQ(ReadFile(out), kept);
}

// Makes 32768 records, one more than MaxLines. The limit counts records, each of which takes three
// lines of the file.
std::string TooManyRecords() {
    std::string file = "#v050#\r\n";
    for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
        file += "a\r\n15\r\n[none]\r\n";
    }
    return file;
}

// Puts 32768 names on a single line, so it is the number of names found that passes the limit and
// not the length of the file.
std::string TooManyNames() {
    std::string names;
    for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
        names += "set name a;";
    }
    return names;
}

// The rows fail at different stages: a misuse gives 2, while unreadable input and too large a
// result give 1. RefusedWave needs a frame for each of 32768 letters, one over the line limit.
// PastTheReadLimit has 12000 frames, well below that limit, and fails on its size in bytes.
INSTANTIATE_TEST_SUITE_P(
    Failures, KeptOutputTest,
    ::testing::Values(
        KeptOutputCase{
            "RefusedBounce", {"effects", "--name", "abcdefg", "Bounce=12", "-o", "OUT"}, "", 1},
        KeptOutputCase{"RefusedWave",
                       {"effects", "--name", std::string(32768, 'a'), "Wave 2", "-o", "OUT"},
                       "",
                       1},
        // 72 MB that list, Open and Restore would refuse to read back.
        KeptOutputCase{"PastTheReadLimit",
                       {"effects", "--name", std::string(12000, 'a'), "Wave forward", "-o", "OUT"},
                       "",
                       1},
        KeptOutputCase{"UnknownEffect", {"effects", "Wave 3", "-o", "OUT"}, "", 2},
        KeptOutputCase{"GenerateMissingInput", {"generate", "missing.cmq", "-o", "OUT"}, "", 1},
        KeptOutputCase{
            "GenerateTooManyLines", {"generate", "IN", "-o", "OUT"}, TooManyRecords(), 1},
        KeptOutputCase{"ImportMissingInput", {"import", "missing.cfg", "-o", "OUT"}, "", 1},
        KeptOutputCase{"ImportTooManyNames", {"import", "IN", "-o", "OUT"}, TooManyNames(), 1}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CliTest, ALineBreakInANameOrClanTagBecomesABlank) {
    const Outcome outcome = Run({"effects", "--name", "ab\ncd", "--clantag", "[\r]", "Wave 2"});
    EXPECT_EQ(outcome.ExitCode, 0);
    const auto script = ParseAnimationFile(outcome.Out);
    // Has to stop the test, since there is no script to take lines from when parsing failed.
    ASSERT_TRUE(script.ok());
    std::vector<std::string> texts;
    for (const auto& line : script.value().Lines()) {
        texts.push_back(line.Text);
    }
    // A raw line break would split the text over two lines of the file and shift the ones after
    // it. The blank that replaces it gets no frame of its own: the five characters of the name
    // give four frames, going from "[ ]ab" straight to "[ ]ab c".
    EXPECT_EQ(texts, (std::vector<std::string>{"[ ]a", "[ ]ab", "[ ]ab c", "[ ]ab cd"}));
}

TEST_F(CliTest, EffectsTakeTheUtf8ArgumentsInTheCodePageAndTheReverseLayout) {
    const Outcome outcome = Run({"effects", "--reverse", "--name", "\xC3\xA9t\xC3\xA9", "--clantag",
                                 "^4\xE2\x82\xAC", "Wave forward"});
    EXPECT_EQ(outcome.ExitCode, 0);
    // The two UTF-8 bytes of the accented letter become the single byte E9, and the three of the
    // euro sign become 80. The name therefore counts as three characters and gives three frames.
    // With --reverse the clan tag follows the name, and blanks hold it in the same column while
    // the visible letter moves on.
    EXPECT_EQ(outcome.Out, "#v050#\r\n"
                           "^7\xE9  ^4\x80\r\n15\r\n[none]\r\n"
                           " ^7t ^4\x80\r\n15\r\n[none]\r\n"
                           "  ^7\xE9^4\x80\r\n15\r\n[none]\r\n");
}

} // namespace
} // namespace cmq::cli::testing
