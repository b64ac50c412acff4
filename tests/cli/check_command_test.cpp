/*
 * Runs the check command, and generate with --stepper, and compares exit codes and output. A test
 * writes its input into the fixture's folder and builds the expected report from Notes, then the
 * findings, then the summary line. Check exits 0 without findings, 1 with them and 2 when the
 * arguments or the file cannot be used. MixedAnimation and Digest serve one test that pins whole
 * reports by size and hash, so that even a small change of wording shows.
 */
#include "cli_fixture.h"

#include "script_model.h"

#include <cstdint>
#include <random>

namespace cmq::cli::testing {
namespace {

// What every player lives through while a script runs, told first whatever the script holds.
std::string Notes(const std::string& headline, int renames, const std::string& keptName,
                  bool chatDropped) {
    // The tests here pass chatDropped as false for one name change and as true for two or three.
    return headline + "\n" +
           "Each change of the name shows \"X renamed to Y\" to every player: this script sends " +
           std::to_string(renames) + " of these lines\n" +
           (chatDropped ? "On a server with flood protection (the default), your say, vsay, "
                          "callvote and kill are dropped while the name changes less than 800 ms "
                          "apart, and for 800 ms after the last change\n"
                        : "") +
           "The name you keep is the last frame's, \"" + keptName +
           "\": the game also writes it to your config on every frame\n"
           "RtcwPro and RtcwPub servers refuse name changes during intermission\n";
}

// The headline of a run under one second; a longer one is told in whole seconds, such as "about 57
// s".
const std::string ShortRun = "While it runs (less than 1 s), your keys and console commands wait.";

TEST_F(CliTest, CheckOfACleanAnimationIsWhatThePlayerLivesThroughAndExitsZero) {
    // The summary counts two wait steps to a game frame: 20 steps are 10 frames, and 10 times 11
    // ms is 0.11 s. The 253 bytes are those of the game script made from the file, which itself
    // has only 27.
    const Outcome outcome =
        Run({"check", WriteFile("in.cmq", "#v050#\r\n^1abc\r\n20\r\n[none]\r\n")});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out, Notes(ShortRun, 1, "^1abc", false) +
                               "253/16383 bytes, 1 frame, 20 wait steps, 0.11 seconds at 90.9 "
                               "frames per second (11 ms frames)\n");
}

TEST_F(CliTest, CheckPrintsEachFindingAtItsLineInUtf8AndExitsOne) {
    const Outcome outcome = Run({"check", WriteFile("in.cmq", "#v050#\r\n"
                                                              "^1ok\r\n15\r\n[none]\r\n"
                                                              "Ren\xE9\r\n1\r\n[none]\r\n"
                                                              "a;b\r\n15\r\n[none]\r\n")});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(outcome.Out,
              Notes(ShortRun, 3, "a;b", true) +
                  "line 2: The game deletes every character above 127 (\"\xC3\xA9\")\n"
                  "line 2: A wait below 2 can keep this frame from reaching the other players\n"
                  "line 3: The game refuses a name holding ';': the player shows as "
                  "\"UnnamedPlayer\"\n"
                  "302/16383 bytes, 3 frames, 31 wait steps, 0.17 seconds at 90.9 frames per "
                  "second (11 ms frames)\n");
}

TEST_F(CliTest, CheckReadsAGameScriptByItsCfgEndingInAnyCase) {
    const std::string script = "// made by hand\r\n"
                               "set name \"^8 x\"; wait 20\r\n"
                               "set name \"ok\"\r\n";
    const Outcome outcome = Run({"check", WriteFile("in.CFG", script)});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Out, Notes(ShortRun, 2, "ok", true) +
                               "line 2: The server drops the blanks at the start of the name\n"
                               "line 2: The server removes black color codes: \"^8\"\n"
                               "58/16383 bytes, 2 frames, 20 wait steps, 0.11 seconds at 90.9 "
                               "frames per second (11 ms frames)\n");
}

TEST_F(CliTest, CheckForAnotherEngineFollowsItsRules) {
    // iortcw drops no blank after a black code, keeps the trailing caret and waits 13 ms a frame.
    const std::string script = WriteFile("in.cfg", "set name \"^8 x^\"; wait 20\r\n"
                                                   "set name \"^7 \"\r\n");
    const Outcome io = Run({"check", script, "--engine", "iortcw"});
    EXPECT_EQ(io.ExitCode, 1);
    // Both the size limit and the frame length are the engine's own: 20 steps are 10 frames of 13
    // ms, 0.13 s.
    EXPECT_EQ(io.Out, Notes(ShortRun, 2, "^7 ", true) +
                          "line 1: The server removes black color codes: \"^8\"\n"
                          "line 2: The name has no visible character: the player shows as "
                          "\"UnnamedPlayer\"\n"
                          "43/131071 bytes, 2 frames, 20 wait steps, 0.13 seconds at 76.9 frames "
                          "per second (13 ms frames)\n");
    const Outcome retail = Run({"check", "--engine", "retail", script});
    EXPECT_EQ(retail.Out, Notes(ShortRun, 2, "^7 ", true) +
                              "line 1: The server drops the blanks at the start of the name\n"
                              "line 1: The server drops the '^' at the end of the name\n"
                              "line 1: The server removes black color codes: \"^8\"\n"
                              "line 2: The name shows as blanks only\n"
                              "43/16383 bytes, 2 frames, 20 wait steps, 0.11 seconds at 90.9 "
                              "frames per second (11 ms frames)\n");
    const Outcome pro = Run({"check", "--engine", "rtcwpro", script});
    EXPECT_NE(pro.Out.find("line 1: The server drops the '^' at the end of the name\n"),
              std::string::npos);
    EXPECT_EQ(pro.Out.find("black"), std::string::npos);

    const Outcome unknown = Run({"check", "--engine", "quake3", script});
    EXPECT_EQ(unknown.ExitCode, 2);
    EXPECT_EQ(unknown.Out, "");
    EXPECT_NE(unknown.Err.find("unknown engine quake3"), std::string::npos) << unknown.Err;
}

// Wave 2 and Bounce 5 on a 7-letter name with a clan tag are past the retail limit.
TEST_F(CliTest, CheckFlagsAScriptTooLargeForTheRetailGame) {
    // ASSERT, since the checks below need both files. The effects are given in both forms the tool
    // takes, "Wave 2" and "Bounce=5".
    ASSERT_EQ(Run({"effects", "--yes", "--name", "Quillon", "--clantag", "[QRX]", "Wave 2",
                   "Bounce=5", "-o", PathOf("b5.cmq")})
                  .ExitCode,
              0);
    ASSERT_EQ(Run({"generate", PathOf("b5.cmq"), "-o", PathOf("b5.cfg")}).ExitCode, 0);
    // Taken from the generated script, so that checking the .cmq has to report the size its script
    // will have, not its own.
    const std::string size = std::to_string(ReadFile(PathOf("b5.cfg")).size());
    ASSERT_GT(std::stoul(size), 16383u);
    for (const char* file : {"b5.cmq", "b5.cfg"}) {
        const Outcome outcome = Run({"check", PathOf(file)});
        EXPECT_EQ(outcome.ExitCode, 1) << file;
        EXPECT_TRUE(outcome.Out.starts_with(
            "While it runs (about 57 s), your keys and console commands wait.\n"))
            << file;
        // A finding about the script as a whole starts with "script" in place of a line number.
        EXPECT_NE(outcome.Out.find("\nscript: The script has " + size +
                                   " bytes: the retail game does not run a script over 16383 "
                                   "bytes\n"),
                  std::string::npos)
            << file;
        // 689 frames of 15 steps make 10335; half of that times 11 ms is 56.84 s, which the
        // headline rounds to 57.
        EXPECT_TRUE(outcome.Out.ends_with("\n" + size +
                                          "/16383 bytes, 689 frames, 10335 wait steps, 56.84 "
                                          "seconds at 90.9 frames per second (11 ms frames)\n"))
            << file;
    }
}

// Like diff: 1 is kept for findings, so a file that cannot be checked is trouble, 2.
TEST_F(CliTest, CheckOfAMissingOrUnreadableFileExitsTwoWithFileNotFound) {
    for (const std::string& path : {PathOf("missing.cmq"), PathOf("missing.cfg")}) {
        const Outcome outcome = Run({"check", path});
        EXPECT_EQ(outcome.ExitCode, 2);
        EXPECT_EQ(outcome.Err, "chromamarquee-cli: File not found!: " + path + "\n");
        EXPECT_EQ(outcome.Out, "");
    }
    std::string tooLong = "one-line layout\r\n";
    // Adds MaxLines + 1 lines, so the limit is passed whether or not the header counts as one.
    for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
        tooLong += "x\r\n";
    }
    const std::string broken = WriteFile("broken.cmq", tooLong);
    const Outcome outcome = Run({"check", broken});
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_EQ(outcome.Err,
              "chromamarquee-cli: " + broken + ": The file holds more than 32767 lines.\n");
}

TEST_F(CliTest, CheckMisuseExitsTwoAndHelpShowsTheCommand) {
    // The usage wraps at 80 columns under the first option.
    const std::string usage = "chromamarquee-cli check FILE [--engine retail|iortcw|rtcwpro]\n"
                              "                               [--maxfps N]";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check"},
                                                 {"check", "a.cmq", "b.cmq"},
                                                 {"check", "-o", "x"},
                                                 {"check", "a.cmq", "--engine"}}) {
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.ExitCode, 2);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_NE(outcome.Err.find("\nusage: " + usage + "\n"), std::string::npos) << outcome.Err;
    }
    // The 8 skips "usage: " and the newline after the usage, 7 + 1 characters. What is left of -h
    // is the text below it, so both spellings are held to the same help.
    EXPECT_EQ(Run({"check", "--help"}).Out,
              "usage: " + usage + "\n" + Run({"check", "-h"}).Out.substr(usage.size() + 8));
    EXPECT_NE(Run({"check", "--help"}).Out.find("\n  --engine GAME  The game whose rules"),
              std::string::npos);
    // The general help does not wrap this usage, so it is spelled out here instead of taken from
    // the variable above.
    EXPECT_NE(Run({"--help"})
                  .Out.find("  chromamarquee-cli check FILE [--engine "
                            "retail|iortcw|rtcwpro] [--maxfps N]\n"),
              std::string::npos);
}

} // namespace
} // namespace cmq::cli::testing

namespace cmq::cli::testing {
namespace {

TEST_F(CliTest, GenerateStepperWritesTheRingAndTellsWhatItLeftOut) {
    // The middle frame holds ';', which separates the commands inside each step of the ring and so
    // cannot be part of a name there.
    const std::string input = WriteFile("in.cmq", "#v050#\r\n"
                                                  "^1Quil\r\n15\r\n[none]\r\n"
                                                  "a;b\r\n15\r\n[none]\r\n"
                                                  "^2lon\r\n15\r\n[none]\r\n");
    const Outcome outcome = Run({"generate", "--stepper", "F9", input, "-o", PathOf("out.cfg")});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Err, "line 2: a key-stepped frame cannot hold ';', '\"' or a line break: "
                           "the frame is left out\n");
    const std::string written = ReadFile(PathOf("out.cfg"));
    // cmqn holds the step that the next press runs. The first press runs cmq1, which shows ^1Quil
    // and points cmqn at cmq2; the second shows ^2lon and points it back at cmq1. The steps are
    // numbered without a gap although a frame was left out.
    EXPECT_TRUE(written.ends_with("// Press F9 to show the next frame\r\n"
                                  "set cmq1 \"set name ^1Quil; set cmqn vstr cmq2\"\r\n"
                                  "set cmq2 \"set name ^2lon; set cmqn vstr cmq1\"\r\n"
                                  "set cmqn \"vstr cmq1\"\r\n"
                                  "bind F9 \"vstr cmqn\"\r\n"))
        << written;

    // No -o here, so the empty Out shows that no part of a script was printed before the key was
    // refused.
    const Outcome badKey = Run({"generate", input, "--stepper", "banana"});
    EXPECT_EQ(badKey.ExitCode, 1);
    EXPECT_EQ(badKey.Out, "");
    EXPECT_EQ(badKey.Err, "chromamarquee-cli: The game has no key \"banana\". Give a key name such "
                          "as F9, KP_INS or MOUSE4, a single character such as k, or a key number "
                          "such as 0x8f.\n");
}

TEST_F(CliTest, CheckTellsWhatOthersSeeOfAPercentAndNamesNoCrash) {
    const Outcome outcome = Run({"check", WriteFile("in.cfg", "set name \"100%\"\r\n")});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_NE(outcome.Out.find("line 1: Other players see '.' in place of each '%'"),
              std::string::npos);
    // The closing note gives the name with the replacement already made: "100%" is kept as "100.".
    EXPECT_NE(outcome.Out.find("The name you keep is the last frame's, \"100.\""),
              std::string::npos);
    EXPECT_EQ(outcome.Out.find("crash"), std::string::npos);
}

TEST_F(CliTest, CheckOfA255ByteNameSaysUnnamedPlayerWhereTheGameEmptiesIt) {
    // The color code counts: 2 bytes for ^1 and 253 letters make 255, the shortest name that the
    // message covers.
    const std::string path =
        WriteFile("long.cfg", "set name \"^1" + std::string(253, 'a') + "\"\r\nwait 20\r\n");
    const std::string emptied = "line 1: The game empties a name of 255 bytes or more (this one "
                                "has 255): the player shows as \"UnnamedPlayer\"";
    for (const char* engine : {"retail", "rtcwpro"}) {
        EXPECT_NE(Run({"check", "--engine", engine, path}).Out.find(emptied), std::string::npos)
            << engine;
    }
    EXPECT_EQ(Run({"check", "--engine", "iortcw", path}).Out.find(emptied), std::string::npos);
}

TEST_F(CliTest, CheckRunsA20000ByteScriptOnRtcwPro) {
    std::string script;
    // Each round adds 34 bytes, so 589 rounds give 20026, above the retail limit of 16383.
    while (script.size() < 20000) {
        script += "set name \"^1abcdefghij\"\r\nwait 20\r\n";
    }
    const std::string path = WriteFile("big.cfg", script);
    // The words sought are part of the retail message tested below. If that wording changes,
    // change them here too, or this line passes without testing anything.
    EXPECT_EQ(Run({"check", "--engine", "rtcwpro", path}).Out.find("does not run"),
              std::string::npos);
    EXPECT_NE(Run({"check", path}).Out.find("the retail game does not run a script over 16383"),
              std::string::npos);
}

// FNV-1a: a long report pinned in a few bytes.
uint64_t Digest(const std::string& bytes) {
    // The 64-bit FNV offset basis, with the FNV prime below. The product wraps modulo 2^64, which
    // unsigned arithmetic defines.
    uint64_t hash = 14695981039346656037ull;
    // As unsigned char, a byte above 127 enters the hash as 128 to 255. A signed char would be
    // sign-extended, and the digest would differ between platforms.
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// A few thousand lines mixing everything the check reports, so that any change in what it
// prints, for any engine, for an animation or the game script made of it, shows.
std::string MixedAnimation() {
    // The standard fixes the numbers mt19937 gives for a seed, but not what the library's
    // distributions make of them, so remainders are taken instead and the file is the same
    // everywhere. One call of random() more or less, or a changed list below, gives another file
    // and breaks the pinned digests.
    std::mt19937 random(23);
    const std::vector<std::string> pieces{"^4[QRX]",
                                          "^1Quil",
                                          "slon",
                                          " ",
                                          "    ",
                                          "^0",
                                          "^8x",
                                          "^p",
                                          "^",
                                          ";",
                                          "\"",
                                          "\\",
                                          "%",
                                          "%s",
                                          "\xE9",
                                          "\x96",
                                          "abcdefghijklmnopqrstuvwxyz",
                                          "^7",
                                          "^^",
                                          "",
                                          "//",
                                          "\t"};
    // Next to plain waits there are negative, fractional, empty and non-numeric ones, and one of
    // 300 digits, far past what an integer holds.
    const std::vector<std::string> times{
        "1", "3", "15", "20", "-2", "x", "0.5", "9", "", "80", std::string(300, '7')};
    std::string file = "#v050#\r\n";
    for (int line = 0; line < 3000; ++line) {
        std::string text;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) {
            text += pieces[random() % pieces.size()];
        }
        // About one text in fifty grows by 250 to 259 letters, around the 255 bytes at which some
        // engines empty a name.
        if (random() % 50 == 0) {
            text += std::string(250 + random() % 10, 'w');
        }
        // Runs of frames alike, as effects make them.
        for (int again = random() % 6 == 0 ? 3 : 1; again > 0; --again, ++line) {
            file += text + "\r\n" + times[random() % times.size()] + "\r\n[none]\r\n";
        }
    }
    return file;
}

TEST_F(CliTest, CheckOfALargeMixedScriptPrintsWhatItDidBefore) {
    const std::string animation = WriteFile("mixed.cmq", MixedAnimation());
    ASSERT_EQ(Run({"generate", animation, "-o", PathOf("mixed.cfg")}).ExitCode, 0);
    // When a report changes on purpose, renew the size and the digest together, for each engine
    // and file it touches.
    const struct {
        std::vector<std::string> Options;
        size_t Bytes[2]; // of the report on mixed.cmq and on mixed.cfg
        uint64_t Digests[2];
    } pinned[] = {
        {{}, {274203, 257665}, {4147362429567326985ull, 13874606146895560407ull}},
        {{"--engine", "iortcw"},
         {243231, 226567},
         {17383168255905377177ull, 7792912205043872094ull}},
        {{"--engine", "rtcwpro", "--maxfps", "125"},
         {252432, 235769},
         {18195530599505321455ull, 9237833521674032327ull}},
    };
    for (const auto& c : pinned) {
        for (size_t file = 0; file < 2; ++file) {
            std::vector<std::string> args{"check", PathOf(file == 0 ? "mixed.cmq" : "mixed.cfg")};
            args.insert(args.end(), c.Options.begin(), c.Options.end());
            const Outcome outcome = Run(args);
            EXPECT_EQ(outcome.ExitCode, 1) << args[1];
            EXPECT_EQ(outcome.Err, "");
            // The size tells how far a report has moved, which the digest cannot. In the message,
            // args.size() names the row: 2, 4 or 6 arguments.
            EXPECT_EQ(outcome.Out.size(), c.Bytes[file]) << args[1] << " " << args.size();
            EXPECT_EQ(Digest(outcome.Out), c.Digests[file]) << args[1] << " " << args.size();
        }
    }
}

TEST_F(CliTest, MaxFpsSetsTheFrameLengthAndRefusesWhatTheGameCannotHave) {
    const std::string path = WriteFile("in.cmq", "#v050#\r\n^1abc\r\n20\r\n[none]\r\n");
    // The frame length is 1000 divided by the option, cut to whole milliseconds, and the printed
    // rate follows from it: 85 gives 11 ms and so 90.9. At 125 a frame is 8 ms, and 20 steps take
    // 10 of them, 0.08 s.
    const struct {
        const char* MaxFps;
        const char* Summary;
    } taken[] = {
        {"1", "20 wait steps, 10.00 seconds at 1.0 frames per second (1000 ms frames)\n"},
        {"85", "20 wait steps, 0.11 seconds at 90.9 frames per second (11 ms frames)\n"},
        {"125", "20 wait steps, 0.08 seconds at 125.0 frames per second (8 ms frames)\n"},
        {"1000", "20 wait steps, 0.01 seconds at 1000.0 frames per second (1 ms frames)\n"},
    };
    for (const auto& c : taken) {
        const Outcome outcome = Run({"check", "--maxfps", c.MaxFps, path});
        EXPECT_EQ(outcome.ExitCode, 0) << c.MaxFps;
        EXPECT_TRUE(outcome.Out.ends_with(c.Summary)) << outcome.Out;
    }
    for (const char* refused : {"0", "1001", "x"}) {
        // A std::string and not a const char*, so that the == below compares the text and not the
        // pointers.
        for (const std::string command : {"check", "play", "export"}) {
            std::vector<std::string> args{command, "--maxfps", refused, path};
            if (command == "export") {
                args.insert(args.end(), {"-o", PathOf("out.gif")});
            }
            const Outcome outcome = Run(args);
            EXPECT_EQ(outcome.ExitCode, 2) << command << " " << refused;
            EXPECT_NE(outcome.Err.find("--maxfps takes a whole number from 1 to 1000: " +
                                       std::string(refused)),
                      std::string::npos)
                << outcome.Err;
        }
    }
    // Without it, each engine's own: iortcw's 76.
    EXPECT_TRUE(Run({"check", "--engine", "iortcw", path})
                    .Out.ends_with("76.9 frames per second (13 ms frames)\n"));
}

} // namespace
} // namespace cmq::cli::testing
