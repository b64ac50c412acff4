#include "game_check.h"

#include "game_script.h"

#include <gtest/gtest.h>

namespace cmq {
namespace {

using Kinds = std::vector<GameFindingKind>;
using K = GameFindingKind;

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

struct NameCase {
    std::string Label;
    std::string Text;
    std::string ServerName;
    int ByteCount;
    Kinds Findings;

    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Label; }
};

class CheckNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CheckNameTest, KeepsWhatTheServerKeepsAndSaysWhy) {
    const NameVerdict verdict = CheckName(GetParam().Text);
    EXPECT_EQ(verdict.ServerName, GetParam().ServerName);
    EXPECT_EQ(verdict.ByteCount, GetParam().ByteCount);
    EXPECT_EQ(KindsOf(verdict.Findings), GetParam().Findings);
}

const std::string A34(34, 'a');
const std::string A35(35, 'a');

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
        NameCase{"BlanksOnly", "   ", "UnnamedPlayer", 5, {K::Unnamed}},
        NameCase{"EmptyTextSendsWhiteAndABlank", "", "UnnamedPlayer", 3, {K::Unnamed}},
        NameCase{"Semicolon", "a;b", "UnnamedPlayer", 3, {K::Refused}},
        NameCase{"Backslash", "a\\b", "UnnamedPlayer", 3, {K::Refused}},
        NameCase{"QuoteIsLeftOutByTheScript", "a\"b", "ab", 2, {K::LeftOut}},
        NameCase{"HighByteDeleted", "Ren\xE9", "Ren", 4, {K::Deleted}},
        NameCase{"HighBytesOnly", "\xE9\xE9", "UnnamedPlayer", 2, {K::Deleted, K::Unnamed}},
        NameCase{"Percent", "100%", "100%", 4, {K::Percent}},
        NameCase{"PercentBeyondTheLimitIsCutAway", A35 + "%", A35, 36, {K::Cut}}),
    [](const auto& info) { return info.param.Label; });

TEST(CheckSentName, RefusesEachForbiddenCharacterWhole) {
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
    EXPECT_EQ(messageOf("R\xE9n\xE9\xFC"),
              "The game deletes every character above 127 (\"\xE9\xFC\")");
    EXPECT_EQ(messageOf("^8a^xb^8"), "The server removes black color codes: \"^8\", \"^x\"");
    EXPECT_EQ(messageOf("50%"), "A '%' can crash other players' games in the retail version");
    EXPECT_EQ(NameSizeText(CheckName(A35 + "b").ByteCount), "36/35 bytes");
}

TEST(CheckLine, WaitBelowTwoAsTheGeneratorWritesIt) {
    const struct {
        std::string Time;
        bool Short;
    } cases[] = {{"1", true},  {"1.9", true}, {" 1 ", true}, {"2", false},
                 {"0", false}, {"-3", false}, {"", false},   {"abc", false}};
    for (const auto& c : cases) {
        const Kinds expected = c.Short ? Kinds{K::ShortWait} : Kinds{};
        EXPECT_EQ(KindsOf(CheckLine({"abc", c.Time, ""}, 4)), expected) << '"' << c.Time << '"';
    }
    const auto findings = CheckLine({"a;b", "1", ""}, 4);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].Position, 4);
    EXPECT_EQ(findings[1], (GameFinding{4, K::ShortWait,
                                        "A wait below 2 can keep this frame from reaching the "
                                        "other players"}));
}

TEST(CheckLine, CommandLinesOver1023BytesAreCut) {
    // set name "..." has 11 bytes around the name.
    EXPECT_EQ(KindsOf(CheckLine({std::string(1012, 'a'), "15", ""}, 1)), Kinds{K::Cut});
    const auto name = CheckLine({std::string(1013, 'a'), "15", ""}, 1);
    EXPECT_EQ(KindsOf(name), (Kinds{K::Cut, K::LongLine}));
    EXPECT_EQ(name.at(1).Message, "The name is cut to 1012 bytes to fit the game's command line");
    // A Time with blanks around it is written unchanged after "wait ".
    EXPECT_EQ(KindsOf(CheckLine({"abc", std::string(1016, ' ') + "15", ""}, 1)), Kinds{});
    const auto findings = CheckLine({"abc", std::string(1017, ' ') + "15", ""}, 1);
    EXPECT_EQ(KindsOf(findings), Kinds{K::LongLine});
    EXPECT_EQ(findings.at(0).Message, "The wait is written as 15 to fit the game's command line");
}

// Lines of ten letters waiting 15, the last Time padded with blanks (written unchanged), so
// that the saved script has exactly size bytes.
AnimationScript ScriptOfSize(size_t size) {
    const size_t banner = 7 * 32 + 2; // the banner and the final line end
    const size_t perLine = 32;        // CR LF set name "abcdefghij" CR LF wait 15
    const size_t lines = (size - banner) / perLine;
    AnimationScript script;
    for (size_t i = 0; i < lines; ++i) {
        script.AppendLine({"abcdefghij", "15", ""});
    }
    script.SetLineTime(script.LineCount(), "15" + std::string((size - banner) % perLine, ' '));
    return script;
}

TEST(CheckScript, SizeAgainstTheGamesCommandBuffers) {
    const struct {
        size_t Bytes;
        bool Retail;
        bool OpenSource;
        std::string Message;
    } cases[] = {
        {16383, true, true, ""},
        {16384, false, true,
         "The script has 16384 bytes: the retail game does not run a script over 16383 bytes"},
        {131072, false, true,
         "The script has 131072 bytes: the retail game does not run a script over 16383 bytes"},
        {131073, false, false,
         "The script has 131073 bytes: too large for the retail game (16383) and the "
         "open-source engine (131072); it does not run"},
    };
    for (const auto& c : cases) {
        const AnimationScript script = ScriptOfSize(c.Bytes);
        ASSERT_EQ(GenerateGameScript(script, nullptr).size() + 2, c.Bytes);
        const ScriptVerdict verdict = CheckScript(script);
        EXPECT_EQ(verdict.ScriptBytes, c.Bytes);
        EXPECT_EQ(verdict.RunsInRetail, c.Retail) << c.Bytes;
        EXPECT_EQ(verdict.RunsInOpenSource, c.OpenSource) << c.Bytes;
        if (c.Message.empty()) {
            EXPECT_TRUE(verdict.Findings.empty()) << c.Bytes;
        } else {
            ASSERT_EQ(verdict.Findings.size(), 1u) << c.Bytes;
            EXPECT_EQ(verdict.Findings[0], (GameFinding{0, K::ScriptTooLarge, c.Message}));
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
    EXPECT_EQ(found,
              (std::vector<std::pair<int, K>>{
                  {1, K::Refused}, {1, K::ShortWait}, {last, K::Unnamed}, {0, K::ScriptTooLarge}}));
}

TEST(CheckScript, DurationInWaitStepsAndSeconds) {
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
    EXPECT_DOUBLE_EQ(verdict.Seconds, 253 / 2.0 / 85);
    EXPECT_DOUBLE_EQ(CheckScript(script, 60).Seconds, 253 / 2.0 / 60);
    EXPECT_NEAR(WaitSeconds(15, 85), 0.088, 0.0005);

    EXPECT_EQ(SummaryText(verdict),
              std::to_string(verdict.ScriptBytes) +
                  "/16383 bytes, 6 frames, 253 wait steps, 1.49 seconds at 85 frames per second");
    EXPECT_EQ(SummaryText(CheckScript(ScriptOf({{"a", "2", ""}}), 60)),
              "248/16383 bytes, 1 frame, 2 wait steps, 0.02 seconds at 60 frames per second");
    const ScriptVerdict empty = CheckScript({});
    EXPECT_EQ(empty.ScriptBytes, 226u);
    EXPECT_EQ(empty.Frames, 0);
    EXPECT_TRUE(empty.Findings.empty());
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
                  {11, K::Deleted}, {12, K::ShortWait}, {13, K::Refused}, {15, K::Unnamed}}));
    EXPECT_EQ(KindsOf(fromText.Findings), KindsOf(fromScript.Findings));
    EXPECT_EQ(fromText.ScriptBytes, fromScript.ScriptBytes);
    EXPECT_EQ(fromText.WaitSteps, fromScript.WaitSteps);
    EXPECT_EQ(fromText.Frames, fromScript.Frames);
}

TEST(CheckGameScriptText, ReadsCommandsAsTheGameDoes) {
    const std::string text = "set name \"^8  x\"; wait; WAIT 0; wait 3\r\n"
                             "  // set name \"a;b\"; wait 1\r\n"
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
                                                     {3, K::Cut},
                                                     {3, K::LongLine}}));
    EXPECT_EQ(verdict.Frames, 2);
    EXPECT_EQ(verdict.WaitSteps, 1 + 0 + 3 + 40);
    EXPECT_EQ(verdict.ScriptBytes, text.size());

    const ScriptVerdict large = CheckGameScriptText(std::string(16384, '\n'));
    EXPECT_FALSE(large.RunsInRetail);
    EXPECT_EQ(KindsOf(large.Findings), Kinds{K::ScriptTooLarge});
    EXPECT_TRUE(CheckGameScriptText(std::string(16383, '\n')).RunsInRetail);
}

} // namespace
} // namespace cmq
