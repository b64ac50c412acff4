/*
 * Checks what the checker predicts a game server will do with player names, waits and whole
 * scripts, against values worked out by hand. A name goes in either as a script's Text, which the
 * generator first rewrites, or as the name already sent; a script goes in as lines, as an
 * animation file's bytes or as generated text, and the ways must agree. Findings carry a position,
 * 0 for the whole script, and come in a fixed order, so the tests compare sequences and not sets.
 * Time is reckoned in wait steps, two to a frame of whole milliseconds.
 */
#include "game_check.h"

#include "animation_file.h"
#include "game_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace cmq {
namespace {

using Kinds = std::vector<GameFindingKind>;
using K = GameFindingKind;

// Drops positions and messages but keeps the order and the repeats, so a test comparing kinds also
// checks in which order findings are told.
Kinds KindsOf(const std::vector<GameFinding>& findings) {
    Kinds kinds;
    for (const auto& finding : findings) {
        kinds.push_back(finding.Kind);
    }
    return kinds;
}

AnimationScript ScriptOf(const std::vector<ScriptLine>& lines) {
    AnimationScript script;
    for (const auto& line : lines) {
        script.AppendLine(line);
    }
    return script;
}

// ByteCount is the size of the name as the generator sends it, before the server cleans or cuts
// it: " abc" counts 6 because ^7 goes in front, a"b counts 2 because the quote is left out, and a
// text of 255 bytes counts 254.
struct NameCase {
    std::string Label;
    std::string Text;
    std::string ServerName;
    int ByteCount;
    Kinds Findings;

    // GoogleTest finds this friend by the type of its argument and prints the label in place of
    // the raw bytes of the case.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Label; }
};

class CheckNameTest : public ::testing::TestWithParam<NameCase> {};

// Runs the Text through the generator's rules and then the server's. The three fields are checked
// apart since one does not follow from another: ^8 and 35 letters give 37 bytes, a server name of
// 35 and no Cut, as the black code goes before the limit is applied.
TEST_P(CheckNameTest, KeepsWhatTheServerKeepsAndSaysWhy) {
    const NameVerdict verdict = CheckName(GetParam().Text);
    EXPECT_EQ(verdict.ServerName, GetParam().ServerName);
    EXPECT_EQ(verdict.ByteCount, GetParam().ByteCount);
    EXPECT_EQ(KindsOf(verdict.Findings), GetParam().Findings);
}

// The server keeps 35 bytes: A35 just fits, and A34 leaves one byte, too few for a color code of
// two.
const std::string A34(34, 'a');
const std::string A35(35, 'a');

// The label becomes part of the test's name, so it must be unique and hold letters and digits.
// With 34 letters and ^1b the code would need bytes 35 and 36, so it goes whole, and the b behind
// it goes too although it alone would have fitted. In "a  ^1  b" the code does not end the run of
// blanks, so the fourth blank is the one dropped.
INSTANTIATE_TEST_SUITE_P(
    Rules, CheckNameTest,
    ::testing::Values(
        NameCase{"Plain", "^1Quillon", "^1Quillon", 9, {}},
        NameCase{"NineIsAColorToo", "^9abc", "^9abc", 5, {}},
        NameCase{"Exactly35Bytes", A35, A35, 35, {}},
        NameCase{"Bytes36", A35 + "b", A35, 36, {K::Cut}},
        NameCase{"CodesCountAndAreNeverSplit", A34 + "^1b", A34, 37, {K::Cut}},
        NameCase{"LimitAppliesAfterCleaning", "^8" + A35, A35, 37, {K::BlackCode}},
        NameCase{"Black8", "^8abc", "abc", 5, {K::BlackCode}},
        NameCase{"BlackLetters", "^xa^Hb^pc^1d", "abc^1d", 12, {K::BlackCode}},
        NameCase{"BlackAloneIsUnnamed", "^0", "UnnamedPlayer", 2, {K::BlackCode, K::Unnamed}},
        NameCase{"LeadingBlankKeptBehindTheGeneratorsWhite", " abc", "^7 abc", 6, {}},
        NameCase{
            "LeadingBlanksAfterABlackCode", "^8  abc", "abc", 7, {K::LeadingBlanks, K::BlackCode}},
        NameCase{"ThreeBlanksStay", "a   b", "a   b", 5, {}},
        NameCase{"FourBlanksBecomeThree", "a    b", "a   b", 6, {K::BlankRun}},
        NameCase{"CodesDoNotBreakARun", "a  ^1  b", "a  ^1 b", 8, {K::BlankRun}},
        NameCase{"BlanksOnlyShowAsBlanks", "   ", "^7   ", 5, {K::BlanksOnly}},
        NameCase{"EmptyTextSendsWhiteAndABlank", "", "^7 ", 3, {K::BlanksOnly}},
        NameCase{"Semicolon", "a;b", "UnnamedPlayer", 3, {K::Refused}},
        NameCase{"Backslash", "a\\b", "UnnamedPlayer", 3, {K::Refused}},
        NameCase{"QuoteIsLeftOutByTheScript", "a\"b", "ab", 2, {K::LeftOut}},
        NameCase{"HighByteDeleted", "Ren\xE9", "Ren", 4, {K::Deleted}},
        NameCase{"HighBytesOnly", "\xE9\xE9", "UnnamedPlayer", 2, {K::Deleted, K::Unnamed}},
        NameCase{"PercentShowsAsADot", "100%", "100.", 4, {K::Percent}},
        NameCase{"PercentBeyondTheLimitIsCutAway", A35 + "%", A35, 36, {K::Cut}},
        // The generator cuts a longer Text to 254 bytes, which the set command keeps.
        NameCase{"Bytes254", std::string(254, 'a'), A35, 254, {K::Cut}},
        NameCase{"Bytes255AreCutTo254", std::string(255, 'a'), A35, 254, {K::Cut}}),
    [](const auto& info) { return info.param.Label; });

// KeptBytes is what cleaning leaves before the cut to 35 bytes, so 36 letters give 36 while
// ServerName holds 35. When the server shows UnnamedPlayer, it still counts the player's own
// bytes: 2 for ^0 in RtcwPro, 0 for a name the game emptied.
struct EngineCase {
    std::string Label;
    Engine Checked;
    std::string Sent;
    std::string ServerName;
    int KeptBytes;
    Kinds Findings;

    friend void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.Label; }
};

class EngineNameTest : public ::testing::TestWithParam<EngineCase> {};

// CheckSentName takes the bytes as the game gets them, so no ^7 is put before a leading blank or
// an empty name here, as it is in the cases of CheckName.
TEST_P(EngineNameTest, EachEngineCleansTheNameItsOwnWay) {
    const NameVerdict verdict = CheckSentName(GetParam().Sent, GetParam().Checked);
    EXPECT_EQ(verdict.ServerName, GetParam().ServerName);
    EXPECT_EQ(verdict.KeptBytes, GetParam().KeptBytes);
    EXPECT_EQ(KindsOf(verdict.Findings), GetParam().Findings);
}

constexpr Engine R = Engine::Retail;
constexpr Engine Io = Engine::IoRtcw;
constexpr Engine Pro = Engine::RtcwPro;
const std::string A33(33, 'a');

// Several cases give the same bytes to two engines to pin the difference. With 34 letters and ^1b,
// retail has one byte left, drops the code and stops at 34, while iortcw fills byte 35 with the
// caret alone. With 33 letters the code ends exactly at byte 35 and stays whole. The 300
// semicolons show the order of the checks: the name is emptied first, so Refused is not told.
INSTANTIATE_TEST_SUITE_P(
    Engines, EngineNameTest,
    ::testing::Values(
        // Any byte after a caret is a code in retail; these three are black there.
        EngineCase{"RetailCaretBlank", R, "^ a", "a", 1, {K::BlackCode}},
        EngineCase{"IoCaretBlankIsVisible", Io, "^ a", "^ a", 3, {}},
        EngineCase{"RetailCaretParen", R, "^(a", "a", 1, {K::BlackCode}},
        EngineCase{"IoCaretParen", Io, "^(a", "^(a", 3, {}},
        EngineCase{"RetailCaretAt", R, "^@a", "a", 1, {K::BlackCode}},
        EngineCase{"ProKeepsEveryBlack", Pro, "^@a^0b", "^@a^0b", 6, {}},
        EngineCase{"RetailTrailingCaretDropped", R, "abc^", "abc", 3, {K::TrailingCaret}},
        EngineCase{"IoTrailingCaretVisible", Io, "abc^", "abc^", 4, {}},
        EngineCase{
            "RetailLoneCaretIsUnnamed", R, "^", "UnnamedPlayer", 0, {K::TrailingCaret, K::Unnamed}},
        EngineCase{"IoLoneCaretIsAName", Io, "^", "^", 1, {}},
        // The generator's line for an empty Text.
        EngineCase{"RetailWhiteBlankIsABlankName", R, "^7 ", "^7 ", 3, {K::BlanksOnly}},
        EngineCase{"IoWhiteBlankIsUnnamed", Io, "^7 ", "UnnamedPlayer", 3, {K::Unnamed}},
        EngineCase{"ProBlackAloneIsUnnamed", Pro, "^0", "UnnamedPlayer", 2, {K::Unnamed}},
        EngineCase{"RetailBlanksAfterABlackCodeAreLeading",
                   R,
                   "^8  abc",
                   "abc",
                   3,
                   {K::LeadingBlanks, K::BlackCode}},
        EngineCase{"IoBlanksAfterABlackCodeStay", Io, "^8  abc", "  abc", 5, {K::BlackCode}},
        EngineCase{"IoDropsBlanksAtTheVeryStart", Io, "  abc", "abc", 3, {K::LeadingBlanks}},
        EngineCase{"RetailCodesDoNotBreakARun", R, "a  ^1  b", "a  ^1 b", 7, {K::BlankRun}},
        EngineCase{"IoCaretResetsTheRun", Io, "a  ^1  b", "a  ^1  b", 8, {}},
        EngineCase{"IoFourBlanksBecomeThree", Io, "a    b", "a   b", 5, {K::BlankRun}},
        EngineCase{"RetailExactly35", R, A35, A35, 35, {}},
        EngineCase{"IoExactly35", Io, A35, A35, 35, {}},
        EngineCase{"Retail36", R, A35 + "b", A35, 36, {K::Cut}},
        EngineCase{"Io36", Io, A35 + "b", A35, 36, {K::Cut}},
        // A code needs two bytes of room in retail; iortcw cuts between its caret and its color.
        EngineCase{"RetailKeepsACodeWhole", R, A34 + "^1b", A34, 37, {K::Cut}},
        EngineCase{"IoLeavesACaretDangling", Io, A34 + "^1b", A34 + "^", 37, {K::Cut}},
        EngineCase{"RetailCodeInTheLastTwoBytes", R, A33 + "^1b", A33 + "^1", 36, {K::Cut}},
        // MSG_ReadString turns every '%' into '.' on each server.
        EngineCase{"RetailPercent", R, "100%", "100.", 4, {K::Percent}},
        EngineCase{"IoPercent", Io, "100%", "100.", 4, {K::Percent}},
        EngineCase{"ProPercent", Pro, "%a%", ".a.", 3, {K::Percent}},
        // Cvar_Set_f of retail and RtcwPro empties a name of 255 bytes or more.
        EngineCase{"Retail254", R, "^1" + std::string(252, 'a'), "^1" + A33, 254, {K::Cut}},
        EngineCase{"Retail255IsEmptied",
                   R,
                   "^1" + std::string(253, 'a'),
                   "UnnamedPlayer",
                   0,
                   {K::Emptied}},
        EngineCase{"Pro255IsEmptied", Pro, std::string(255, 'a'), "UnnamedPlayer", 0, {K::Emptied}},
        EngineCase{"RetailEmptiedBeforeItIsRefused",
                   R,
                   std::string(300, ';'),
                   "UnnamedPlayer",
                   0,
                   {K::Emptied}},
        EngineCase{"Io255IsCut", Io, "^1" + std::string(253, 'a'), "^1" + A33, 255, {K::Cut}},
        // Past 800 bytes a usual config's userinfo passes 1024 in iortcw; RtcwPro's is 4096.
        EngineCase{"Io800FitsTheUserinfo", Io, std::string(800, 'a'), A35, 800, {K::Cut}},
        EngineCase{
            "Io801MayNotFit", Io, std::string(801, 'a'), A35, 801, {K::UserinfoFull, K::Cut}}),
    [](const auto& info) { return info.param.Label; });

TEST(CheckSentName, SaysWhatOthersSeeAndWhatTheGameEmpties) {
    const NameVerdict percent = CheckSentName("5%", Engine::RtcwPro);
    EXPECT_EQ(percent.Findings.at(0).Message,
              "Other players see '.' in place of each '%': the server reads every name with its "
              "'%' turned into '.'");
    // Received is the name as the server reads it, before it chooses one to show: "5." for "5%",
    // and nothing for the emptied name, though it shows as UnnamedPlayer.
    EXPECT_EQ(percent.Received, "5.");
    const NameVerdict emptied = CheckSentName(std::string(255, 'a'));
    EXPECT_EQ(emptied.Findings.at(0).Message,
              "The game empties a name of 255 bytes or more (this one has 255): the player shows "
              "as \"UnnamedPlayer\" and keeps an empty name");
    EXPECT_EQ(emptied.Received, "");
    // 801 bytes and the 224 of the other settings make 1025, one past 1024; 800 would fit exactly.
    EXPECT_EQ(CheckSentName(std::string(801, 'a'), Engine::IoRtcw).Findings.at(0).Message,
              "A name of 801 bytes may not fit the userinfo: with the other user settings of a "
              "usual config (about 224 bytes) it passes 1024 bytes, and the server then drops "
              "the name and shows \"UnnamedPlayer\"");
    // RtcwPro's userinfo holds 4096 bytes, but its set command empties a name long before.
    for (const Engine engine : {Engine::Retail, Engine::RtcwPro}) {
        // Emptied stands alone: once the name is empty there is nothing left to cut or to fill the
        // userinfo.
        EXPECT_EQ(KindsOf(CheckSentName(std::string(900, 'a'), engine).Findings),
                  Kinds{K::Emptied});
    }
}

TEST(CheckSentName, RefusesEachForbiddenCharacterWhole) {
    // The quote differs from CheckName, where the generator leaves it out and a"b becomes ab; in a
    // name already sent it makes the game refuse the whole name.
    for (const char* name : {"a;b", "a\\b", "a\"b"}) {
        const NameVerdict verdict = CheckSentName(name);
        EXPECT_EQ(verdict.ServerName, "UnnamedPlayer") << name;
        EXPECT_EQ(KindsOf(verdict.Findings), Kinds{K::Refused}) << name;
    }
    // The generator's white is not added to a name that is already sent.
    EXPECT_EQ(CheckSentName(" abc").ServerName, "abc");
}

TEST(CheckName, MessagesSayWhatTheGameDoes) {
    const auto messageOf = [](const std::string& text) {
        const auto findings = CheckName(text).Findings;
        return findings.empty() ? std::string() : findings.front().Message;
    };
    EXPECT_EQ(messageOf(A35 + "xyz"), "The server keeps only the first 35 bytes: \"" + A35 + "\"");
    EXPECT_EQ(messageOf("a;b"),
              "The game refuses a name holding ';': the player shows as \"UnnamedPlayer\"");
    // Each deleted character is listed once, in order of first appearance, so the second E9 byte
    // adds nothing. The black codes in the next check follow the same rule with their second ^8.
    EXPECT_EQ(messageOf("R\xE9n\xE9\xFC"),
              "The game deletes every character above 127 (\"\xE9\xFC\")");
    EXPECT_EQ(messageOf("^8a^xb^8"), "The server removes black color codes: \"^8\", \"^x\"");
    EXPECT_EQ(messageOf("50%"), "Other players see '.' in place of each '%': the server reads "
                                "every name with its '%' turned into '.'");
    EXPECT_EQ(NameSizeText(CheckName(A35 + "b").ByteCount), "36/35 bytes");
}

TEST(CheckLine, WaitBelowTwoAsTheGeneratorWritesIt) {
    const struct {
        std::string Time;
        bool Short;
    } cases[] = {{"1", true},  {"1.9", true}, {" 1 ", true}, {"2", false},
                 {"0", false}, {"-3", false}, {"", false},   {"abc", false}};
    // The finding is about the wait the generator writes, not the Time typed: 0 is written as 5
    // and abc as 15, so neither is short, while 1.9 and a 1 between blanks are still below 2.
    for (const auto& c : cases) {
        const Kinds expected = c.Short ? Kinds{K::ShortWait} : Kinds{};
        EXPECT_EQ(KindsOf(CheckLine({"abc", c.Time, ""}, 4)), expected) << '"' << c.Time << '"';
    }
    const auto findings = CheckLine({"a;b", "1", ""}, 4);
    ASSERT_EQ(findings.size(), 2u);
    // The second argument of CheckLine comes back as the position of the findings, and the name's
    // finding stands before the wait's.
    EXPECT_EQ(findings[0].Position, 4);
    EXPECT_EQ(findings[1], (GameFinding{4, K::ShortWait,
                                        "A wait below 2 can keep this frame from reaching the "
                                        "other players"}));
}

TEST(CheckLine, NamesAreCutTo254BytesAndWaitsToTheCommandLine) {
    // The set command empties a name of 255 bytes; the generator's white code counts too.
    EXPECT_EQ(KindsOf(CheckLine({std::string(254, 'a'), "15", ""}, 1)), Kinds{K::Cut});
    const auto name = CheckLine({std::string(255, 'a'), "15", ""}, 1);
    // Two separate cuts are told: the server's to 35 bytes and the generator's to 254, in that
    // order.
    EXPECT_EQ(KindsOf(name), (Kinds{K::Cut, K::CutToKeep}));
    EXPECT_EQ(name.at(1).Message, "The name is cut to 254 bytes: the game empties a longer one");
    // A leading blank gets ^7 in front, which takes 2 of the 254 bytes and leaves 252 for the text
    // itself.
    EXPECT_EQ(CheckLine({" " + std::string(253, 'a'), "15", ""}, 1).at(1).Message,
              "The name is cut to 252 bytes: the game empties a longer one");
    // A Time with blanks around it is written unchanged after "wait ".
    EXPECT_EQ(KindsOf(CheckLine({"abc", std::string(1016, ' ') + "15", ""}, 1)), Kinds{});
    // The word wait and its blank are 5 bytes, so 1016 blanks and 15 make 1023, which still fits;
    // one blank more makes 1024 and the generator falls back to the bare number.
    const auto findings = CheckLine({"abc", std::string(1017, ' ') + "15", ""}, 1);
    EXPECT_EQ(KindsOf(findings), Kinds{K::LongLine});
    EXPECT_EQ(findings.at(0).Message, "The wait is written as 15 to fit the game's command line");
}

// Lines of ten letters waiting 15, the last Time padded with blanks (written unchanged), so
// that the saved script has exactly size bytes.
AnimationScript ScriptOfSize(size_t size) {
    // The size must be at least 258, the banner and one line: below 226 the subtraction wraps
    // round, and below 258 there is no last line to pad.
    const size_t banner = 7 * 32 + 2; // the banner and the final line end
    const size_t perLine = 32;        // CR LF set name "abcdefghij" CR LF wait 15
    const size_t lines = (size - banner) / perLine;
    AnimationScript script;
    for (size_t i = 0; i < lines; ++i) {
        script.AppendLine({"abcdefghij", "15", ""});
    }
    // The last Time takes up what whole lines leave over, at most 31 blanks, which is far from the
    // length at which a wait would be rewritten. For 16384 bytes that is 504 lines, since 16158 /
    // 32 leaves 30 blanks.
    script.SetLineTime(script.LineCount(), "15" + std::string((size - banner) % perLine, ' '));
    return script;
}

std::vector<GameFinding> ScriptFindings(const ScriptVerdict& verdict) {
    std::vector<GameFinding> whole;
    std::copy_if(verdict.Findings.begin(), verdict.Findings.end(), std::back_inserter(whole),
                 [](const GameFinding& f) { return f.Position == 0; });
    return whole;
}

const std::string Overflow =
    "Keys and console commands pressed while it runs queue up behind it and can overflow the "
    "game's command buffer: a chain of files then stops part way";

TEST(CheckScript, SizeAgainstTheGamesCommandBuffers) {
    // RunsInRetail and RunsInOpenSource describe the script and do not change with the engine
    // checked; RunsInEngine does. That is why 32768 bytes on RtcwPro brings a message while
    // OpenSource stays true: iortcw still takes the script, up to 131071 bytes.
    const struct {
        size_t Bytes;
        Engine Checked;
        bool Retail;
        bool OpenSource;
        std::string Message;
    } cases[] = {
        {16383, Engine::Retail, true, true, ""},
        {16384, Engine::Retail, false, true,
         "The script has 16384 bytes: the retail game does not run a script over 16383 bytes"},
        {16384, Engine::RtcwPro, false, true, ""},
        {32767, Engine::RtcwPro, false, true, ""},
        {32768, Engine::RtcwPro, false, true,
         "The script has 32768 bytes: RtcwPro does not run a script over 32767 bytes"},
        {16384, Engine::IoRtcw, false, true, ""},
        {131071, Engine::IoRtcw, false, true, ""},
        {131072, Engine::IoRtcw, false, false,
         "The script has 131072 bytes: iortcw does not run a script over 131071 bytes"},
        {131072, Engine::Retail, false, false,
         "The script has 131072 bytes: the retail game does not run a script over 16383 bytes"},
    };
    for (const auto& c : cases) {
        const AnimationScript script = ScriptOfSize(c.Bytes);
        // Makes sure that the helper hit the size asked for. The 2 bytes are the final CR LF,
        // which the saved file has and GenerateGameScript does not give.
        ASSERT_EQ(GenerateGameScript(script, nullptr).size() + 2, c.Bytes);
        const ScriptVerdict verdict = CheckScript(script, c.Checked);
        EXPECT_EQ(verdict.ScriptBytes, c.Bytes);
        EXPECT_EQ(verdict.RunsInRetail, c.Retail) << c.Bytes;
        EXPECT_EQ(verdict.RunsInOpenSource, c.OpenSource) << c.Bytes;
        EXPECT_EQ(verdict.RunsInEngine, c.Message.empty()) << c.Bytes;
        if (c.Message.empty()) {
            EXPECT_TRUE(ScriptFindings(verdict).empty()) << c.Bytes;
        } else {
            EXPECT_EQ(ScriptFindings(verdict),
                      (std::vector<GameFinding>{{0, K::ScriptTooLarge, c.Message},
                                                {0, K::InputOverflow, Overflow}}));
        }
    }
}

TEST(CheckScript, LineFindingsInScriptOrderThenTheScriptFinding) {
    AnimationScript script = ScriptOfSize(20000);
    script.InsertLine(1, {"a;b", "1", ""});
    script.AppendLine({"", "15", ""});
    const ScriptVerdict verdict = CheckScript(script);
    std::vector<std::pair<int, K>> found;
    for (const auto& finding : verdict.Findings) {
        found.emplace_back(finding.Position, finding.Kind);
    }
    const int last = script.LineCount();
    // Position 0 does not sort to the front: the findings about the whole script come after those
    // of the last line.
    EXPECT_EQ(found, (std::vector<std::pair<int, K>>{{1, K::Refused},
                                                     {1, K::ShortWait},
                                                     {2, K::LooksTheSame},
                                                     {last, K::BlanksOnly},
                                                     {0, K::ScriptTooLarge},
                                                     {0, K::InputOverflow}}));
}

std::vector<std::pair<int, K>> PositionsAndKinds(const std::vector<GameFinding>& findings) {
    std::vector<std::pair<int, K>> found;
    for (const auto& finding : findings) {
        found.emplace_back(finding.Position, finding.Kind);
    }
    return found;
}

TEST(CheckScript, FindingsOfALineStayTogetherWhateverFoundThem) {
    const AnimationScript script = ScriptOf({{"a", "1", ""}, {"a", "3", ""}, {"b;", "15", ""}});
    EXPECT_EQ(PositionsAndKinds(CheckScript(script).Findings),
              (std::vector<std::pair<int, K>>{
                  {1, K::ShortWait}, {1, K::LooksTheSame}, {2, K::Unseen}, {3, K::Refused}}));
}

TEST(CheckScript, RandomScriptsGiveFindingsInLineOrder) {
    // mt19937 gives the same numbers for a seed on each platform, and a plain remainder, unlike a
    // standard distribution, does not differ between libraries, so a failing round can be run
    // again.
    std::mt19937 random(3);
    const std::vector<std::string> names{"a", "a ", "^0a", "b;", "", "   ", "x^", "%", "\xE9"};
    const std::vector<std::string> times{"1", "3", "15", "-2", "x", "0.5", "9"};
    for (int round = 0; round < 100; ++round) {
        AnimationScript script;
        for (int n = static_cast<int>(random() % 30); n > 0; --n) {
            script.AppendLine({names[random() % names.size()], times[random() % times.size()], ""});
        }
        const std::string saved = GenerateGameScript(script, nullptr) + "\r\n";
        for (const auto& verdict : {CheckScript(script), CheckGameScriptText(saved)}) {
            const auto key = [](const GameFinding& f) {
                // Gives whole-script findings a key past the last line, so that they are expected
                // at the end. Equal keys are fine, as is_sorted asks only that no key is smaller
                // than the one before it.
                return f.Position == 0 ? 1 << 30 : f.Position;
            };
            ASSERT_TRUE(
                std::is_sorted(verdict.Findings.begin(), verdict.Findings.end(),
                               [&key](const auto& a, const auto& b) { return key(a) < key(b); }))
                << "round " << round;
        }
    }
}

// The round is printed because the scripts are made at random: with the fixed seed it leads back
// to the one that differed.
void ExpectSameVerdict(const ScriptVerdict& a, const ScriptVerdict& b, int round) {
    EXPECT_EQ(a.Findings, b.Findings) << "round " << round;
    EXPECT_EQ(a.Notes, b.Notes) << "round " << round;
    EXPECT_EQ(a.ScriptBytes, b.ScriptBytes) << "round " << round;
    EXPECT_EQ(a.WaitSteps, b.WaitSteps) << "round " << round;
    EXPECT_EQ(a.Frames, b.Frames) << "round " << round;
    EXPECT_EQ(a.Renames, b.Renames) << "round " << round;
    EXPECT_EQ(a.RunsInEngine, b.RunsInEngine) << "round " << round;
}

// Checking a file's bytes as they are read gives the verdict on the script read from them.
TEST(CheckAnimationFile, GivesTheVerdictOnTheScriptReadFromTheFile) {
    std::mt19937 random(9);
    // The pieces are joined without regard to the format, so line ends fall anywhere and a name
    // may run into a Time. The two long ones are past the 254 bytes of a name and the 1023 of a
    // command, to reach the generator's cuts as well.
    const std::vector<std::string> pieces{"#v050#",
                                          "\r\n",
                                          "\n",
                                          "\r",
                                          "a",
                                          "a ",
                                          "^0",
                                          "b;",
                                          "   ",
                                          "%",
                                          "1",
                                          "3",
                                          "15",
                                          "x",
                                          std::string(1100, 'n'),
                                          std::string(1030, '7')};
    for (int round = 0; round < 300; ++round) {
        // In about one file of four no header is put in front, so that files without it are
        // compared too.
        std::string file = random() % 4 == 0 ? "" : "#v050#\r\n";
        for (int n = static_cast<int>(random() % 60); n > 0; --n) {
            file += pieces[random() % pieces.size()];
        }
        const auto script = ParseAnimationFile(file);
        ASSERT_TRUE(script.ok());
        for (Engine engine : AllEngines()) {
            const auto checked = CheckAnimationFile(file, engine);
            ASSERT_TRUE(checked.ok());
            ExpectSameVerdict(checked.value(), CheckScript(script.value(), engine), round);
            EXPECT_EQ(checked.value().ScriptBytes, GameScriptSize(script.value()) + 2);
            // Lines handed one by one, as a window's packed copy hands them.
            const ScriptVerdict handed = CheckLineRecords(
                [&](const RecordVisitor& visit) {
                    // The lambda is the source of the lines: it calls visit for each, in order,
                    // with the name and the Time. The third field is not handed over, and the
                    // verdict must come out equal without it.
                    for (const ScriptLine& line : script.value().Lines()) {
                        visit(line.Text, line.Time);
                    }
                },
                engine);
            ExpectSameVerdict(handed, checked.value(), round);
        }
    }
}

TEST(CheckAnimationFile, FailsWhereTheReaderFails) {
    std::string file = "x\r\n";
    // Past MaxLines the parser fails; the check must fail too, and the same description shows that
    // it failed for the same reason.
    for (int i = 0; i < AnimationScript::MaxLines + 1; ++i) {
        file += "a\r\n";
    }
    const auto checked = CheckAnimationFile(file);
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().Description, ParseAnimationFile(file).error().Description);
}

TEST(CheckScript, DurationInWaitStepsAndWholeMillisecondFrames) {
    // Waits written: 15, 20, 15 for a Time that is no number, 5, 99, 99 for 99.5.
    const AnimationScript script = ScriptOf({{"a", "15", ""},
                                             {"b", "20", ""},
                                             {"c", "abc", ""},
                                             {"d", "0", ""},
                                             {"e", "250", ""},
                                             {"f", "99.5", ""}});
    const ScriptVerdict verdict = CheckScript(script);
    EXPECT_EQ(verdict.Frames, 6);
    EXPECT_EQ(verdict.WaitSteps, 253);
    // Two wait steps a frame of 11 ms in retail, of 13 ms in iortcw.
    EXPECT_DOUBLE_EQ(verdict.Seconds, 253 * 11 / 2000.0);
    EXPECT_DOUBLE_EQ(CheckScript(script, Engine::IoRtcw).Seconds, 253 * 13 / 2000.0);
    EXPECT_DOUBLE_EQ(WaitSeconds(15, 11), 0.0825);

    EXPECT_EQ(SummaryText(verdict),
              std::to_string(verdict.ScriptBytes) +
                  "/16383 bytes, 6 frames, 253 wait steps, 1.39 seconds at 90.9 frames per second "
                  "(11 ms frames)");
    // The 226 bytes of an empty script, 14 for CR LF set name "a" and 8 for CR LF wait 2 make 248.
    // Two steps in iortcw are one frame of 13 ms, shown as 0.01 seconds.
    EXPECT_EQ(SummaryText(CheckScript(ScriptOf({{"a", "2", ""}}), Engine::IoRtcw)),
              "248/131071 bytes, 1 frame, 2 wait steps, 0.01 seconds at 76.9 frames per second "
              "(13 ms frames)");
    const ScriptVerdict empty = CheckScript({});
    EXPECT_EQ(empty.ScriptBytes, 226u);
    EXPECT_EQ(empty.Frames, 0);
    EXPECT_TRUE(empty.Findings.empty());
    EXPECT_TRUE(empty.Notes.empty());
}

std::vector<K> NoteKinds(const ScriptVerdict& verdict) {
    return KindsOf(verdict.Notes);
}

TEST(CheckScript, TheHeadlineSaysHowLongKeysAndCommandsWait) {
    // 465 frames of wait 15 and one of 8: 6983 steps of 5.5 ms, 38.4 s.
    std::vector<ScriptLine> lines(465, {"^1a", "15", ""});
    lines.push_back({"^2b", "8", ""});
    const ScriptVerdict verdict = CheckScript(ScriptOf(lines));
    ASSERT_FALSE(verdict.Notes.empty());
    EXPECT_EQ(verdict.Notes.front(),
              (GameFinding{0, K::Headline,
                           "While it runs (about 38 s), your keys and console commands wait."}));
    EXPECT_EQ(CheckScript(ScriptOf({{"a", "15", ""}})).Notes.front().Message,
              "While it runs (less than 1 s), your keys and console commands wait.");
    // The same 6983 steps last 6.5 ms each in iortcw, which makes 45.4 s, told in whole seconds.
    EXPECT_EQ(CheckScript(ScriptOf(lines), Engine::IoRtcw).Notes.front().Message,
              "While it runs (about 45 s), your keys and console commands wait.");
}

TEST(CheckScript, NotesTellWhatEveryPlayerLivesThrough) {
    const ScriptVerdict verdict =
        CheckScript(ScriptOf({{"^1a", "15", ""}, {"^1a", "15", ""}, {"^2b", "15", ""}}));
    // The tests further down pick notes by index: ChatDropped can be missing, and KeptName then
    // moves from 3 to 2.
    EXPECT_EQ(NoteKinds(verdict),
              (Kinds{K::Headline, K::Broadcast, K::ChatDropped, K::KeptName, K::Intermission}));
    // The first name counts as a rename and the repeated one does not, so three lines make two
    // changes. The second comes 30 steps or 165 ms after the first, under 800 ms, which is why
    // ChatDropped is told here.
    EXPECT_EQ(verdict.Renames, 2);
    EXPECT_EQ(verdict.Notes[1].Message,
              "Each change of the name shows \"X renamed to Y\" to every player: this script "
              "sends 2 of these lines");
    EXPECT_EQ(verdict.Notes[2].Message,
              "On a server with flood protection (the default), your say, vsay, callvote and "
              "kill are dropped while the name changes less than 800 ms apart, and for 800 ms "
              "after the last change");
    EXPECT_EQ(verdict.Notes[3].Message, "The name you keep is the last frame's, \"^2b\": the "
                                        "game also writes it to your config on every frame");
    EXPECT_EQ(verdict.Notes[4].Message,
              "RtcwPro and RtcwPub servers refuse name changes during intermission");
    // A single name is one rename: nothing follows it closely enough to hold chat back.
    EXPECT_EQ(NoteKinds(CheckScript(ScriptOf({{"a", "15", ""}, {"a", "15", ""}}))),
              (Kinds{K::Headline, K::Broadcast, K::KeptName, K::Intermission}));
}

TEST(CheckScript, RunsOfFramesThatLookTheSameInTheGame) {
    // Black codes and a fourth blank are gone before the server compares names.
    const ScriptVerdict verdict = CheckScript(ScriptOf({{"a", "15", ""},
                                                        {"b", "15", ""},
                                                        {"^8b", "15", ""},
                                                        {"b", "15", ""},
                                                        {"c   d", "15", ""},
                                                        {"c    d", "15", ""},
                                                        {"e", "15", ""}}));
    std::vector<GameFinding> same;
    std::copy_if(verdict.Findings.begin(), verdict.Findings.end(), std::back_inserter(same),
                 [](const GameFinding& f) { return f.Kind == K::LooksTheSame; });
    // One finding stands for the whole run, at its first line. The literals are split because the
    // 4 and the 6 would otherwise be read as more digits of the hex escape.
    EXPECT_EQ(same, (std::vector<GameFinding>{{2, K::LooksTheSame,
                                               "lines 2\x96"
                                               "4 look the same in "
                                               "the game"},
                                              {5, K::LooksTheSame,
                                               "lines 5\x96"
                                               "6 look the same in "
                                               "the game"}}));
    EXPECT_EQ(verdict.Renames, 4);
    // RtcwPro keeps the black code, so line 3 differs there.
    EXPECT_EQ(CheckScript(ScriptOf({{"b", "15", ""}, {"^8b", "15", ""}}), Engine::RtcwPro).Renames,
              2);
}

// Far more distinct names than the check keeps verdicts for: each pair differs only in a blank
// the server cuts, so every pair looks the same and is one rename.
TEST(CheckScript, NamesPastTheOnesItKeepsAreComparedAlike) {
    constexpr int pairs = 5000;
    std::vector<ScriptLine> lines;
    for (int k = 0; k < pairs; ++k) {
        lines.push_back({"n" + std::to_string(k) + "   x", "15", ""});
        lines.push_back({"n" + std::to_string(k) + "    x", "15", ""});
    }
    const ScriptVerdict verdict = CheckScript(ScriptOf(lines));
    EXPECT_EQ(verdict.Renames, pairs);
    std::vector<int> runs;
    std::string lastRun;
    for (const GameFinding& f : verdict.Findings) {
        if (f.Kind == K::LooksTheSame) {
            runs.push_back(f.Position);
            lastRun = f.Message.View();
        }
    }
    ASSERT_EQ(runs.size(), static_cast<size_t>(pairs));
    for (int k = 0; k < pairs; ++k) {
        ASSERT_EQ(runs[static_cast<size_t>(k)], 2 * k + 1) << k;
    }
    EXPECT_EQ(lastRun, "lines 9999\x96"
                       "10000 look the same in the game");
    const auto kept = std::find_if(verdict.Notes.begin(), verdict.Notes.end(),
                                   [](const GameFinding& f) { return f.Kind == K::KeptName; });
    ASSERT_NE(kept, verdict.Notes.end());
    // The kept name still has its four blanks: it is the name before the server's cleaning, which
    // would leave three.
    EXPECT_EQ(kept->Message.View(), "The name you keep is the last frame's, \"n4999    x\": the "
                                    "game also writes it to your config on every frame");
}

TEST(CheckScript, FramesShorterThanASnapshotMayNeverReachOtherPlayers) {
    const struct {
        std::string Time;
        Engine Checked;
        std::string Message; // empty when the frame is long enough
    } cases[] = {
        {"9", Engine::Retail,
         "This frame lasts about 49 ms: other players get at most one name change per snapshot "
         "(every 50 ms) and may never see it"},
        {"10", Engine::Retail, ""},
        {"7", Engine::IoRtcw,
         "This frame lasts about 45 ms: other players get at most one name change per snapshot "
         "(every 50 ms) and may never see it"},
        {"8", Engine::IoRtcw, ""},
        {"2", Engine::Retail,
         "This frame lasts about 11 ms: other players get at most one name change per snapshot "
         "(every 50 ms) and may never see it"},
    };
    // A step lasts 5.5 ms in retail and 6.5 in iortcw. So 9 steps are 49.5 ms, told as 49 because
    // the fraction is dropped, and 10 are 55 ms; in iortcw 7 are 45.5 ms and 8 are 52. The line b
    // behind it is needed, as the last frame is not cut short by another name.
    for (const auto& c : cases) {
        const ScriptVerdict verdict =
            CheckScript(ScriptOf({{"a", c.Time, ""}, {"b", "15", ""}}), c.Checked);
        const std::vector<GameFinding> expected =
            c.Message.empty() ? std::vector<GameFinding>{}
                              : std::vector<GameFinding>{{1, K::Unseen, c.Message}};
        EXPECT_EQ(verdict.Findings, expected) << c.Time;
    }
    // A wait below 2 is told once, as such; the last frame stays, however short its wait.
    EXPECT_EQ(KindsOf(CheckScript(ScriptOf({{"a", "1", ""}, {"b", "15", ""}})).Findings),
              Kinds{K::ShortWait});
    EXPECT_TRUE(CheckScript(ScriptOf({{"a", "15", ""}, {"b", "2", ""}})).Findings.empty());
}

TEST(CheckScript, PlayersLoadingTheMapAreDroppedByTooManyRenamesInRetail) {
    // Alternating names at wait 15 (82.5 ms): 364 renames start within 30 s.
    std::vector<ScriptLine> lines;
    for (int i = 0; i < 400; ++i) {
        lines.push_back({i % 2 == 0 ? "a" : "b", "15", ""});
    }
    const ScriptVerdict verdict = CheckScript(ScriptOf(lines));
    // 30000 / 82.5 is 363.6, so the starts 0 to 363 lie within the window, which makes 364.
    EXPECT_EQ(ScriptFindings(verdict),
              (std::vector<GameFinding>{
                  {0, K::LoadingKick,
                   "A player who is loading the map is sent every change and is dropped at 256 "
                   "(\"Server command overflow\"): this script changes the name 364 times within "
                   "30 s, more than 128"}}));
    EXPECT_TRUE(ScriptFindings(CheckScript(ScriptOf(lines), Engine::IoRtcw)).empty());
    // 128 renames fit, the 129th does not.
    lines.resize(128);
    EXPECT_TRUE(ScriptFindings(CheckScript(ScriptOf(lines))).empty());
    // The names still alternate after the resize, so 128 lines are 128 renames, and the a appended
    // after a b is the 129th.
    lines.push_back({"a", "15", ""});
    EXPECT_EQ(KindsOf(ScriptFindings(CheckScript(ScriptOf(lines)))), Kinds{K::LoadingKick});
}

// A rename exactly 30 s after the first starts after that player's load: 128 within it fit.
TEST(CheckScript, TheLoadingWindowEndsAtThirtySeconds) {
    // At com_maxfps 100 a wait step lasts 5 ms: 6000 steps are 30 s.
    const auto renames = [](int lastWait) {
        std::vector<ScriptLine> lines;
        for (int i = 0; i < 128; ++i) {
            // The 128 waits add up to where the 129th name starts: 112 * 47 + 15 * 46 is 5954, and
            // a last wait of 46 makes 6000 steps or 30 s. With 45 it is 5999 steps, 29.995 s,
            // inside the window.
            const int wait = i == 127 ? lastWait : i < 112 ? 47 : 46;
            lines.push_back({i % 2 == 0 ? "a" : "b", std::to_string(wait), ""});
        }
        lines.push_back({"a", "15", ""});
        return KindsOf(
            ScriptFindings(CheckScript(ScriptOf(lines), GameSetup(Engine::Retail, 100))));
    };
    EXPECT_EQ(renames(46), Kinds{});               // the 129th at 30 s exactly
    EXPECT_EQ(renames(45), Kinds{K::LoadingKick}); // 5 ms sooner
}

TEST(CheckGameScriptText, AGeneratedScriptGivesTheSameVerdictAtItsFileLines) {
    const AnimationScript script =
        ScriptOf({{"^1ok", "15", ""}, {"Ren\xE9", "1", ""}, {"a;b", "20", ""}, {"", "7", ""}});
    const std::string saved = GenerateGameScript(script, nullptr) + "\r\n";
    const ScriptVerdict fromText = CheckGameScriptText(saved);
    const ScriptVerdict fromScript = CheckScript(script);

    // Line 1 is empty and the banner fills lines 2 to 8; script line p is file line 7 + 2p.
    std::vector<std::pair<int, K>> found;
    for (const auto& finding : fromText.Findings) {
        found.emplace_back(finding.Position, finding.Kind);
    }
    EXPECT_EQ(found,
              (std::vector<std::pair<int, K>>{
                  {11, K::Deleted}, {12, K::ShortWait}, {13, K::Refused}, {15, K::BlanksOnly}}));
    // Only the positions may differ between the two ways in: kinds, size, steps and frames must be
    // equal.
    EXPECT_EQ(KindsOf(fromText.Findings), KindsOf(fromScript.Findings));
    EXPECT_EQ(fromText.ScriptBytes, fromScript.ScriptBytes);
    EXPECT_EQ(fromText.WaitSteps, fromScript.WaitSteps);
    EXPECT_EQ(fromText.Frames, fromScript.Frames);
}

TEST(CheckGameScriptText, ReadsCommandsAsTheGameDoes) {
    const std::string text = "set name \"^8  x\"; wait; WAIT 0; wait 3\r\n"
                             "  // set name \"a;b\"\r\n"
                             "set name \"" +
                             std::string(1100, 'a') + "\"\r\nwait 40";
    const ScriptVerdict verdict = CheckGameScriptText(text);
    std::vector<std::pair<int, K>> found;
    for (const auto& finding : verdict.Findings) {
        found.emplace_back(finding.Position, finding.Kind);
    }
    EXPECT_EQ(found, (std::vector<std::pair<int, K>>{{1, K::LeadingBlanks},
                                                     {1, K::BlackCode},
                                                     {1, K::ShortWait},
                                                     {1, K::ShortWait},
                                                     {3, K::Emptied},
                                                     {3, K::LongLine}}));
    EXPECT_EQ(verdict.Frames, 2);
    EXPECT_EQ(verdict.WaitSteps, 1 + 0 + 3 + 40);
    EXPECT_EQ(verdict.ScriptBytes, text.size());

    // Bare line ends hold no command, yet each byte counts towards the buffer, so size alone
    // decides here.
    const ScriptVerdict large = CheckGameScriptText(std::string(16384, '\n'));
    EXPECT_FALSE(large.RunsInRetail);
    EXPECT_EQ(KindsOf(large.Findings), (Kinds{K::ScriptTooLarge, K::InputOverflow}));
    EXPECT_TRUE(CheckGameScriptText(std::string(16383, '\n')).RunsInRetail);
}

TEST(CheckGameScriptText, ANegativeWaitStallsRetailForeverAndIsOneStepInIortcw) {
    const std::string text = "set name \"a\"\r\nwait -3\r\nset name \"b\"\r\nwait 20\r\n";
    const ScriptVerdict retail = CheckGameScriptText(text);
    // In retail the stall adds no steps and the wait of 20 behind it is not reached, so WaitSteps
    // stays at 0 and Endless is what tells this from a script that ends at once. iortcw reads the
    // same wait as 1 step and goes on to b.
    EXPECT_TRUE(retail.Endless);
    EXPECT_EQ(retail.WaitSteps, 0);
    EXPECT_EQ(retail.Findings,
              (std::vector<GameFinding>{
                  {2, K::NegativeWait,
                   "A negative wait never ends in the retail game: no later command runs"}}));
    EXPECT_EQ(retail.Notes.front().Message,
              "While it runs (forever), your keys and console commands wait.");
    // Only the frame before the stall ever shows.
    EXPECT_EQ(retail.Renames, 1);

    const ScriptVerdict io = CheckGameScriptText(text, Engine::IoRtcw);
    EXPECT_FALSE(io.Endless);
    EXPECT_EQ(io.WaitSteps, 1 + 20);
    EXPECT_EQ(KindsOf(io.Findings), Kinds{K::ShortWait});
}

TEST(CheckGameScriptText, CommandLengthIsMeasuredPerCommand) {
    const std::string half(600, 'x');
    // Two commands of 600 bytes on one line run whole; the quoted ';' does not split.
    const std::string text =
        "say " + half + ";say " + half + "\r\n" + "say \"" + half + ";" + half + "\"; wait 20\r\n";
    const ScriptVerdict verdict = CheckGameScriptText(text);
    EXPECT_EQ(verdict.Findings,
              (std::vector<GameFinding>{
                  {2, K::LongLine,
                   "The game cuts a command after 1023 bytes, loses the byte after them and "
                   "runs the rest as another command; this one has 1207"}}));
}

TEST(CheckGameScriptText, ChatIsHeldBackOnlyWhileNamesChangeWithin800Ms) {
    // 146 steps of 5.5 ms are 803 ms; 145 are 797.5 ms.
    const auto notes = [](const char* wait) {
        return KindsOf(CheckGameScriptText(std::string("set name a\r\nwait ") + wait +
                                           "\r\nset name b\r\nwait 20\r\n")
                           .Notes);
    };
    EXPECT_EQ(notes("146"), (Kinds{K::Headline, K::Broadcast, K::KeptName, K::Intermission}));
    EXPECT_EQ(notes("145"),
              (Kinds{K::Headline, K::Broadcast, K::ChatDropped, K::KeptName, K::Intermission}));
}

TEST(CheckGameScriptText, ASemicolonAfterACommentSplitsExceptInIortcw) {
    // Cbuf_Execute of iortcw holds the rest of the line after "//" as a comment.
    const struct {
        std::string Line;
        Engine Checked;
        long Steps;
    } cases[] = {
        {"set name \"one\" // note; wait 30", Engine::Retail, 30},
        {"set name \"one\" // note; wait 30", Engine::RtcwPro, 30},
        {"set name \"one\" // note; wait 30", Engine::IoRtcw, 0},
        {"// note; wait 30", Engine::Retail, 30},
        {"// note; wait 30", Engine::IoRtcw, 0},
        // Inside quotes "//" is part of the name in every engine.
        {"set name \"a//b\"; wait 30", Engine::IoRtcw, 30},
        {"wait 30; set name one // wait 5", Engine::Retail, 30},
    };
    // Where the semicolon splits first, what stands behind it is a command of its own and no
    // longer part of the comment, so its wait of 30 runs. The last case has no semicolon after the
    // slashes, so its wait of 5 stays unread in retail too.
    for (const auto& c : cases) {
        const ScriptVerdict verdict = CheckGameScriptText(c.Line + "\r\n", c.Checked);
        EXPECT_EQ(verdict.WaitSteps, c.Steps) << c.Line << " on " << ProfileOf(c.Checked).Key;
    }
    // The name ends where the comment starts.
    const ScriptVerdict note = CheckGameScriptText("set name \"one\" // note\r\n");
    // One name is one rename, so there is no ChatDropped note and the kept name is at index 2.
    EXPECT_EQ(note.Notes.at(2).Message, "The name you keep is the last frame's, \"one\": the game "
                                        "also writes it to your config on every frame");
    EXPECT_TRUE(CheckGameScriptText("set name \"a//b\"\r\n")
                    .Notes.at(2)
                    .Message.View()
                    .starts_with("The name you keep is the last frame's, \"a//b\""));
}

TEST(CheckScript, RenamesCountNamesThatReachTheServerChanged) {
    // Two calls of Cbuf_Execute a frame, then the userinfo goes out: after a wait of 1 the next
    // name runs in the same frame when the first ran in the frame's first call.
    const struct {
        std::string Label;
        std::vector<ScriptLine> Lines;
        int Renames;
    } cases[] = {
        {"EachChange", {{"a", "15", ""}, {"b", "15", ""}, {"c", "15", ""}}, 3},
        {"TheSameNameIsNoRename", {{"a", "15", ""}, {"a", "15", ""}, {"b", "15", ""}}, 2},
        {"CleanedAlike", {{"a", "15", ""}, {"^8a", "15", ""}, {"a    b", "2", ""}}, 2},
        {"PercentAndDotAlike", {{"5%", "15", ""}, {"5.", "15", ""}}, 1},
        // Line 1 runs in call 0 and line 2 in call 1, the same frame: only "b" is sent.
        {"WaitOneInAFramesFirstCall", {{"a", "1", ""}, {"b", "15", ""}}, 1},
        // Line 2 runs in call 15, a frame's second: line 3 runs in the next frame.
        {"WaitOneInAFramesSecondCall", {{"a", "15", ""}, {"b", "1", ""}, {"c", "15", ""}}, 3},
        // "a" is never sent, so "b" after "b" is still one change from the name before.
        {"AnUnsentFrameIsNoName", {{"b", "16", ""}, {"a", "1", ""}, {"b", "15", ""}}, 1},
        {"TheLastFrameIsAlwaysSent", {{"a", "15", ""}, {"b", "1", ""}}, 2},
    };
    // Calls 2n and 2n + 1 share a frame, and the name standing at the frame's end goes out. A name
    // starting at call 16 with a wait of 1 is replaced at 17, in the same frame; one starting at
    // 15 is replaced at 16, in the next. Names are compared as the server cleans them, against the
    // last one sent.
    for (const auto& c : cases) {
        EXPECT_EQ(CheckScript(ScriptOf(c.Lines)).Renames, c.Renames) << c.Label;
    }
}

TEST(CheckGameScriptText, RenamesFollowEachEnginesReading) {
    // 18 set names: two repeat the name before; one sent in the same frame as the next; one
    // emptied by retail and RtcwPro, which then look like the UnnamedPlayer before them.
    std::string text;
    const auto frame = [&text](const std::string& name, int wait) {
        text += "set name \"" + name + "\"\r\nwait " + std::to_string(wait) + "\r\n";
    };
    // The number makes each of the 12 names its own even where the color repeats or, as ^8, is
    // removed.
    for (int i = 0; i < 12; ++i) {
        frame("^" + std::to_string(i % 8 + 1) + "name" + std::to_string(i), 16);
    }
    frame("^1same", 16);
    frame("^1same", 16);
    frame("ab;c", 16);                       // refused: UnnamedPlayer
    frame("^2" + std::string(260, 'a'), 16); // emptied in retail: UnnamedPlayer again
    frame("^3lost", 1);                      // call 16 * 16, a first call: never sent
    frame("^3last", 16);
    EXPECT_EQ(CheckGameScriptText(text).Frames, 18);
    // The 12 names, one for the two alike, one for the refused name and its emptied follower
    // together, none for the lost one and one for the last make 15. iortcw cuts the long name
    // where the others empty it, so it is a change there and makes 16.
    EXPECT_EQ(CheckGameScriptText(text).Renames, 15);
    EXPECT_EQ(CheckGameScriptText(text, Engine::RtcwPro).Renames, 15);
    EXPECT_EQ(CheckGameScriptText(text, Engine::IoRtcw).Renames, 16);
    // A wait before the first name moves the calls: now "^3lost" runs in a second call.
    EXPECT_EQ(CheckGameScriptText("wait 1\r\n" + text).Renames, 16);
}

TEST(CheckScript, TheFrameRateIsThePlayers) {
    // 16 steps: 8 frames of 1000 / com_maxfps whole milliseconds.
    const AnimationScript script = ScriptOf({{"a", "16", ""}, {"b", "16", ""}});
    const struct {
        int MaxFps;
        int FrameMilliseconds;
        const char* Unseen; // the first frame's finding, when it is shorter than a snapshot
    } cases[] = {
        {1, 1000, nullptr},
        {85, 11, nullptr},
        {125, 8, nullptr},
        {1000, 1, "This frame lasts about 8 ms"},
    };
    for (const auto& c : cases) {
        const ScriptVerdict verdict = CheckScript(script, {Engine::Retail, c.MaxFps});
        EXPECT_EQ(verdict.MaxFps, c.MaxFps);
        // Both lines together wait 32 steps, and a step is half a frame, hence the division by
        // 2000 for seconds.
        EXPECT_DOUBLE_EQ(verdict.Seconds, 32.0 * c.FrameMilliseconds / 2000) << c.MaxFps;
        EXPECT_NE(
            SummaryText(verdict).find("(" + std::to_string(c.FrameMilliseconds) + " ms frames)"),
            std::string::npos)
            << c.MaxFps;
        const bool unseen = !verdict.Findings.empty() && verdict.Findings[0].Kind == K::Unseen;
        // The 16 steps of the first line last 8 game frames: 64 ms at 125 per second, over the 50
        // ms of a snapshot, and 8 ms at 1000, under it.
        EXPECT_EQ(unseen, c.Unseen != nullptr) << c.MaxFps;
        if (unseen) {
            EXPECT_TRUE(verdict.Findings[0].Message.View().starts_with(c.Unseen)) << c.MaxFps;
        }
    }
    // An engine alone runs at its own rate: RtcwPro at the 85 of the config it ships.
    EXPECT_EQ(CheckScript(script, Engine::RtcwPro).MaxFps, 85);
    EXPECT_EQ(CheckScript(script, Engine::IoRtcw).MaxFps, 76);
}

TEST(MaxFpsFromText, TakesWholeNumbersFrom1To1000) {
    // A leading zero is allowed and does not mean octal: 076 is 76.
    for (const auto& [text, value] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"85", 85}, {"125", 125}, {"1000", 1000}, {"076", 76}}) {
        EXPECT_EQ(MaxFpsFromText(text), value) << text;
    }
    // The whole text has to be digits: a sign, a blank or a fraction is refused and not cut off to
    // the number inside.
    for (const char* text : {"0", "1001", "x", "", "-5", "+5", " 85", "85.0", "99999"}) {
        EXPECT_FALSE(MaxFpsFromText(text)) << text;
    }
    EXPECT_EQ(FrameMilliseconds(85), 11);
    EXPECT_EQ(FrameMilliseconds(76), 13);
}

TEST(CheckScript, TheNameKeptIsTheOneTheServerRead) {
    const auto kept = [](const std::string& text, Engine engine) {
        // Two names 82.5 ms apart bring ChatDropped with them, so the kept name is at index 3 here
        // and not at 2.
        return CheckScript(ScriptOf({{"a", "15", ""}, {text, "15", ""}}), engine)
            .Notes.at(3)
            .Message;
    };
    EXPECT_EQ(kept("100%", Engine::Retail),
              "The name you keep is the last frame's, \"100.\": the game also writes it to your "
              "config on every frame");
    // A refused name is still the one the player keeps, though it shows as UnnamedPlayer.
    EXPECT_TRUE(kept("a;b", Engine::Retail)
                    .View()
                    .starts_with("The name you keep is the last frame's, "
                                 "\"a;b\""));
}

} // namespace
} // namespace cmq
