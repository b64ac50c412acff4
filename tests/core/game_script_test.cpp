/*
 * Checks the turning of animation lines into a game console script, and the reading of such a
 * script back into animation lines. Expected texts are mostly written out by hand, and what the
 * generator returns as one string then serves as the measure for the streaming generator and for
 * the size function. The import is checked in a similar way: its result must not change when its
 * input takes another reading path, and the animation file made directly must equal the one
 * formatted from the parsed script. Notices are gathered through callbacks in the order they
 * arrive, so the tests fix their order as well as their wording.
 */
#include "game_script.h"

#include "animation_file.h"
#include "file_io.h"
#include "game_console.h"
#include "palette.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace cmq {
namespace {

using Lines = std::vector<ScriptLine>;

// Each line carries its CR LF in front, so the text starts with a line break and ends without one.
// That is why expected scripts go on with "\r\n" straight after it. Each "\\\\" stands for two
// backslashes in the output.
const std::string Banner = "\r\n//--------------------------\\\\"
                           "\r\n//----- SCRIPT MADE WITH ---\\\\"
                           "\r\n//------ Chromamarquee -----\\\\"
                           "\r\n//---- by [QRX]Quillon -----\\\\"
                           "\r\n//--------------------------\\\\"
                           "\r\n//--- contact@example.org --\\\\"
                           "\r\n//--------------------------\\\\";

// Lines go in through AppendLine in the order given, so the line numbers in notices, which count
// from 1, follow the order of the list.
AnimationScript ScriptOf(const Lines& lines) {
    AnimationScript script;
    for (const auto& line : lines) {
        script.AppendLine(line);
    }
    return script;
}

// The result of one generator run: the whole script, and the notices in the order they were
// reported.
struct Generated {
    std::string text;
    std::vector<std::string> notices;
};

// The callback writes into g, which lives until the generator has returned; the notices are
// complete only then.
Generated Generate(const Lines& lines) {
    Generated g;
    g.text = GenerateGameScript(ScriptOf(lines),
                                [&g](const std::string& notice) { g.notices.push_back(notice); });
    return g;
}

// The 30 characters leave out the line break: two slashes, 26 characters between, two backslashes.
// The leading "//" is what makes the console skip the line.
TEST(GameScriptBanner, SevenLinesOfThirtyCharacters) {
    for (const auto& line : GameScriptBanner()) {
        EXPECT_EQ(line.size(), 30u) << line;
        EXPECT_TRUE(line.starts_with("//")) << line;
        EXPECT_TRUE(line.ends_with("\\\\")) << line;
    }
}

TEST(GenerateGameScript, EmptyScriptIsTheBannerAlone) {
    const auto g = Generate({});
    EXPECT_EQ(g.text, Banner);
    EXPECT_TRUE(g.notices.empty());
}

// The third field of a line leaves no trace: "[none]" and "fly" both give just a name and a wait.
TEST(GenerateGameScript, OneNameAndOneWaitLinePerLine) {
    const auto g = Generate({{"^1abc", "15", "[none]"}, {"x", "20", "fly"}});
    EXPECT_EQ(g.text, Banner + "\r\nset name \"^1abc\"\r\nwait 15\r\nset name \"x\"\r\nwait 20");
}

// An empty text becomes "^7 ", code and blank, while a text that starts with a blank only gets
// "^7" in front, since it brings the blank itself. A blank at the end needs no code.
TEST(NameLine, WhiteGoesBeforeEmptyAndBlankStartingTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "set name \"^7 \""},
        {" abc", "set name \"^7 abc\""},
        {"abc ", "set name \"abc \""},
        {"^1abc", "set name \"^1abc\""},
    };
    for (const auto& [text, line] : cases) {
        EXPECT_EQ(NameLine(text), line) << '"' << text << '"';
    }
}

// Quotes, CR, LF and NUL are dropped before the check for an empty or blank start. A lone quote
// therefore counts as an empty name and gives "^7 ", and a quote followed by " x" gives "^7 x".
// The NUL case passes its length of 6, because the string would otherwise end at the NUL.
TEST(NameLine, NoNameCanEndTheQuotesTheCommandOrTheFile) {
    const std::pair<std::string, std::string> cases[] = {
        {"x\";unbindall;\"", "set name \"x;unbindall;\""},
        {"a\r\nquit", "set name \"aquit\""},
        {"a\nquit", "set name \"aquit\""},
        {std::string("a\0quit", 6), "set name \"aquit\""},
        {"\"", "set name \"^7 \""},
        {"\" x", "set name \"^7 x\""},
    };
    for (const auto& [text, line] : cases) {
        EXPECT_EQ(NameLine(text), line);
    }
}

// The generator looks for these many bytes at a time: one at any place of a longer name.
TEST(GenerateGameScript, AnUnsafeByteAnywhereInALongNameIsLeftOut) {
    // The lengths lie on, just below and just above 8, 16 and 32, with 47 as a longer one that is
    // no multiple of them. The unsafe byte visits every place, so both whole blocks and the bytes
    // left over after them are covered. The name must come out exactly one byte shorter.
    for (const size_t length : {7, 8, 9, 15, 16, 17, 31, 32, 33, 47}) {
        for (size_t at = 0; at < length; ++at) {
            for (const char unsafe : {'"', '\r', '\n', '\0'}) {
                std::string text(length, 'a');
                text[at] = unsafe;
                const std::string kept = std::string(length - 1, 'a');
                EXPECT_EQ(Generate({{text, "20", "[none]"}}).text,
                          Banner + "\r\nset name \"" + kept + "\"\r\nwait 20")
                    << length << " " << at << " " << int(unsafe);
            }
        }
    }
}

// The limits work on the value rounded down: 99.5 and 99.9 round to 99 and are copied as written,
// while 0.5 rounds to 0 and becomes 5. Only values that round to 0 or less are raised, so 1 stays
// 1 although it is below 5. Accepted text keeps its blanks, as " 15 " shows, and clamping gives no
// notice.
TEST(WaitValue, ClampsAndCopiesNumbers) {
    const std::pair<const char*, const char*> cases[] = {
        {"20", "20"},     {"100", "99"}, {"250", "99"},    {"32767", "99"},
        {"0", "5"},       {"-3", "5"},   {"0.5", "5"},     {"99.5", "99.5"},
        {" 15 ", " 15 "}, {"1", "1"},    {"99.9", "99.9"}, {"-0.5", "5"},
    };
    for (const auto& [time, wait] : cases) {
        bool notified = false;
        EXPECT_EQ(WaitValue(time, [&](const std::string&) { notified = true; }), wait) << time;
        EXPECT_FALSE(notified) << time;
    }
}

// The notice puts the time between underscores, so an empty one reads "__". 40000 counts as no
// number and gives 15, whereas 32767 in the test of WaitValue is still a number and is clamped to
// 99.
TEST(GenerateGameScript, TimesThatAreNotNumbersAreNoticedInOrderAndWait15) {
    const auto g = Generate({{"a", "", ""}, {"b", "abc", "[none]"}, {"c", "40000", "[none]"}});
    EXPECT_EQ(g.notices,
              (std::vector<std::string>{"no number __", "no number _abc_", "no number _40000_"}));
    EXPECT_EQ(g.text, Banner + "\r\nset name \"a\"\r\nwait 15\r\nset name \"b\"\r\nwait 15"
                               "\r\nset name \"c\"\r\nwait 15");
}

// Splits a generated script into lines without their breaks. The text must be empty or start with
// CR LF, because each step skips two bytes at the current place without looking at them. For
// "\r\na\r\nb" the place goes from 0 to 3 to 6 and the lines are "a" and "b".
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        // With no further break, find returns npos, which is larger than the size, so the minimum
        // makes the last line run to the end of the text.
        const size_t end = std::min(text.find("\r\n", at + 2), text.size());
        lines.emplace_back(text.substr(at + 2, end - at - 2));
        at = end;
    }
    return lines;
}

TEST(GenerateGameScript, ALongNameRunsNoCommandOfItsOwn) {
    // The length is chosen for the console's line limit. The 10 bytes of 'set name "' and the 1013
    // bytes before the first ';' make 1023, a full command line. Uncut, the console would lose the
    // ';' as the one extra byte and run "bind w quit" as a command of its own, although it stands
    // inside the quotes.
    const std::string text = "^2" + std::string(1011, 'a') + ";bind w quit;unbindall";
    const auto file = ParseAnimationFile("#v050#\r\n" + text + "\r\n15\r\n[none]\r\n");
    ASSERT_TRUE(file.ok());
    std::vector<std::string> notices;
    const std::string script = GenerateGameScript(
        file.value(), [&notices](const std::string& notice) { notices.push_back(notice); });
    // The script is split as the console splits it, so this looks at what would run and not just
    // at how the text looks.
    EXPECT_EQ(testing::OtherThanNameAndWait(script), std::vector<std::string>{});
    EXPECT_EQ(notices, std::vector<std::string>{
                           "line 1: the name is cut to 254 bytes: the game empties a longer one"});
    // The banner fills places 0 to 6, so the first name is at 7.
    EXPECT_EQ(LinesOf(script).at(7), "set name \"" + text.substr(0, 254) + "\"");
}

TEST(NameLine, ANameIsCutTo254BytesButNeverInsideACode) {
    // Cvar_Set_f of the retail game empties a name of 255 bytes or more.
    const std::string a254(254, 'a');
    const std::string a253(253, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::string kept; // between the quotes
    };
    // The limit of 254 applies to what ends up between the quotes, after unsafe bytes are dropped
    // and with the white code counted. A name that starts with a blank thus keeps 252 bytes of its
    // own: the blank and 251 letters. If the cut falls behind a caret, the caret goes too: 253
    // letters and "^1b" keep only the letters. A run of carets at the cut is dropped whole, and if
    // that leaves nothing the name becomes "^7 ".
    const Case cases[] = {
        {"fits exactly", a254, a254},
        {"one byte too long", a254 + "b", a254},
        {"far too long for the command line", std::string(1100, 'a'), a254},
        {"left-out quotes do not count", "\"" + a254 + "\"", a254},
        {"white code in front leaves room for 252", " " + a254, "^7 " + a253.substr(2)},
        {"a caret keeps the byte after it", a253 + "^1b", a253},
        {"a run of carets is not split", "a" + std::string(1100, '^'), "a"},
        {"only carets", std::string(1100, '^'), "^7 "},
    };
    for (const auto& c : cases) {
        const std::string line = NameLine(c.text);
        EXPECT_EQ(line, "set name \"" + c.kept + "\"") << c.what;
        // This bound does not depend on the expected text above: 11 bytes of command and quotes
        // plus 254 make at most 265, far below the 1023 of the command line.
        EXPECT_LE(line.size(), std::string("set name \"\"").size() + 254) << c.what;
    }
}

// The third name has 254 bytes and would fit as it is, but its leading blank calls for "^7", so it
// is cut and the notice names 252. The second line has both problems and shows the order within a
// line.
TEST(GenerateGameScript, CutNoticesComeBeforeTheTimeNoticesOfTheirLine) {
    const auto g = Generate(
        {{"a", "5", ""}, {std::string(255, 'b'), "x", ""}, {" " + std::string(253, 'c'), "7", ""}});
    EXPECT_EQ(g.notices, (std::vector<std::string>{
                             "line 2: the name is cut to 254 bytes: the game empties a longer one",
                             "no number _x_",
                             "line 3: the name is cut to 252 bytes: the game empties a longer "
                             "one"}));
}

TEST(GenerateGameScript, AWaitTooLongForTheCommandLineIsWrittenAsItsWholeValue) {
    // "wait " takes 5 bytes, so 1016 blanks and "15" make 1023, the longest command that fits. One
    // more blank makes 1024, and the value is then written anew as a plain whole number.
    const std::string fits = std::string(1016, ' ') + "15";
    const auto g = Generate({{"a", fits, ""},
                             {"b", std::string(1017, ' ') + "15", ""},
                             {"c", "15." + std::string(1100, '9'), ""},
                             {"d", "+0" + std::string(1100, '0') + "7", ""}});
    // After the seven banner lines each script line adds a name and a wait, so the waits stand at
    // 8, 10, 12 and 14. The long row of nines is not rounded up: "15.999..." gives 15. The sign
    // and zeros of the last one fall away and leave 7.
    EXPECT_EQ(LinesOf(g.text).at(8), "wait " + fits);
    EXPECT_EQ(LinesOf(g.text).at(10), "wait 15");
    EXPECT_EQ(LinesOf(g.text).at(12), "wait 15");
    EXPECT_EQ(LinesOf(g.text).at(14), "wait 7");
    EXPECT_EQ(g.notices, (std::vector<std::string>{
                             "line 2: the wait is written as 15 to fit the game's command line",
                             "line 3: the wait is written as 15 to fit the game's command line",
                             "line 4: the wait is written as 7 to fit the game's command line"}));
}

// The result of one streaming run. The pieces are kept apart, so a test can tell how many there
// were and whether any came at all.
struct Streamed {
    Status status;
    std::vector<std::string> pieces;
    std::vector<std::string> notices;
};

Streamed GenerateFromFile(std::string_view file) {
    Streamed s;
    s.status = GenerateGameScriptFromFile(
        file, [&s](const std::string& notice) { s.notices.push_back(notice); },
        [&s](std::string_view piece) {
            // Each piece is copied during the call, so nothing here depends on the view staying
            // valid afterwards.
            s.pieces.emplace_back(piece);
            // True asks for the next piece; false would end the output.
            return true;
        });
    return s;
}

// Builds an animation file from the header and the same record count times. The record must bring
// its own line ends, since nothing is put between two records.
std::string Records(int count, const std::string& record) {
    std::string file = "#v050#\r\n";
    for (int i = 0; i < count; ++i) {
        file += record;
    }
    return file;
}

// The one pass over the bytes gives what the script's generator gives on the file's script.
TEST(GenerateGameScriptFromFile, SameTextAndNoticesAsTheGeneratorOnTheParsedFile) {
    const std::string longName = "^2" + std::string(1011, 'a') + ";bind w quit";
    const std::string longWait = std::string(1017, ' ') + "15";
    // The files differ in what a reader has to decide: no content, a header alone, mixed line
    // ends, a last record that is not finished, a header with a blank behind it or in upper case,
    // and no header at all. Long names and waits are among them, so notices are compared too.
    const std::vector<std::string> files = {
        "",
        "#v050#",
        "#v050#\r\n",
        "#v050#\r\n^1abc\r\n20\r\nfly\r\n \r\nx\xE9\r\n[none]\r\n\r\n\r\n\r\n",
        "#v050#\r\n^1abc\r\n0.5\r\n[none]\r\nincomplete\r\n15\r\n",
        "#v050#\r\n" + longName + "\r\n" + longWait + "\r\n[none]\r\nq\"uote\r\n99.5\r\n\r\n",
        "#v050#\nlf\n-3\n[none]\nends\r250\r[none]",
        "#v050# \r\nold\r\n20\r\n[none]\r\n",
        "#V050#\r\n^1a\r\n^2b",
        "no header\r\n\r\n\r\n" + longName,
        Records(3000, "^4[QRX]^1Quil lon\r\n7\r\n[none]\r\n"),
    };
    for (const std::string& file : files) {
        // A failure shows only the first 40 bytes, with bytes that do not print escaped, because
        // one of the files holds 3000 records.
        const std::string name = ::testing::PrintToString(file.substr(0, 40));
        auto script = ParseAnimationFile(file);
        ASSERT_TRUE(script.ok()) << name;
        std::vector<std::string> notices;
        // The streamed script ends with a line break that the returned string lacks, so one is
        // added here before the two are compared.
        const std::string expected =
            GenerateGameScript(script.value(),
                               [&](const std::string& n) { notices.push_back(n); }) +
            "\r\n";
        const Streamed streamed = GenerateFromFile(file);
        ASSERT_TRUE(streamed.status.ok()) << name;
        std::string joined;
        for (const auto& piece : streamed.pieces) {
            joined += piece;
        }
        EXPECT_EQ(joined, expected) << name;
        EXPECT_EQ(streamed.notices, notices) << name;
    }
}

TEST(GenerateGameScriptFromFile, HandsALongScriptOnInPiecesAndStopsWhenRefused) {
    const std::string file = Records(30000, "^4[QRX]^1Quillon\r\n20\r\n[none]\r\n");
    const Streamed streamed = GenerateFromFile(file);
    // More than one piece shows that the long script is not gathered whole before it is handed on.
    EXPECT_GT(streamed.pieces.size(), 1u);
    int calls = 0;
    const Status status =
        GenerateGameScriptFromFile(file, NotifyFunction{}, [&calls](std::string_view) {
            ++calls;
            return false;
        });
    // Being refused is not an error: the status stays ok, and the function is not called again
    // after its first false.
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(calls, 1);
}

// The limit is checked before any output, so a caller that writes the pieces to a file has written
// nothing when the error comes back.
TEST(GenerateGameScriptFromFile, FailsBeforeWritingAnythingWhereTheReaderFails) {
    const std::string full = Records(AnimationScript::MaxLines, "a\r\n15\r\n[none]\r\n");
    std::string oneLine = "old\r\n";
    // This file has no header. Its first line does not count towards the limit, so "old" and
    // MaxLines further lines would fit; the loop runs once more than that.
    for (int i = 0; i <= AnimationScript::MaxLines; ++i) {
        oneLine += "a\r\n";
    }
    // One record too many must fail with either kind of line end, and also when the last line has
    // no end.
    for (const std::string& over :
         {full + "b\r\n15\r\n[none]\r\n", full + "b\n15\n[none]", oneLine}) {
        const Streamed streamed = GenerateFromFile(over);
        ASSERT_FALSE(streamed.status.ok());
        EXPECT_EQ(streamed.status.error().Description, "The file holds more than 32767 lines.");
        EXPECT_TRUE(streamed.pieces.empty());
        EXPECT_TRUE(streamed.notices.empty());
    }
    // The limit counts finished records, so a further name and time without their third line still
    // fit. Taking off the last 3 bytes, "a\r\n", brings the file without a header down to exactly
    // the limit.
    for (const std::string& fits :
         {full, full + "b\r\n15\r\n", oneLine.substr(0, oneLine.size() - 3)}) {
        EXPECT_TRUE(GenerateFromFile(fits).status.ok());
    }
}

TEST(GameScriptSize, IsTheLengthOfTheGeneratedText) {
    // The lines change length in different ways: a white code added, bytes dropped, a name or wait
    // cut, and a time replaced by 15, 5 or 99. A size worked out from the raw fields alone would
    // be wrong.
    const auto script = ScriptOf({{"", "x", ""},
                                  {" lead", "15", ""},
                                  {"q\"u\r\no", "0", ""},
                                  {std::string(1100, '^'), std::string(1017, ' ') + "15", ""},
                                  {"^1" + std::string(1100, 'a'), "250", ""}});
    EXPECT_EQ(GameScriptSize(script), GenerateGameScript(script, {}).size());
    EXPECT_EQ(GameScriptSize(AnimationScript{}), Banner.size());
}

// The generator's rules for a name the set command keeps whole, written out plainly.
std::string ExpectedLines(const ScriptLine& line) {
    // Nothing is cut here, so this holds only for names of at most 252 bytes, which still fit into
    // 254 with "^7" in front, and for times short enough for the command line.
    std::string name;
    for (char c : line.Text) {
        if (c != '"' && c != '\r' && c != '\n' && c != '\0') {
            name += c;
        }
    }
    if (name.empty() || name.front() == ' ') {
        name = "^7" + (name.empty() ? std::string(" ") : name);
    }
    const auto value = FloorOfNumericText(line.Time);
    // The order matters: the value may be read only once it is known to be there. "0.4" rounds
    // down to 0 and gives 5, while "1.5" rounds to 1 and is copied as "1.5".
    const std::string wait = !value ? "15" : *value <= 0 ? "5" : *value >= 100 ? "99" : line.Time;
    return "\r\nset name \"" + name + "\"\r\nwait " + wait;
}

TEST(GenerateGameScript, FollowsTheRulesOnRandomLines) {
    // The fixed seed gives the same lines on every run, so a round that fails can be run again.
    std::mt19937 random(11);
    // The literal has 14 bytes, and the count of 15 takes in its closing NUL; one more NUL is
    // added, which makes 16. Most are bytes the name rules drop or act on, such as the quote, CR,
    // LF, blank and caret.
    const std::string bytes = std::string("ab ^1\"\r\n\t\x0d\x0e!#\xe9", 15) + '\0';
    const std::vector<std::string> times{"",   "0",   "00",  "5",   "07",  "99", "100", "1.5",
                                         "-3", " 12", "abc", "0.4", "12x", "8 ", "+9",  "1e2"};
    for (int round = 0; round < 50; ++round) {
        AnimationScript script;
        std::string expected = Banner;
        // A count of 0 is possible and must give the banner alone.
        const int count = static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            // Now and then a long name, so that the text outgrows its first buffer.
            const size_t length = random() % 16 == 0 ? random() % 252 : random() % 40;
            ScriptLine line{"", times[random() % times.size()], DefaultAction};
            for (size_t k = 0; k < length; ++k) {
                line.Text += random() % 3 == 0 ? bytes[random() % bytes.size()] : 'q';
            }
            expected += ExpectedLines(line);
            script.AppendLine(line);
        }
        ASSERT_EQ(GenerateGameScript(script, {}), expected) << "round " << round;
        ASSERT_EQ(GameScriptSize(script), expected.size()) << "round " << round;
    }
}

TEST(FindLongCommand, SplitsCommandsAsTheConsoleDoes) {
    const std::string long1024(1024, 'x');
    // "say " and 1019 letters make 1023 bytes, the longest command that is not reported.
    const std::string fits = "say " + std::string(1019, 'x');
    struct Case {
        const char* what;
        std::string script;
        std::optional<LongCommand> found;
    };
    // A result holds the line, counted from 1, and the full length of the command. The quoted case
    // adds up to 10 + 600 + 1 + 600 + 1 = 1212, because its ';' does not split. The open quote
    // after "say" ends with its own line, so the ';' on the next line splits again.
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"1023 bytes fit", "\r\n" + fits + "\r\n", std::nullopt},
        {"1024 bytes on line 3", "\r\na\r\n" + long1024, LongCommand{3, 1024}},
        {"short commands on a long line", fits + ";" + fits + ";" + fits, std::nullopt},
        {"a ';' inside quotes does not split",
         "set name \"" + std::string(600, 'a') + ";" + std::string(600, 'b') + "\"",
         LongCommand{1, 1212}},
        {"quotes are counted per command", "say \"x\r\n" + fits + ";" + fits, std::nullopt},
        {"a lone LF ends a line", "a\n" + long1024, LongCommand{2, 1024}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindLongCommand(c.script), c.found) << c.what;
    }
}

struct ImportCase {
    const char* name;
    std::string content;
    Lines expected;
};

TEST(ParseGameScript, TakesTheSetNameCommands) {
    // The import reads more loosely than the console: a ';' splits even inside quotes, so "a;b"
    // gives the name "a" and the rest is skipped. Just one blank after "set name" belongs to the
    // command; further blanks become part of the name, and quotes are removed wherever they stand.
    // "set name" is taken in any case, but "wait" only in lower case. A name with no usable wait
    // keeps an empty time.
    const ImportCase cases[] = {
        {"commands split at semicolons",
         "set name \"^1abc\";wait 20;set name \"^2def\"",
         {{"^1abc", "20", ""}, {"^2def", "", ""}}},
        {"upper case command word", "SET NAME \"x\"", {{"x", "", ""}}},
        {"other commands skipped", "say hi;bind x \"set name y\";Wait 10", {}},
        {"one character name", "set name x", {{"x", "", ""}}},
        {"nothing after the command word", "set name ", {}},
        {"two blanks keep one", "set name  \"a\"  ", {{" a  ", "", ""}}},
        {"every quote removed", "set name \"a\"b\"\"", {{"ab", "", ""}}},
        {"semicolon inside quotes splits", "set name \"a;b\"", {{"a", "", ""}}},
        {"comment lines", "// set name \"a\"\r\n   //x\r\n", {}},
        {"later // is text", "set name \"a\" // b", {{"a // b", "", ""}}},
        {"empty file", "", {}},
        {"LF alone ends lines", "//banner\nset name \"a\"\nwait 5", {{"a", "5", ""}}},
        {"leading blanks and empty pieces", "  ;  ; set name \"a\" ;", {{"a ", "", ""}}},
        {"wait before any name does nothing", "wait 5;set name a", {{"a", "", ""}}},
        {"only the first wait counts", "set name a;wait 5;wait 7", {{"a", "5", ""}}},
        {"wait value must be a number", "set name a;wait x", {{"a", "", ""}}},
        {"wait value loses blanks and quotes", "set name a;wait  \"12\" ", {{"a", "12", ""}}},
        {"wait word is case sensitive", "set name a;WAIT 5", {{"a", "", ""}}},
        {"each wait goes to the name before it",
         "set name a\r\nwait 5\r\nset name \"b\"\r\nset name c;wait 7",
         {{"a", "5", ""}, {"b", "", ""}, {"c", "7", ""}}},
        {"quotes inside a wait value", "set name a;wait \"1\"2\"", {{"a", "12", ""}}},
    };
    for (const auto& c : cases) {
        auto script = ParseGameScript(c.content);
        ASSERT_TRUE(script.ok()) << c.name;
        EXPECT_EQ(script.value().Lines(), c.expected) << c.name;
        // Made as it is read, the file is the one the script gives.
        const auto file = ImportedAnimationFile(c.content);
        ASSERT_TRUE(file.ok()) << c.name;
        EXPECT_EQ(file.value(), FormatAnimationFile(script.value())) << c.name;
    }
}

// Each line of text with a blank in front, which HandleLine drops first.
std::string BlankBeforeEachLine(std::string_view text) {
    std::string out;
    LineReader reader(text);
    for (std::string_view line; reader.Next(line);) {
        // Whatever line end the input had, each line now ends in LF, so the comparison also covers
        // the different line ends.
        out.append(" ").append(line).append("\n");
    }
    return out;
}

// Lines as generate writes them are read the short way; the same lines behind a blank are read
// the general way, and every line like them or nearly so gives the same names and Times.
TEST(ParseGameScript, ReadsGeneratedLinesAsAnyOtherLine) {
    // Besides the generated form there are near misses: another case, a missing or doubled quote,
    // something behind the closing quote, more digits, a tab for the blank.
    const std::string lines[] = {
        "set name \"^1abc\"",
        "set name \"\"",
        "set name \"a\"b\"",
        "set name \"a;b\"",
        "set name \"a\" ",
        "set name \"a",
        "set name \"",
        "set name \"\"\"",
        "set name \"a\";",
        "set name \"a\"\"",
        "Set name \"a\"",
        "set name \"a\"//",
        "wait 1",
        "wait 20",
        "wait 9999",
        "wait 12345",
        "wait 0",
        "wait 00",
        "wait 12 ",
        "wait 1;wait 2",
        "wait ",
        "wait x",
        "wait 12\"",
        "wait 1x",
        "wait  5",
        "wait\t5",
        "//set name \"c\"",
        "",
    };
    const std::string ends[] = {"\r\n", "\n", "\r", "\n\r"};
    int cases = 0;
    for (const std::string& first : lines) {
        for (const std::string& second : lines) {
            // The line break moves on with each pair and stays the same within it, so the two
            // contents differ only in whether the last line is ended.
            const std::string& end = ends[cases++ % 4];
            for (const std::string& last : {std::string(), end}) {
                // The name "p" comes first because a wait with no name before it is ignored;
                // without it, a wait in first would leave nothing to compare.
                const std::string content = "set name \"p\"" + end + first + end + second + last;
                const auto shortWay = ParseGameScript(content);
                const auto generalWay = ParseGameScript(BlankBeforeEachLine(content));
                ASSERT_TRUE(shortWay.ok() && generalWay.ok());
                ASSERT_EQ(shortWay.value().Lines(), generalWay.value().Lines())
                    << ::testing::PrintToString(content);
                ASSERT_EQ(ImportedAnimationFile(content).value(),
                          FormatAnimationFile(shortWay.value()));
            }
        }
    }
}

TEST(ParseGameScript, GeneratedScriptImportsBackAndGeneratesTheSame) {
    const Lines lines{
        {"^1abc", "20", "[none]"}, {"", "", ""}, {" x", "7", "[none]"}, {"y", "abc", ""}};
    const auto first = Generate(lines);
    auto imported = ParseGameScript(first.text);
    ASSERT_TRUE(imported.ok());
    // The import returns what was written, not what went in: the white code is now part of the
    // name, "abc" has become 15, and the third field is lost.
    EXPECT_EQ(imported.value().Lines(),
              (Lines{{"^1abc", "20", ""}, {"^7 ", "15", ""}, {"^7 x", "7", ""}, {"y", "15", ""}}));
    // The second run changes nothing more: "^7 " starts with a caret and so gets no second code,
    // and all times are numbers now, which is why no notice is left.
    const auto second = Generate(imported.value().Lines());
    EXPECT_EQ(second.text, first.text);
    EXPECT_TRUE(second.notices.empty());
}

TEST(ParseGameScript, RefusesMoreNamesThanAScriptHolds) {
    std::string content;
    for (int i = 0; i < AnimationScript::MaxLines; ++i) {
        // All names stand on a single line, so the limit has to count names and not lines.
        content += "set name a;";
    }
    ASSERT_TRUE(ParseGameScript(content).ok());
    ASSERT_TRUE(ImportedAnimationFile(content).ok());
    content += "set name a;";
    auto script = ParseGameScript(content);
    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error().Description, "The file holds more than 32767 names.");
    auto file = ImportedAnimationFile(content);
    ASSERT_FALSE(file.ok());
    EXPECT_EQ(file.error().Description, "The file holds more than 32767 names.");
}

TEST(ReadGameScript, ReadsAFileOrReportsWhyNot) {
    testing::TempDir dir;
    auto read = ReadGameScript(dir.Write("a.cfg", "\r\n//x\r\nset name \"a\"\r\nwait 15\r\n"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().Lines(), (Lines{{"a", "15", ""}}));
    EXPECT_FALSE(ReadGameScript(dir.File("missing.cfg")).ok());
}

// Only the first line with more than white space decides, and only within the first 4 KiB.
TEST(StartsLikeGameScript, TakesACommentOrSetNameOnTheFirstLineThatIsNotBlank) {
    const struct {
        std::string Text;
        bool GameScript;
    } cases[] = {
        {"// banner\r\n", true},
        {"\r\n \t\r\n  SET NAME \"x\"\r\n", true},
        {"set namex", true},
        {"#v050#\r\n// later\r\n", false},
        {"^1abc\r\n15\r\n", false},
        {"set nam", false},
        {"/ / x", false},
        {"", false},
        {std::string(GameScriptSniffLimit, '\n') + "// too far", false},
        {std::string(GameScriptSniffLimit - 2, '\n') + "// cut", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsLikeGameScript(c.Text), c.GameScript) << c.Text.substr(0, 40);
    }
}

} // namespace
} // namespace cmq
