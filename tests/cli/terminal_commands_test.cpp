/*
 * Tests the show and play commands, which draw names in the terminal's colors. The fixture stands
 * in for the terminal: outputIsTerminal_ switches the drawing on, waits_ collects the requested
 * pauses in milliseconds, and outputAtEachWait_ keeps what had been printed when each pause began.
 * This lets the play tests check the order of waiting and drawing without depending on a clock.
 * Expected output is compared escape by escape, so a redundant color change counts as a failure.
 */
#include "cli_fixture.h"

namespace cmq::cli::testing {
namespace {

// The terminal's eight colors on the bright black of sixteen, as a terminal without COLORTERM
// gets them.
const std::string Gray = "\x1b[100m";
const std::string Red = "\x1b[31m";
const std::string Green = "\x1b[32m";
const std::string White = "\x1b[37m";
const std::string Reset = "\x1b[0m";

struct ShowCase {
    std::string Name;
    std::vector<std::string> Args;
    std::string Shown;

    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.Name; }
};

class ShowTest : public CliTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowTest, PrintsTheNameInItsColorsOnGray) {
    // Has to be set before Run, as the colors are meant for a terminal; play without it, in the
    // game-pace test below, prints bare lines.
    outputIsTerminal_ = true;
    std::vector<std::string> args{"show"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out, GetParam().Shown);
}

// A name without a leading code starts in white. Repeating the current color adds no escape, so
// "^1a^1b" is one red "ab". A code directly after another is shown as text, while a caret before a
// non-digit disappears together with that character. A C1 control is two bytes in UTF-8 but
// becomes a single question mark; C2 A0 is the first code point past that range and passes
// through.
INSTANTIATE_TEST_SUITE_P(
    Names, ShowTest,
    ::testing::Values(
        ShowCase{"ColorChanges", {"^1ab^7c"}, Gray + Red + "ab" + White + "c" + Reset + "\n"},
        ShowCase{"SameColorOnce", {"^1a^1b^2c"}, Gray + Red + "ab" + Green + "c" + Reset + "\n"},
        ShowCase{"CodeAfterCodeIsShown", {"^1^2X"}, Gray + Red + "^2X" + Reset + "\n"},
        ShowCase{"CaretAndNonDigitHidden", {"a^bc"}, Gray + White + "ac" + Reset + "\n"},
        ShowCase{"Empty", {""}, Gray + Reset + "\n"},
        ShowCase{"Utf8",
                 {"^3\xC3\xA9\xE2\x82\xAC"},
                 Gray + "\x1b[33m\xC3\xA9\xE2\x82\xAC" + Reset + "\n"},
        ShowCase{"ControlCharacters",
                 {"a\x1b"
                  "b\xC2\x9D"},
                 Gray + White + "a?b?" + Reset + "\n"},
        // DEL, and the C1 controls' edges, never reach the terminal.
        ShowCase{"DeleteAndC1Edges",
                 {"a\x7F"
                  "b\xC2\x80"
                  "c\xC2\x9F"
                  "d\xC2\xA0"},
                 Gray + White + "a?b?c?d\xC2\xA0" + Reset + "\n"},
        ShowCase{"DashedAfterEndOfOptions", {"--", "-x-"}, Gray + White + "-x-" + Reset + "\n"}),
    [](const auto& info) { return info.param.Name; });

// Each code of the game is one of the eight colors; black and white show on the gray.
TEST_F(CliTest, ShowGivesEachCodeItsOwnOfTheEightColors) {
    outputIsTerminal_ = true;
    const Outcome outcome = Run({"show", "^0a^1b^2c^3d^4e^5f^6g^7h^8i^9j"});
    // Ten digits share eight colors: 0 and 7 both come out white, 1 and 9 both red, and 8 is
    // black. Note that 5 is cyan (36) and 6 magenta (35), so the digits do not simply count up
    // with the escape codes.
    EXPECT_EQ(outcome.Out, Gray +
                               "\x1b[37ma\x1b[31mb\x1b[32mc\x1b[33md\x1b[34me\x1b[36mf"
                               "\x1b[35mg\x1b[37mh\x1b[30mi\x1b[31mj" +
                               Reset + "\n");
}

TEST_F(CliTest, PlayDrawsEachLineOnOneTerminalLineAfterEachWait) {
    outputIsTerminal_ = true;
    // The Times 15, 99 and 30 differ on purpose from the steady 100 ms expected below.
    const std::string path =
        WriteFile("in.cmq", "#v050#\r\n^1abc\r\n15\r\n\r\nx\r\n99\r\n\r\n^2y\r\n30\r\n\r\n");
    const Outcome outcome = Run({"play", path});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    // The carriage return goes back to the start of the line and the final escape clears to its
    // end. Without that clearing, "x" drawn over "abc" would leave "bc" standing. The line break
    // comes once, after the last frame.
    const std::vector<std::string> frames{"\r" + Gray + Red + "abc" + Reset + "\x1b[K",
                                          "\r" + Gray + White + "x" + Reset + "\x1b[K",
                                          "\r" + Gray + Green + "y" + Reset + "\x1b[K"};
    EXPECT_EQ(outcome.Out, frames[0] + frames[1] + frames[2] + "\n");
    // Every frame waits its period first, whatever the line's Time.
    EXPECT_EQ(outputAtEachWait_, (std::vector<std::string>{"", frames[0], frames[0] + frames[1]}));
    EXPECT_EQ(waits_, (std::vector<long>{100, 100, 100}));
}

TEST_F(CliTest, PlayAtTheGamesPaceWaitsEachLinesTimeAtThePlayersFrameRate) {
    // Three lines give two waits: the Time of the last one, 30, is followed by no line and so is
    // not waited.
    const std::string path =
        WriteFile("in.cmq", "#v050#\r\na\r\n15\r\n\r\nb\r\n5\r\n\r\nc\r\n30\r\n\r\n");
    const struct {
        std::vector<std::string> Options;
        std::vector<long> Waits; // before the second and the third line
    } cases[] = {
        // 8 ms frames: 15 steps are 60 ms.
        {{"--maxfps", "125"}, {60, 20}},
        // iortcw's own 13 ms frames: 97.5 ms, then 32.5 and the half carried.
        {{"--engine", "iortcw"}, {97, 33}},
        {{"--engine", "iortcw", "--maxfps", "1000"}, {7, 3}},
    };
    for (const auto& c : cases) {
        // The fixture lives through all the cases, so the waits of the previous run must go first.
        waits_.clear();
        std::vector<std::string> args{"play", "--pace", "game", path};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.ExitCode, 0);
        EXPECT_EQ(outcome.Out, "a\nb\nc\n");
        // The first line at once, as exec runs it.
        EXPECT_EQ(waits_, c.Waits) << c.Options.back();
    }
}

TEST_F(CliTest, PlayOfAnEmptyScriptSaysThereIsNothingToPlay) {
    const std::string path = WriteFile("empty.cmq", "#v050#\r\n");
    const Outcome outcome = Run({"play", path});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Err, "chromamarquee-cli: " + path + ": There is no animation to play!\n");
    EXPECT_EQ(outcome.Out, "");
    // No pause may begin, so the empty script has to be noticed before the playing loop waits for
    // a first frame.
    EXPECT_TRUE(outputAtEachWait_.empty());
}

} // namespace
} // namespace cmq::cli::testing
