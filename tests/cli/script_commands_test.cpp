/*
 * Tests the commands that read or write scripts: list, generate, import and effects. Most tests
 * write a small file byte by byte, run one command and compare the output, the errors and the exit
 * code exactly, so that the result on standard output stays apart from the notices on standard
 * error. The last test chains the commands through files to show that a trip through the game's
 * format loses nothing. Animation files hold single-byte text and CRLF line ends, while listings
 * and notices come out as UTF-8.
 */
#include "cli_fixture.h"

#include "game_script.h"

#include "../core/game_console.h"

namespace cmq::cli::testing {
namespace {

struct ListCase {
    std::string Name;
    std::string File;
    std::string Listing;

    // Found by GoogleTest through the argument's type, so a failure prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.Name; }
};

class ListTest : public CliTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListTest, PrintsPositionTextTimeActionInUtf8) {
    const Outcome outcome = Run({"list", WriteFile("in.cmq", GetParam().File)});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out, GetParam().Listing);
}

// After the "#v050#" header, three lines make one record; the Action is listed as [none] whatever
// the file says, and three empty lines still count as a record. Without the header, the first line
// is dropped and each following line is a Text with Time 15. Byte E9 becomes C3 A9 and 80 becomes
// the euro sign's E2 82 AC. Literals are split before "f", which would otherwise join the hex
// escape. The last file has its length of 35 spelled out because it contains a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ListTest,
    ::testing::Values(ListCase{"Records", "#v050#\r\n^1Ren\xE9\r\n20\r\nanything\r\n\r\n\r\n\r\n",
                               "1\t^1Ren\xC3\xA9\t20\t[none]\n2\t\t\t[none]\n"},
                      ListCase{"OneLineWithLineFeeds",
                               "old\nabc\nd\x80"
                               "f\n",
                               "1\tabc\t15\t[none]\n2\td\xE2\x82\xAC"
                               "f\t15\t[none]\n"},
                      ListCase{"Empty", "#v050#\r\n", ""},
                      ListCase{"ControlBytesEscaped",
                               std::string("#v050#\r\na\tb\x1b]0;x\x07\\c\x7F\xE9\r\n1\0\r\n"
                                           "[none]\r\n",
                                           35),
                               "1\ta\\tb\\x1b]0;x\\x07\\\\c\\x7f\xC3\xA9\t1\\x00\t[none]\n"}),
    [](const auto& info) { return info.param.Name; });

// The line break comes before each banner line, not after it, which is why the expected commands
// also begin with one.
std::string Banner() {
    std::string banner;
    for (const auto& line : GameScriptBanner()) {
        banner += "\r\n" + line;
    }
    return banner;
}

TEST_F(CliTest, ListHelpSaysHowFieldsAreEscaped) {
    const Outcome outcome = Run({"list", "--help"});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Out, "usage: chromamarquee-cli list FILE.cmq\n"
                           "Prints one line per script line: position, Text, Time and Action, "
                           "separated by\n"
                           "tabs. In the fields a tab is written \\t, a backslash \\\\ and any "
                           "other control\n"
                           "byte \\xNN (two lowercase hex digits); other bytes go out as UTF-8.\n");
}

TEST_F(CliTest, GenerateWritesTheGameScriptAndEachNoticeInScriptOrder) {
    // The first name has a color code and passes unchanged; the other two have none and get "^7"
    // in front, even the empty one. Neither "x\xE9" nor an empty Time is a number, so both lines
    // wait 15 and are reported by their position in the script.
    const std::string path = WriteFile("in.cmq", "#v050#\r\n"
                                                 "^1abc\r\n20\r\n[none]\r\n"
                                                 " lead\r\nx\xE9\r\n[none]\r\n"
                                                 "\r\n\r\n[none]\r\n");
    const Outcome outcome = Run({"generate", path});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Out, Banner() + "\r\nset name \"^1abc\"\r\nwait 20"
                                      "\r\nset name \"^7 lead\"\r\nwait 15"
                                      "\r\nset name \"^7 \"\r\nwait 15\r\n");
    EXPECT_EQ(outcome.Err, "chromamarquee-cli: line 2: no number _x\xC3\xA9_\n"
                           "chromamarquee-cli: line 3: no number __\n");
}

// Ten notices of a kind say where; the rest of that kind are counted in one line at the end.
TEST_F(CliTest, GenerateTellsTenNoticesOfAKindAndCountsTheRest) {
    const std::string longName = "^2" + std::string(1100, 'a');
    std::string file = "#v050#\r\n";
    for (int i = 1; i <= 25; ++i) {
        file += "n" + std::to_string(i) + "\r\n" + (i % 2 ? "" : "x") + "\r\n[none]\r\n";
    }
    for (int i = 0; i < 11; ++i) {
        file += longName + "\r\n15\r\n[none]\r\n";
    }
    const std::string path = WriteFile("in.cmq", file);
    std::string firstTen;
    for (int i = 1; i <= 10; ++i) {
        firstTen += "chromamarquee-cli: line " + std::to_string(i) + ": no number _" +
                    (i % 2 ? "" : "x") + "_\n";
    }
    const std::string cut = ": the name is cut to 254 bytes: the game empties a longer one\n";
    std::string cuts;
    for (int line = 26; line <= 35; ++line) {
        cuts += "chromamarquee-cli: line " + std::to_string(line) + cut;
    }
    const Outcome outcome = Run({"generate", path, "-o", PathOf("out.cfg")});
    // The counts come after all single notices: 11 - 10 = 1 and 25 - 10 = 15, which covers both
    // the singular and the plural wording. The cut names are counted first, though the missing
    // numbers came first in the script.
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err,
              firstTen + cuts +
                  "chromamarquee-cli: 1 more line has its name cut to 254 bytes, as the game "
                  "empties a longer one\n"
                  "chromamarquee-cli: 15 more lines have no number as their Time; they wait 15\n");

    const Outcome verbose = Run({"generate", "--verbose", path});
    EXPECT_EQ(verbose.ExitCode, 0);
    // With --verbose nothing is held back: 25 + 11 = 36 notices of one line each, and no counting
    // line after them.
    EXPECT_EQ(std::count(verbose.Err.begin(), verbose.Err.end(), '\n'), 36) << verbose.Err;
    EXPECT_NE(verbose.Err.find("chromamarquee-cli: line 25: no number __\n"), std::string::npos);
    EXPECT_NE(verbose.Err.find("chromamarquee-cli: line 36" + cut), std::string::npos);
    EXPECT_EQ(verbose.Err.find("more line"), std::string::npos);
}

TEST_F(CliTest, GenerateCutsANameThatWouldRunCommandsOfItsOwn) {
    // The command text starts after 1013 bytes of name, far beyond the cut at 254, so the cut has
    // to take all of it away.
    const std::string path = WriteFile("in.cmq", "#v050#\r\n^2" + std::string(1011, 'a') +
                                                     ";bind w quit;unbindall\r\n15\r\n[none]\r\n");
    const Outcome outcome = Run({"generate", path});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(cmq::testing::OtherThanNameAndWait(outcome.Out), std::vector<std::string>{});
    EXPECT_EQ(outcome.Err,
              "chromamarquee-cli: line 1: the name is cut to 254 bytes: the game empties a "
              "longer one\n");
}

TEST_F(CliTest, ImportWritesTheNamesAndTimesAsAnAnimationFile) {
    // The input covers what import must cope with: a comment, a wait without a number, a command
    // in capitals, and a second command after a semicolon, which is dropped. A missing or
    // unreadable wait leaves the Time empty instead of filling in 15. Byte E9 is written back as
    // it was, since the result is an animation file and not a listing.
    const std::string path = WriteFile("in.cfg", "\r\n// banner\r\n"
                                                 "set name \"^1abc\"\r\nwait 20\r\n"
                                                 "set name \"^7 \"\r\nwait x\r\n"
                                                 "SET NAME \"d\xE9"
                                                 "f\"; echo hi\n");
    const Outcome outcome = Run({"import", path});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out, "#v050#\r\n"
                           "^1abc\r\n20\r\n\r\n"
                           "^7 \r\n\r\n\r\n"
                           "d\xE9"
                           "f\r\n\r\n\r\n");
}

// The wizard's kind of animation survives the trip through the game's format unchanged.
TEST_F(CliTest, EffectsGenerateImportGenerateGivesTheSameGameScript) {
    // Each step reads the file the step before it wrote, so the exit codes of these runs are
    // asserted: going on after a failure would just report missing files.
    const Outcome effects = Run({"effects", "--name", "^1Quill", "--clantag", "^4[QRX]", "Wave 2",
                                 "Bounce=2", "-o", PathOf("wizard.cmq")});
    ASSERT_EQ(effects.ExitCode, 0) << effects.Err;

    const Outcome first = Run({"generate", PathOf("wizard.cmq"), "-o", PathOf("first.cfg")});
    ASSERT_EQ(first.ExitCode, 0);
    // The Bounce frames carry no Time, so the first generation reports them.
    EXPECT_NE(first.Err, "");

    ASSERT_EQ(Run({"import", PathOf("first.cfg"), "-o", PathOf("imported.cmq")}).ExitCode, 0);
    const Outcome second = Run({"generate", PathOf("imported.cmq")});
    ASSERT_EQ(second.ExitCode, 0);
    // The first script spelled out "wait 15" for the frames without a Time, so the imported file
    // has a number everywhere and nothing is left to report.
    EXPECT_EQ(second.Err, "");

    const std::string firstScript = ReadFile(PathOf("first.cfg"));
    EXPECT_NE(firstScript.find("set name \"^4[QRX]^1Quill\"\r\nwait 15\r\n"), std::string::npos);
    // Checks one frame from each effect, the tag before the colored name and the tag inside the
    // name, so that two equally empty scripts could not pass the comparison below.
    EXPECT_NE(firstScript.find("set name \"Qu[QRX]ill\"\r\nwait 15\r\n"), std::string::npos);
    EXPECT_EQ(second.Out, firstScript);
}

} // namespace
} // namespace cmq::cli::testing
