/*
 * Runs the Rainbow, Sweep, Typewriter and Scroll effects through the effect engine and checks the
 * frames they add to a script. The Apply helpers do the running: they call RunEffectList with
 * recording hooks and hand back the new lines' texts, the notices and the notes. Golden tables pin
 * exact frames for short names, while later tests generate names of up to 35 visible characters
 * and check properties, such as colors moving on by one run per frame. The rest covers what is
 * refused: bad parameters, frames over 35 bytes and scripts without room for the effect.
 */
#include "color_effects.h"

#include "effect_engine.h"
#include "effect_table.h"
#include "engine_profile.h"

#include <gtest/gtest.h>

namespace cmq {
namespace {

using Texts = std::vector<std::string>;

// What one run added and said. A refusal lands in Notices; Notes holds remarks about an effect
// that was still added, such as Rainbow coloring two letters at a time.
struct Outcome {
    Texts Frames;
    Texts Notices;
    Texts Notes;
};

// The script comes in by value, so a caller's prefilled script stays as it was. Every line an
// effect here adds must carry time "15" and action "[none]", which is checked on the way so that
// the tests need to compare only the texts.
Outcome Apply(const std::string& name, const std::string& clanTag, bool reverse,
              const std::vector<EffectSpec>& effects, Engine engine = Engine::Retail,
              AnimationScript script = {}) {
    Outcome out;
    EffectHooks hooks;
    hooks.Notify = [&out](const std::string& text) { out.Notices.push_back(text); };
    hooks.Note = [&out](const std::string& text) { out.Notes.push_back(text); };
    hooks.NameEngine = engine;
    // Lines are counted from 1, so the effect's own lines run from before + 1 to the new
    // LineCount. Without this mark, a prefilled script's lines would show up as frames.
    const int before = script.LineCount();
    RunEffectList(name, clanTag, reverse, effects, script, hooks);
    for (int i = before + 1; i <= script.LineCount(); ++i) {
        const ScriptLine& line = script.LineAt(i);
        EXPECT_EQ(line.Time, "15");
        EXPECT_EQ(line.Action, "[none]");
        out.Frames.push_back(line.Text);
    }
    return out;
}

// Shorthand for a list of one effect on the retail engine, starting from an empty script.
Outcome Apply(const std::string& name, const std::string& effect, const std::string& parameter1,
              const std::string& clanTag = "", bool reverse = false) {
    return Apply(name, clanTag, reverse, {{effect, parameter1, "0"}});
}

struct GoldenCase {
    const char* What;
    const char* Name;
    const char* ClanTag;
    bool Reverse;
    const char* Effect;
    const char* Parameter1;
    Texts Frames;
};

// Written out by hand: codes only where the color changes, never before a blank.
TEST(ColorEffects, GoldenFramesOfShortNames) {
    // Rainbow: letter j of frame f takes the cycle's color at j - f, wrapping round. With the
    // default cycle 132546, frame 1 starts with 6, then 1 and 3, hence "^6a^1b^3c". Sweep: the
    // band's last letter is letter f, so "5,2" on "abcd" shows one letter of the band in frame 0
    // and two from then on, four frames in total. Scroll: one window per starting place in the
    // ring of the name and three blanks; the ring "a   " has four places, so a window of 6 gives
    // four frames and shows the letter twice in some of them.
    const GoldenCase cases[] = {
        {"default cycle",
         "abc",
         "",
         false,
         "Rainbow",
         "",
         {"^1a^3b^2c", "^6a^1b^3c", "^4a^6b^1c", "^5a^4b^6c", "^2a^5b^4c", "^3a^2b^5c"}},
        {"blank keeps its place", "a b", "", false, "Rainbow", "12", {"^1a ^2b", "^2a ^1b"}},
        {"one letter", "x", "", false, "Rainbow", "123", {"^1x", "^3x", "^2x"}},
        {"own codes replaced", "^5a^6b", "", false, "Rainbow", "12", {"^1a^2b", "^2a^1b"}},
        {"white after a plain tag needs no code",
         "ab",
         "[T]",
         false,
         "Rainbow",
         "17",
         {"[T]^1a^7b", "[T]a^1b"}},
        {"reverse guards the tag",
         "ab",
         "[T]",
         true,
         "Rainbow",
         "12",
         {"^1a^2b^0[T]", "^2a^1b^0[T]"}},
        {"band of one", "abc", "", false, "Sweep", "3", {"^3a^7bc", "a^3b^7c", "ab^3c"}},
        {"band on own colors",
         "^1ab^2c",
         "",
         false,
         "Sweep",
         "3",
         {"^3a^1b^2c", "^1a^3b^2c", "^1ab^3c"}},
        {"band of two",
         "abcd",
         "",
         false,
         "Sweep",
         "5,2",
         {"^5a^7bcd", "^5ab^7cd", "a^5bc^7d", "ab^5cd"}},
        {"band passes blanks", "a b", "", false, "Sweep", "1", {"^1a ^7b", "a ^1b"}},
        {"typed in and out",
         "^1ab c",
         "",
         false,
         "Typewriter",
         "",
         {"^1a", "^1ab", "^1ab c", "^1ab", "^1a"}},
        {"typed in", "^1ab c", "", false, "Typewriter", "in", {"^1a", "^1ab", "^1ab c"}},
        {"typed out", "^1ab c", "", false, "Typewriter", "out", {"^1ab c", "^1ab", "^1a"}},
        {"typed after the tag's color",
         "ab",
         "^4[T]",
         false,
         "Typewriter",
         "both",
         {"^4[T]a", "^4[T]ab", "^4[T]a"}},
        {"one letter typed", "x", "", false, "Typewriter", "both", {"x"}},
        // Without its own code the caret would make a code of the 2.
        {"a caret shown before a digit",
         "^1^2",
         "^1[T]",
         false,
         "Typewriter",
         "in",
         {"^1[T]^", "^1[T]^1^2"}},
        // The ring "ab" and three blanks; a window on blanks alone is left out, and leading
        // blanks are held by a code, which the game would drop otherwise.
        {"marquee", "ab", "", false, "Scroll", "3", {"ab ", "b  ", "^7  a", "^7 ab"}},
        {"marquee after a tag",
         "^1ab",
         "[T]",
         false,
         "Scroll",
         "2",
         {"[T]^1ab", "[T]^1b ", "[T] ^1a"}},
        {"marquee before the tag", "ab", "", true, "Scroll", "2", {"ab^0", "b ^0", "^7 a^0"}},
        {"window wider than the ring",
         "a",
         "",
         false,
         "Scroll",
         "6",
         {"a   a ", "^7   a  ", "^7  a   ", "^7 a   a"}},
    };
    // Notices and notes must be empty too, so a case fails if its effect shows the right frames
    // but also reports a wider run of letters.
    for (const GoldenCase& c : cases) {
        const Outcome out = Apply(c.Name, c.Effect, c.Parameter1, c.ClanTag, c.Reverse);
        EXPECT_EQ(out.Frames, c.Frames) << c.Effect << ": " << c.What;
        EXPECT_EQ(out.Notices, Texts{}) << c.Effect << ": " << c.What;
        EXPECT_EQ(out.Notes, Texts{}) << c.Effect << ": " << c.What;
    }
}

// A name of nothing but codes and blanks is no error: nothing is added and nothing is said, even
// though a clan tag is there to show.
TEST(ColorEffects, NameWithoutLettersGivesNoFrameAndNoNotice) {
    for (const char* effect : {"Rainbow", "Sweep", "Typewriter", "Scroll"}) {
        for (const char* name : {"", "^1", "   ", "^3 ^4"}) {
            // The parameter is the effect's own example from the table. Sweep and Scroll refuse an
            // empty one, and that notice would hide what this test is about.
            const Outcome out =
                Apply(name, "[T]", false,
                      {{effect, std::string(FindEffect(effect)->Parameter1.Example), ""}});
            EXPECT_EQ(out.Frames, Texts{}) << effect << " \"" << name << '"';
            EXPECT_EQ(out.Notices, Texts{}) << effect << " \"" << name << '"';
        }
    }
}

TEST(ColorEffects, ReverseLayoutKeepsTheGuardedTagForLaterEffects) {
    // Typewriter puts ^0 before the plain tag in the reverse layout. Wave 2 guards a tag too, but
    // only one that does not start with a code, so its frames must show a single ^0 and the name
    // as it was.
    const Outcome out = Apply("ab", "[T]", true, {{"Typewriter", "in", ""}, {"Wave 2", "", ""}});
    EXPECT_EQ(out.Frames, (Texts{"a^0[T]", "ab^0[T]", "a^0[T]", "ab^0[T]"}));
}

struct RefusedCase {
    const char* Effect;
    Texts Values;
};

// The wizard and the tool both learn the allowed values from the refusal.
TEST(ColorEffects, ParameterOutsideTheAllowedValuesIsRefusedAndAddsNothing) {
    // The values sit just outside each rule: 36 colors for Rainbow, width 0 or 36 for Sweep and
    // Scroll, a second digit in Sweep's color. "0010" is refused although it reads as 10, and "IN"
    // shows that case counts.
    const RefusedCase cases[] = {
        {"Rainbow", {"12a", "1,2", "^12", "123456789012345678901234567890123456"}},
        {"Sweep", {"", "x", "33", "3,", "3,0", "3,36", "3;2", "3,2,1"}},
        {"Typewriter", {"IN", "up", "0", "in out"}},
        {"Scroll", {"", "0", "36", "-1", "1.5", "ten", "0010"}},
    };
    for (const RefusedCase& c : cases) {
        const EffectInfo* info = FindEffect(c.Effect);
        ASSERT_NE(info, nullptr);
        for (const std::string& value : c.Values) {
            EXPECT_FALSE(info->Parameter1.Takes(value)) << c.Effect << " \"" << value << '"';
            // Wave 2 follows in the list to show that a refusal skips just its own effect: "a" and
            // "ab" are Wave 2's frames, and any further frame would come from the refused one.
            const Outcome out = Apply("ab", "", false, {{c.Effect, value, ""}, {"Wave 2", "", ""}});
            EXPECT_EQ(out.Frames, (Texts{"a", "ab"})) << c.Effect << " \"" << value << '"';
            EXPECT_EQ(out.Notices, Texts{RefusedParameterText(c.Effect, value)});
        }
    }
    // Spelled out once in full, because the loop above compares the notice with the same function
    // that may have produced it and would not see a change in the wording.
    EXPECT_EQ(RefusedParameterText("Scroll", "0"),
              "Scroll cannot use \"0\": Parameter 1 is a window width of 1 to 35 (for example: "
              "10).");
    EXPECT_EQ(RefusedParameterText("Typewriter", "up"),
              "Typewriter cannot use \"up\": Parameter 1 is in, out or both (for example: in).");
}

TEST(ColorEffects, RainbowColorsRunsOfLettersUntilEveryFrameFits) {
    // Twelve letters and a code each would take 36 bytes.
    const Outcome two = Apply("abcdefghijkl", "Rainbow", "");
    // Two letters a color take 12 + 6 * 2 = 24 bytes. The note is not a refusal: the frames are
    // still added.
    EXPECT_EQ(two.Notes,
              Texts{"Rainbow: 2 letters a colour, so that each frame fits the game's 35 bytes"});
    ASSERT_EQ(two.Frames.size(), 6u);
    EXPECT_EQ(two.Frames[0], "^1ab^3cd^2ef^5gh^4ij^6kl");
    EXPECT_EQ(two.Frames[1], "^6ab^1cd^3ef^2gh^5ij^4kl");
    // Eleven letters still fit one a color.
    EXPECT_EQ(Apply("abcdefghijk", "Rainbow", "").Notes, Texts{});
    // A clan tag takes its share of the bytes.
    const Outcome three = Apply("abcdefghijklmnop", "Rainbow", "", "[QRX]");
    // The tag's 5 bytes and the 16 letters make 21. Two letters a color need 8 codes, 21 + 16 = 37
    // bytes, which is too long; three need 6 codes, 21 + 12 = 33, which fits.
    EXPECT_EQ(three.Notes,
              Texts{"Rainbow: 3 letters a colour, so that each frame fits the game's 35 bytes"});
    EXPECT_EQ(three.Frames.at(0), "[QRX]^1abc^3def^2ghi^5jkl^4mno^6p");
}

TEST(ColorEffects, NameThatCannotFitEvenInOneColorIsRefused) {
    // One code for the whole name is the least Rainbow can use, and 34 + 2 = 36 bytes is one too
    // many. No wider run could help, so the effect is refused.
    const std::string letters34(34, 'a');
    const Outcome rainbow = Apply(letters34, "Rainbow", "");
    EXPECT_EQ(rainbow.Frames, Texts{});
    EXPECT_EQ(rainbow.Notices, Texts{"Rainbow cannot be added: even one colour for the whole name "
                                     "passes the game's 35 bytes."});
    // Sweep needs two codes around its band, so 32 letters make 36 bytes. With 31 letters the
    // longest frame is exactly 35 and the effect gives one frame per letter.
    const Outcome sweep = Apply(std::string(32, 'a'), "Sweep", "3");
    EXPECT_EQ(sweep.Frames, Texts{});
    EXPECT_EQ(sweep.Notices, Texts{"Sweep cannot be added: its frame \"^3a^7" +
                                   std::string(31, 'a') + "\" would pass the game's 35 bytes."});
    EXPECT_EQ(Apply(std::string(31, 'a'), "Sweep", "3").Frames.size(), 31u);
    // Plain letters need no codes when typed, so the limit is the name itself: 36 letters are
    // refused and 35 give 35 frames.
    EXPECT_EQ(Apply(std::string(36, 'a'), "Typewriter", "in").Notices.size(), 1u);
    EXPECT_EQ(Apply(std::string(35, 'a'), "Typewriter", "in").Frames.size(), 35u);
    // The name shows 34 characters, just the window's width, but its two codes bring the first
    // frame to 38 bytes.
    EXPECT_EQ(Apply("^1a^2b" + std::string(32, 'c'), "Scroll", "34").Notices.size(), 1u);
}

TEST(ColorEffects, FitIsMeasuredAsTheChosenEngineCleansTheName) {
    // The retail game drops black codes; RtcwPro keeps them.
    const std::string name(34, 'a');
    // A cycle of one color gives one frame, "^0" and 34 letters. That is 36 bytes as written and
    // 34 once the code is dropped, so the same name fits one engine and is refused for the other.
    EXPECT_EQ(Apply(name, "", false, {{"Rainbow", "0", ""}}, Engine::Retail).Frames.size(), 1u);
    EXPECT_EQ(Apply(name, "", false, {{"Rainbow", "0", ""}}, Engine::RtcwPro).Notices.size(), 1u);
}

TEST(ColorEffects, RefusedBeforeBuildingWhenTheScriptWouldPassItsLines) {
    AnimationScript full;
    // Leaves room for five lines, one fewer than the six frames of the default cycle. The effect
    // must be refused whole, not cut to the five that would fit.
    for (int i = 0; i < AnimationScript::MaxLines - 5; ++i) {
        full.AppendLine(NewLine("x"));
    }
    const Outcome out = Apply("abc", "", false, {{"Rainbow", "", ""}}, Engine::Retail, full);
    EXPECT_EQ(out.Frames, Texts{});
    EXPECT_EQ(out.Notices, Texts{EffectTooLargeText("Rainbow")});
}

// The digit of the color each visible letter shows, blanks left out.
std::string LetterColors(const std::string& frame) {
    // White is the color before any code. After a code the next character counts as visible
    // whatever it is, as in StripColorCodes, so in "^1^2a" the second caret is a letter of color
    // 1. "^1a ^2b" gives "12". Leaving blanks out makes position j the j-th letter, which the
    // tests below rely on when they compare colors.
    std::string colors;
    char color = '7';
    for (size_t i = 0; i < frame.size(); ++i) {
        if (CodeAt(frame, i)) {
            color = frame[i + 1];
            i += 2;
        }
        if (i < frame.size() && frame[i] != ' ') {
            colors += color;
        }
    }
    return colors;
}

// Names of every visible length up to the game's 35: plain, with their own colors, with blanks.
std::vector<std::string> NamesUpTo35() {
    std::vector<std::string> names;
    // Here n counts visible characters, not bytes. A code before every fourth letter makes the
    // colored name longer: at n = 35 it has 9 codes and 53 bytes, so the longer ones meet the
    // refusals as well.
    for (int n = 1; n <= NameByteLimit; ++n) {
        std::string plain;
        std::string colored;
        std::string blanks;
        for (int k = 0; k < n; ++k) {
            const char letter = static_cast<char>('a' + k % 26);
            plain += letter;
            colored += (k % 4 == 0 ? "^" + std::to_string(1 + k % 6) : "") + letter;
            // Every fifth character from the third on is a blank, so some names, such as "ab ",
            // also end in one.
            blanks += k % 5 == 2 ? ' ' : letter;
        }
        names.insert(names.end(), {plain, colored, blanks});
    }
    return names;
}

// Counts what LetterColors gives a color to, so both can be used for the same index.
int Letters(const std::string& name) {
    const std::string visible = StripColorCodes(name);
    return static_cast<int>(visible.size()) -
           static_cast<int>(std::count(visible.begin(), visible.end(), ' '));
}

TEST(ColorEffects, EveryFrameOfANameUpTo35LettersFitsOrTheEffectIsRefused) {
    for (const std::string& name : NamesUpTo35()) {
        for (const EffectInfo& info : Effects()) {
            if (!info.MadeToFit) {
                continue;
            }
            // An empty parameter is a default for Rainbow and Typewriter but a refusal for Sweep
            // and Scroll. Either outcome must keep the rule below, and the example makes sure that
            // each effect also runs with a value it takes.
            const Outcome out = Apply(name, "", false, {{std::string(info.Name), "", ""}});
            const Outcome example =
                Apply(name, "", false,
                      {{std::string(info.Name), std::string(info.Parameter1.Example), ""}});
            for (const Outcome* o : {&out, &example}) {
                // Exactly one of the two must hold: frames without a notice, or a notice without
                // frames. Some frames together with a notice would mean a half-added effect. The
                // names here have at least one letter, so the silent empty result cannot occur.
                EXPECT_EQ(o->Frames.empty(), !o->Notices.empty()) << info.Name << " " << name;
                for (const std::string& frame : o->Frames) {
                    EXPECT_LE(CleanName(Engine::Retail, frame).Uncut, size_t{35})
                        << info.Name << " " << frame;
                }
            }
        }
    }
}

TEST(ColorEffects, RainbowAndSweepKeepTheLettersAndMoveTheirColors) {
    for (const std::string& name : NamesUpTo35()) {
        const std::string visible = StripColorCodes(name);
        const Outcome rainbow = Apply(name, "Rainbow", "1234");
        if (!rainbow.Frames.empty()) {
            ASSERT_EQ(rainbow.Frames.size(), 4u) << name;
            // The run length is read from the note itself: "Rainbow: " is 9 characters long, and
            // stoi stops at the blank after the number. No note means one letter a color.
            const int run = rainbow.Notes.empty() ? 1 : std::stoi(rainbow.Notes[0].substr(9));
            for (size_t f = 0; f < rainbow.Frames.size(); ++f) {
                EXPECT_EQ(StripColorCodes(rainbow.Frames[f]), visible) << name;
                // The next frame, the first after the last, is this one a run further on.
                const std::string now = LetterColors(rainbow.Frames[f]);
                const std::string next = LetterColors(rainbow.Frames[(f + 1) % 4]);
                ASSERT_EQ(now.size(), next.size());
                // With cycle 1234 and a run of 1, six letters show 123412 and then 412341: each
                // letter takes the color its neighbor on the left had. The first run has no such
                // neighbor and is left out. After the last frame f + 1 wraps to 0, which checks
                // that the loop closes without a jump.
                for (size_t j = static_cast<size_t>(run); j < now.size(); ++j) {
                    EXPECT_EQ(next[j], now[j - static_cast<size_t>(run)]) << name << " frame " << f;
                }
            }
        }
        const Outcome sweep = Apply(name, "Sweep", "2");
        if (!sweep.Frames.empty()) {
            EXPECT_EQ(static_cast<int>(sweep.Frames.size()), Letters(name)) << name;
            const std::string own = LetterColors(name);
            for (size_t f = 0; f < sweep.Frames.size(); ++f) {
                EXPECT_EQ(StripColorCodes(sweep.Frames[f]), visible) << name;
                // Only letter f may differ from the name's own colors. Blanks are not counted, so
                // the band never spends a frame on one.
                std::string expected = own;
                expected[f] = '2';
                EXPECT_EQ(LetterColors(sweep.Frames[f]), expected) << name;
            }
        }
    }
}

TEST(ColorEffects, TypewriterAndScrollShowTheNameAsItGoes) {
    for (const std::string& name : NamesUpTo35()) {
        const std::string visible = StripColorCodes(name);
        const int letters = Letters(name);
        const Outcome typed = Apply(name, "Typewriter", "both");
        // Only a name that is too long as it stands is refused.
        if (CleanName(Engine::Retail, name).Uncut > 35) {
            EXPECT_EQ(typed.Notices.size(), 1u) << name;
            continue;
        }
        // The full name is shown once, at the turn. Three letters give 2 * 3 - 1 = 5 frames
        // showing 1, 2, 3, 2 and 1 letters; frame 3 is past the turn and shows 5 - 3 = 2.
        ASSERT_EQ(static_cast<int>(typed.Frames.size()), 2 * letters - 1) << name;
        for (size_t f = 0; f < typed.Frames.size(); ++f) {
            const int shown = f < static_cast<size_t>(letters)
                                  ? static_cast<int>(f) + 1
                                  : 2 * letters - 1 - static_cast<int>(f);
            EXPECT_EQ(Letters(typed.Frames[f]), shown) << name;
            // Finding the text at position 0 means that it is the beginning of the name, so typing
            // never drops or reorders a character.
            EXPECT_EQ(visible.rfind(StripColorCodes(typed.Frames[f]), 0), 0u) << name;
            EXPECT_EQ(LetterColors(name).substr(0, static_cast<size_t>(shown)),
                      LetterColors(typed.Frames[f]))
                << name;
        }
        const Outcome scroll = Apply(name, "Scroll", "8");
        // The ring is at least 4 long, so a window of 8 may run round it more than once. It starts
        // at most ring - 1 in, and four copies hold it from any start: for a ring of 4, 3 + 8 = 11
        // of 16 characters.
        const std::string ring = visible + "   ";
        for (const std::string& frame : scroll.Frames) {
            const std::string shown = StripColorCodes(frame);
            ASSERT_EQ(shown.size(), 8u) << frame;
            EXPECT_NE((ring + ring + ring + ring).find(shown), std::string::npos) << frame;
        }
        // One frame for each starting place is the most there can be; a refused Scroll has none
        // and passes as well.
        EXPECT_LE(scroll.Frames.size(), ring.size()) << name;
    }
}

} // namespace
} // namespace cmq
