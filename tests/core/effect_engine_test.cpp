/*
 * Checks the color code helpers, the table that describes each effect, and RunEffectList with Wave
 * forward, Wave 2 and Bounce. RunEffects runs a list on a script and records the questions and
 * notices, and the tests compare the resulting lines with frames written by hand. Wave 2 is also
 * held against a plain model, Wave2Frames, over every short text of four telling characters. The
 * last tests pin the limit of 32767 lines, at which an effect is refused whole, and that a Wave is
 * refused before its frames are built.
 */
#include "../memory_limit.h"
#include "effect_engine.h"

#include "blanks.h"
#include "effect_table.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>

namespace cmq {
namespace {

using Texts = std::vector<std::string>;

// Unlike the frames of a single effect, script is the whole script after the run, including the
// lines it started with.
struct Run {
    AnimationScript script;
    std::vector<std::string> questions;
    std::vector<std::string> notices;
};

// The hooks write into run while the engine fills run.script, and they end with this function. The
// answer given here stands in for the user's reply to a repeat question; a question is recorded as
// "title: text".
Run RunEffects(const std::string& name, const std::string& clanTag, bool reverse,
               const std::vector<EffectSpec>& effects, bool answer = true,
               AnimationScript start = {}) {
    Run run{std::move(start), {}, {}};
    EffectHooks hooks;
    hooks.ConfirmRepeat = [&](const std::string& text, const std::string& title) {
        run.questions.push_back(title + ": " + text);
        return answer;
    };
    hooks.Notify = [&](const std::string& text) { run.notices.push_back(text); };
    RunEffectList(name, clanTag, reverse, effects, run.script, hooks);
    return run;
}

Texts TextsOf(const AnimationScript& script) {
    Texts texts;
    for (const auto& line : script.Lines()) {
        texts.push_back(line.Text);
    }
    return texts;
}

// A code is a caret and a digit, and the character after a code is visible whatever it is. So in
// "^1^2a" the second caret, the 2 and the a are three visible characters, and expanding gives each
// its own ^1. A caret before a letter is plain text. A code at the end colors nothing: stripping
// drops it, while expanding keeps it.
TEST(EffectHelpers, FollowTheCodeScanRule) {
    EXPECT_EQ(StripColorCodes("^1ab^2c"), "abc");
    EXPECT_EQ(StripColorCodes("^1^2a"), "^2a");
    EXPECT_EQ(StripColorCodes("ab^1"), "ab");
    EXPECT_EQ(StripColorCodes("a^b"), "a^b");
    EXPECT_EQ(VisibleLength("^1ab^2c"), 3);
    EXPECT_EQ(VisibleLength("^1^2a"), 3);
    EXPECT_EQ(ExpandColorCodes("abc"), "^7a^7b^7c");
    EXPECT_EQ(ExpandColorCodes("ab^1c"), "^7a^7b^1c");
    EXPECT_EQ(ExpandColorCodes("ab^1"), "^7a^7b^1");
    EXPECT_EQ(ExpandColorCodes("^1^2a"), "^1^^12^1a");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    EXPECT_EQ(Spaces(-2), "");
}

struct TableEntryCase {
    const char* Name;
    bool InWizard;
    const char* Label1;
    const char* Label2;
    Texts Taken;
    Texts Refused;
};

// What the wizard and the command line learn of each effect, and which Parameter1 it takes.
TEST(EffectTable, EachEntryDescribesItsEffect) {
    // The table judges only the form of a parameter. For Bounce it takes "0" and "-2", numbers
    // that make the effect do nothing when run, and refuses "40000", which is past 32767. Blanks
    // around a number are allowed, blanks inside are not.
    const TableEntryCase cases[] = {
        {"Wave forward", false, "No options", "No options", {"", "x", "-1"}, {}},
        {"Wave 2", true, "No options", "No options", {"", "x", "-1"}, {}},
        {"Bounce",
         true,
         "Repeat",
         "No options",
         {"2", " 3 ", "0", "-2", "5.7", "32767"},
         {"", "x", "2x", "40000", "^12"}},
        {"Rainbow", true, "Colors", "No options", {"", "132546", "0", " 17 "}, {"x", "1 2", "-1"}},
        {"Sweep", true, "Color,width", "No options", {"3", "3,2", "9,35", " 0,1 "}, {"", "x"}},
        {"Typewriter",
         true,
         "in, out or both",
         "No options",
         {"", "in", "out", "both"},
         {"In", "x"}},
        {"Scroll", true, "Window", "No options", {"1", "35", " 10 "}, {"", "0", "36"}},
    };
    // Ties the cases to the table: a new effect needs a case here, in the same place.
    ASSERT_EQ(Effects().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TableEntryCase& c = cases[i];
        const EffectInfo* info = FindEffect(c.Name);
        // Compares addresses, so FindEffect must return the table's own entry and not a copy.
        ASSERT_EQ(info, &Effects()[i]) << c.Name << ": the table keeps the effects in order";
        EXPECT_EQ(info->InWizard, c.InWizard) << c.Name;
        EXPECT_EQ(info->Parameter1Label, c.Label1) << c.Name;
        EXPECT_EQ(info->Parameter2Label, c.Label2) << c.Name;
        // An effect has a text about its allowed values exactly when there are values it refuses;
        // the two Waves take anything and have none.
        EXPECT_EQ(info->Parameter1.Meaning.empty(), c.Refused.empty()) << c.Name;
        for (const std::string& text : c.Taken) {
            EXPECT_TRUE(info->Parameter1.Takes(text)) << c.Name << " \"" << text << '"';
        }
        for (const std::string& text : c.Refused) {
            EXPECT_FALSE(info->Parameter1.Takes(text)) << c.Name << " \"" << text << '"';
        }
        if (!c.Refused.empty()) {
            // The example is shown to the user in a refusal, so it has to be a value that the same
            // rule takes.
            EXPECT_TRUE(info->Parameter1.Takes(info->Parameter1.Example)) << c.Name;
            // What a row the wizard adds starts with: "0" for the first effects, as before.
            EXPECT_TRUE(info->Parameter1.Takes(info->Parameter1.Initial) || !info->MadeToFit)
                << c.Name;
        }
    }
}

// Case and blanks count, and a beginning such as "Wave" is not enough. The empty name finds
// nothing either.
TEST(EffectTable, FindsOnlyTheExactName) {
    for (const char* name : {"wave 2", "BOUNCE", "Bounce ", " Wave 2", "Wave", ""}) {
        EXPECT_EQ(FindEffect(name), nullptr) << '"' << name << '"';
    }
}

struct WorkedExample {
    const char* effect;
    bool reverse;
    Texts frames;
};

TEST(RunEffectList, WorkedExamplesOnAbcWithClanTag) {
    // Wave forward shows one letter at a time in its own place, held there by blanks; in reverse,
    // blanks after it keep the tag in place too. Wave 2 adds a letter per frame. Bounce moves the
    // tag through the name and back, so three letters give four places and 2 * 4 - 1 = 7 frames.
    // The parameter "1" is Bounce's count and means nothing to the Waves.
    const WorkedExample cases[] = {
        {"Wave forward", false, {"[T]^7a", "[T] ^7b", "[T]  ^7c"}},
        {"Wave forward", true, {"^7a  ^0[T]", " ^7b ^0[T]", "  ^7c^0[T]"}},
        {"Wave 2", false, {"[T]a", "[T]ab", "[T]abc"}},
        {"Wave 2", true, {"a^0[T]", "ab^0[T]", "abc^0[T]"}},
        {"Bounce", false, {"[T]abc", "a[T]bc", "ab[T]c", "abc[T]", "ab[T]c", "a[T]bc", "[T]abc"}},
        {"Bounce", true, {"abc[T]", "ab[T]c", "a[T]bc", "[T]abc", "a[T]bc", "ab[T]c", "abc[T]"}},
    };
    for (const auto& c : cases) {
        const auto run = RunEffects("abc", "[T]", c.reverse, {{c.effect, "1", ""}});
        EXPECT_EQ(TextsOf(run.script), c.frames) << c.effect << (c.reverse ? " reverse" : "");
        // Waves set time and action on their lines, while Bounce leaves both empty.
        const bool wave = std::string(c.effect) != "Bounce";
        for (const auto& line : run.script.Lines()) {
            EXPECT_EQ(line.Time, wave ? "15" : "");
            EXPECT_EQ(line.Action, wave ? "[none]" : "");
        }
    }
}

struct ChainCase {
    const char* name;
    std::string player;
    std::string clanTag;
    bool reverse;
    std::vector<EffectSpec> effects;
    Texts frames;
};

TEST(RunEffectList, MoreExamples) {
    // Each pass of Bounce appends its way there and then mirrors the whole script without
    // repeating the last line. After Wave 2's 3 lines, 4 are appended and 2 * (3 + 4) - 1 = 13
    // come out, with Wave 2's frames backwards at the end. For "ab" twice, the first pass gives 5
    // lines and the second 2 * (5 + 3) - 1 = 15. Bounce also shows name and tag without their
    // codes.
    const ChainCase cases[] = {
        {"wave 2 skips bare codes",
         "^1ab^2c",
         "[T]",
         false,
         {{"Wave 2", "", ""}},
         {"[T]^1a", "[T]^1ab", "[T]^1ab^2c"}},
        {"wave 2 reverse drops a doubled code",
         "^1abc",
         "[T]",
         true,
         {{"Wave 2", "", ""}},
         {"^0[T]", "^1a^0[T]", "^1ab^0[T]", "^1abc^0[T]"}},
        {"wave 2 with two blanks", "a  b", "", false, {{"Wave 2", "", ""}}, {"a", "a  ", "a  b"}},
        {"bounce twice",
         "ab",
         "[T]",
         false,
         {{"Bounce", "2", ""}},
         {"[T]ab", "a[T]b", "ab[T]", "a[T]b", "[T]ab", "[T]ab", "a[T]b", "ab[T]", "a[T]b", "[T]ab",
          "[T]ab", "a[T]b", "ab[T]", "a[T]b", "[T]ab"}},
        {"wave 2 then bounce mirrors all",
         "^1abc",
         "^2[T]",
         false,
         {{"Wave 2", "", ""}, {"Bounce", "1", ""}},
         {"^2[T]^1a", "^2[T]^1ab", "^2[T]^1abc", "[T]abc", "a[T]bc", "ab[T]c", "abc[T]", "ab[T]c",
          "a[T]bc", "[T]abc", "^2[T]^1abc", "^2[T]^1ab", "^2[T]^1a"}},
        {"reverse without clan tag: wave 2 makes nothing",
         "abc",
         "",
         true,
         {{"Wave 2", "", ""}},
         {}},
        {"reverse without clan tag: wave forward ends in ^0",
         "ab",
         "",
         true,
         {{"Wave forward", "", ""}},
         {"^7a ^0", " ^7b^0"}},
        {"only a code: wave 2 makes nothing", "^1", "", false, {{"Wave 2", "", ""}}, {}},
        {"only a code: wave forward shows the code",
         "^1",
         "",
         false,
         {{"Wave forward", "", ""}},
         {"^1"}},
        {"caret without digit is visible",
         "a^b",
         "",
         false,
         {{"Wave forward", "", ""}},
         {"^7a", " ^7^", "  ^7b"}},
        {"consecutive codes in wave 2", "^1^2a", "", false, {{"Wave 2", "", ""}}, {"^2a"}},
        {"tag with a code is not guarded",
         "ab",
         "^2[T]",
         true,
         {{"Wave 2", "", ""}},
         {"a^2[T]", "ab^2[T]"}},
        {"empty name: bounce shows the tag", "", "[T]", false, {{"Bounce", "1", ""}}, {"[T]"}},
        {"empty name: waves make nothing",
         "",
         "[T]",
         false,
         {{"Wave forward", "", ""}, {"Wave 2", "", ""}},
         {}},
        {"unknown effects are skipped",
         "ab",
         "",
         false,
         {{"wave 2", "", ""}, {"Spin", "", ""}, {"bounce", "1", ""}},
         {}},
        {"bounce refuses non-numbers and counts below one",
         "ab",
         "",
         false,
         {{"Bounce", "", ""},
          {"Bounce", "x", ""},
          {"Bounce", "0", ""},
          {"Bounce", "0.5", ""},
          {"Bounce", "-2", ""},
          {"Bounce", "40000", ""}},
         {}},
    };
    // No case here may say anything: unknown names and counts that Bounce cannot use are passed
    // over in silence, not reported.
    for (const auto& c : cases) {
        const auto run = RunEffects(c.player, c.clanTag, c.reverse, c.effects);
        EXPECT_EQ(TextsOf(run.script), c.frames) << c.name;
        EXPECT_TRUE(run.notices.empty()) << c.name;
    }
}

TEST(RunEffectList, WaveForwardRewritesTheNameAndReverseGuardsTheTag) {
    std::string name = "abc";
    std::string tag = "[T]";
    AnimationScript script;
    // ApplyEffect changes name and tag in place, so the next effect in a list starts from what
    // this one left. Wave forward leaves a code on every letter and a guarded tag; Bounce strips
    // both, including the ^0 that was added.
    ApplyEffect({"Wave forward", "", ""}, name, tag, true, script, {});
    EXPECT_EQ(name, "^7a^7b^7c");
    EXPECT_EQ(tag, "^0[T]");
    ApplyEffect({"Bounce", "1", ""}, name, tag, false, script, {});
    EXPECT_EQ(name, "abc");
    EXPECT_EQ(tag, "[T]");
}

TEST(RunEffectList, BounceMirrorsLinesAlreadyInTheScript) {
    AnimationScript start;
    for (const char* text : {"x", "y", "z"}) {
        start.AppendLine(NewLine(text));
    }
    const auto run = RunEffects("abc", "", false, {{"Bounce", "1", ""}}, true, start);
    // Three lines and the four places of the tag: 2 * (3 + 4) - 1 = 13, ending on the script's
    // first line.
    EXPECT_EQ(run.script.LineCount(), 13);
    EXPECT_EQ(run.script.GetLine(13), (ScriptLine{"x", "", ""}));
}

TEST(RunEffectList, BounceOfFiveOrMoreAsksFirst) {
    const auto four = RunEffects("a", "", false, {{"Bounce", "4", ""}});
    EXPECT_TRUE(four.questions.empty());
    // One pass on one letter gives 3 lines and each further pass turns x lines into 2x + 3: 3, 9,
    // 21, 45, so r passes give (2^r - 1) * 3.
    EXPECT_EQ(four.script.LineCount(), (16 - 1) * 3);

    // The question repeats the count as typed, but 5.7 runs five passes: (2^5 - 1) * 3 = 93 lines.
    const auto yes = RunEffects("a", "", false, {{"Bounce", "5.7", ""}}, true);
    EXPECT_EQ(yes.questions, (std::vector<std::string>{
                                 "Processing effect list...: Are you sure you want to repeat the "
                                 "BOUNCE EFFECT 5.7 times?"}));
    EXPECT_EQ(yes.script.LineCount(), (32 - 1) * 3);

    // Saying no drops only the Bounce; Wave 2 still runs and gives the single frame.
    const auto no = RunEffects("a", "", false, {{"Bounce", "5", ""}, {"Wave 2", "", ""}}, false);
    EXPECT_EQ(TextsOf(no.script), Texts{"a"});
}

TEST(RunEffectList, BounceThatWouldPassTheLimitProducesNothingAndSaysSo) {
    // Seven letters give 15 lines a pass, so 11 passes make 15 * 2047 = 30705 lines.
    const auto eleven = RunEffects("abcdefg", "", false, {{"Bounce", "11", ""}});
    EXPECT_EQ(eleven.script.LineCount(), 30705);
    EXPECT_TRUE(eleven.notices.empty());

    // 15 * 4095 = 61425 lines would be needed. The limit is tested before the question, so the
    // user is not asked to confirm something that is then refused.
    const auto twelve = RunEffects("abcdefg", "", false, {{"Bounce", "12", ""}});
    EXPECT_EQ(twelve.script.LineCount(), 0);
    EXPECT_TRUE(twelve.questions.empty());
    EXPECT_EQ(twelve.notices,
              (std::vector<std::string>{"The BOUNCE EFFECT cannot be repeated 12 times: the script "
                                        "would pass 32767 lines."}));
}

TEST(RunEffectList, WaveThatWouldPassTheLimitAddsNoFrames) {
    AnimationScript start;
    // Leaves room for exactly the seven frames of one Wave 2. The first fills the script to its
    // last line and the second finds no room, so there is one notice and no part of its frames.
    while (start.LineCount() < AnimationScript::MaxLines - 7) {
        start.AppendLine(NewLine("x"));
    }
    const auto run =
        RunEffects("abcdefg", "", false, {{"Wave 2", "", ""}, {"Wave 2", "", ""}}, true, start);
    EXPECT_EQ(run.script.LineCount(), AnimationScript::MaxLines);
    EXPECT_EQ(run.script.GetLine(AnimationScript::MaxLines).Text, "abcdefg");
    EXPECT_EQ(run.notices, (std::vector<std::string>{
                               "The effect \"Wave 2\" cannot be added: the script would pass "
                               "32767 lines."}));
}

// The script's own limit is an effect's too: exactly 32767 frames fit, one more does not.
TEST(RunEffectList, AnEffectOfExactlyTheLimitFits) {
    std::vector<std::string> told;
    EffectHooks hooks;
    hooks.Notify = [&told](const std::string& text) { told.push_back(text); };
    // The check only counts: it speaks through Notify when it refuses and stays silent when there
    // is room.
    EXPECT_TRUE(HasRoomOrSays(AnimationScript{}, AnimationScript::MaxLines, "Wave 2", hooks));
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(HasRoomOrSays(AnimationScript{}, AnimationScript::MaxLines + 1L, "Wave 2", hooks));
    EXPECT_EQ(told.size(), 1u);

    // A Bounce that ends on 32767 lines: 2 * (16382 + 1 + 1) - 1.
    AnimationScript start;
    while (start.LineCount() < 16382) {
        start.AppendLine(NewLine("x"));
    }
    const auto run = RunEffects("a", "", false, {{"Bounce", "1", ""}}, true, start);
    EXPECT_EQ(run.script.LineCount(), AnimationScript::MaxLines);
    EXPECT_TRUE(run.notices.empty());
}

// Wave 2 built step by step, every candidate as a string: the frames the engine must give.
Texts Wave2Frames(const std::string& name, std::string clanTag, bool reverse) {
    // Has its own test for a code, so that an error in the shared helper cannot hide by being in
    // both the engine and the model.
    const auto codeAt = [](std::string_view t, size_t i) {
        return i + 1 < t.size() && t[i] == '^' && t[i + 1] >= '0' && t[i + 1] <= '9';
    };
    Texts frames;
    std::string prev;
    for (size_t i = 0; i < name.size(); ++i) {
        // Steps over the caret so that the text is cut after the digit: a code and its digit are
        // added as one step.
        i += codeAt(name, i) ? 1 : 0;
        // Happens at most once, because the tag then starts with a code itself.
        if (reverse && !codeAt(clanTag, 0)) {
            clanTag = "^0" + clanTag;
        }
        std::string c = reverse ? name.substr(0, i + 1) + clanTag : clanTag + name.substr(0, i + 1);
        // Of two codes at the start only the second has an effect, so the first is dropped: "^1"
        // before "^0[T]" becomes "^0[T]".
        if (c.size() >= 3 && c[0] == '^' && c[2] == '^') {
            c.erase(0, 2);
        }
        // Leaves out a candidate that adds only one blank to the one before, and one whose last
        // but one character is a caret. The second rule covers any character after the caret, so
        // "a^b" ends with the frame "a^", and in reverse an empty tag gives no frames because each
        // candidate ends in ^0.
        if (!c.empty() && TrimTrailingBlanks(c) != prev &&
            !(c.size() >= 2 && c[c.size() - 2] == '^')) {
            frames.push_back(c);
        }
        // Kept untrimmed, and also when no frame was added. For "a  b" the candidate "a " equals
        // "a" once trimmed and is skipped, but "a  " trims to "a", which differs from "a ", and so
        // becomes a frame.
        prev = c;
    }
    return frames;
}

// Every text of up to `most` bytes over the letters.
std::vector<std::string> AllTexts(std::string_view letters, size_t most) {
    std::vector<std::string> texts{""};
    // The list grows while it is read: each text shorter than most is followed later by itself
    // plus every letter. Indexing is needed because push_back may move the elements, which would
    // leave an iterator or reference dangling.
    for (size_t from = 0; from < texts.size(); ++from) {
        if (texts[from].size() < most) {
            for (char c : letters) {
                texts.push_back(texts[from] + c);
            }
        }
    }
    return texts;
}

TEST(RunEffectList, Wave2GivesTheFramesOfEveryCandidateBuilt) {
    // A blank, a caret, a digit and a letter are enough to form codes, doubled codes, lone carets
    // and trailing blanks. That is 21 tags, 1365 names and two layouts, 57330 runs, so it stops at
    // the first mismatch.
    for (const std::string& clanTag : AllTexts(" ^1a", 2)) {
        for (const std::string& name : AllTexts(" ^1a", 5)) {
            for (bool reverse : {false, true}) {
                const auto run = RunEffects(name, clanTag, reverse, {{"Wave 2", "", ""}});
                ASSERT_EQ(TextsOf(run.script), Wave2Frames(name, clanTag, reverse))
                    << '"' << name << "\" \"" << clanTag << "\" " << reverse;
            }
        }
    }
}

// Runs the effect on a name of 32768 bytes with 64 MB more than the process holds; 0 when it
// is refused as it should be.
[[noreturn]] void RefuseWithLittleMemory(const char* effect) {
    const testing::MemoryLimit limit(rlim_t{64} << 20);
    // 32768 letters need one frame more than the script can hold. Built one after the other, Wave
    // 2's frames would add up to 32768 * 32769 / 2 bytes, about 537 million, far beyond the memory
    // allowed here.
    const auto run = RunEffects(std::string(32768, 'a'), "", false, {{effect, "", ""}});
    // The exit code is the only result the parent sees. If memory runs out first, this line is not
    // reached and the code is not 0.
    std::exit(run.script.LineCount() == 0 && run.notices.size() == 1 ? 0 : 1);
}

// Refusing a Wave that cannot fit must not first build its frames: for a name of 32768 bytes
// they take hundreds of megabytes.
TEST(RunEffectListDeathTest, AWaveThatCannotFitIsRefusedWithoutBuildingItsFrames) {
    if (testing::UnderAddressSanitizer) {
        GTEST_SKIP() << "the sanitizer maps memory of its own";
    }
    // EXPECT_EXIT runs the call in a child process, so neither the memory limit nor the exit
    // touches the other tests.
    EXPECT_EXIT(RefuseWithLittleMemory("Wave 2"), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RefuseWithLittleMemory("Wave forward"), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace cmq
