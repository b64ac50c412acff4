#include "cli_fixture.h"

namespace cmq::cli::testing {
namespace {

TEST_F(CliTest, CheckOfACleanAnimationIsItsSummaryAndExitsZero) {
    const Outcome outcome =
        Run({"check", WriteFile("in.cmq", "#v050#\r\n^1abc\r\n20\r\n[none]\r\n")});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out,
              "253/16383 bytes, 1 frame, 20 wait steps, 0.12 seconds at 85 frames per second\n");
}

TEST_F(CliTest, CheckPrintsEachFindingAtItsLineInUtf8AndExitsOne) {
    const Outcome outcome = Run({"check", WriteFile("in.cmq", "#v050#\r\n"
                                                              "^1ok\r\n15\r\n[none]\r\n"
                                                              "Ren\xE9\r\n1\r\n[none]\r\n"
                                                              "a;b\r\n15\r\n[none]\r\n")});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out,
              "line 2: The game deletes every character above 127 (\"\xC3\xA9\")\n"
              "line 2: A wait below 2 can keep this frame from reaching the other players\n"
              "line 3: The game refuses a name holding ';': the player shows as \"UnnamedPlayer\"\n"
              "302/16383 bytes, 3 frames, 31 wait steps, 0.18 seconds at 85 frames per second\n");
}

TEST_F(CliTest, CheckReadsAGameScriptByItsCfgEndingInAnyCase) {
    const std::string script = "// made by hand\r\n"
                               "set name \"^8 x\"; wait 20\r\n"
                               "set name \"ok\"\r\n";
    const Outcome outcome = Run({"check", WriteFile("in.CFG", script)});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Out, "line 2: The server drops the blanks at the start of the name\n"
                           "line 2: The server removes black color codes: \"^8\"\n"
                           "58/16383 bytes, 2 frames, 20 wait steps, 0.12 seconds at 85 frames "
                           "per second\n");
}

// Wave 2 and Bounce 5 on a 7-letter name with a clan tag are past the retail limit.
TEST_F(CliTest, CheckFlagsAScriptTooLargeForTheRetailGame) {
    ASSERT_EQ(Run({"effects", "--yes", "--name", "Quillon", "--clantag", "[QRX]", "Wave 2",
                   "Bounce=5", "-o", PathOf("b5.cmq")})
                  .ExitCode,
              0);
    ASSERT_EQ(Run({"generate", PathOf("b5.cmq"), "-o", PathOf("b5.cfg")}).ExitCode, 0);
    const std::string size = std::to_string(ReadFile(PathOf("b5.cfg")).size());
    ASSERT_GT(std::stoul(size), 16383u);
    for (const char* file : {"b5.cmq", "b5.cfg"}) {
        const Outcome outcome = Run({"check", PathOf(file)});
        EXPECT_EQ(outcome.ExitCode, 1) << file;
        EXPECT_EQ(outcome.Out, "script: The script has " + size +
                                   " bytes: the retail game does not run a script over 16383 "
                                   "bytes\n" +
                                   size +
                                   "/16383 bytes, 689 frames, 10335 wait steps, 60.79 seconds at "
                                   "85 frames per second\n")
            << file;
    }
}

TEST_F(CliTest, CheckOfAMissingFileExitsOneWithFileNotFound) {
    for (const std::string& path : {PathOf("missing.cmq"), PathOf("missing.cfg")}) {
        const Outcome outcome = Run({"check", path});
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_EQ(outcome.Err, "File not found!\n" + path + "\n");
        EXPECT_EQ(outcome.Out, "");
    }
}

TEST_F(CliTest, CheckMisuseExitsTwoAndHelpShowsTheCommand) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check"}, {"check", "a.cmq", "b.cmq"}, {"check", "-o", "x"}}) {
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.ExitCode, 2);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_NE(outcome.Err.find("\nusage: chromamarquee-cli check FILE\n"), std::string::npos)
            << outcome.Err;
    }
    EXPECT_EQ(Run({"check", "--help"}).Out, "usage: chromamarquee-cli check FILE\n");
    EXPECT_NE(Run({"--help"}).Out.find("  chromamarquee-cli check FILE\n"), std::string::npos);
}

} // namespace
} // namespace cmq::cli::testing
