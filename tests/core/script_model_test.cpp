/*
 * Checks an animation script as a list of lines addressed from 1, together with the selected
 * position that has to follow its line through edits; position 0 stands for no selection. Small
 * cases pin down single rules, while the last test puts a script and a plain vector through the
 * same random edits and compares them after each step. Line texts serve as identities, so a test
 * can tell which line is meant once positions have shifted.
 */
#include "script_model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace cmq {
namespace {

// A refused append is recorded as a failure but does not stop the building: the ASSERT macros
// return without a value and so cannot stand in a function that returns one.
AnimationScript ScriptOf(std::initializer_list<const char*> texts) {
    AnimationScript script;
    for (const char* text : texts) {
        EXPECT_TRUE(script.AppendLine(NewLine(text)));
    }
    return script;
}

std::string SelectedText(const AnimationScript& script) {
    return script.GetLine(script.SelectedPosition()).Text;
}

TEST(AnimationScript, EmptyScriptHasNoSelection) {
    AnimationScript script;
    EXPECT_EQ(script.LineCount(), 0);
    EXPECT_EQ(script.SelectedPosition(), 0);
}

TEST(AnimationScript, FirstLineBecomesSelectedAndLaterAppendsDoNotMoveIt) {
    AnimationScript script;
    script.AppendLine(NewLine("a"));
    EXPECT_EQ(script.SelectedPosition(), 1);
    script.AppendLine(NewLine("b"));
    // With two lines present, 3 is one past the end, the last place an insert accepts, so this
    // works as an append.
    script.InsertLine(3, NewLine("c"));
    EXPECT_EQ(script.LineCount(), 3);
    EXPECT_EQ(script.SelectedPosition(), 1);
    EXPECT_EQ(script.GetLine(3).Text, "c");
}

TEST(AnimationScript, SelectionFollowsItsLineOnInsertAndRemove) {
    AnimationScript script = ScriptOf({"a", "b", "c"});
    ASSERT_TRUE(script.SelectLine(2));
    // Inserting above b moves it from 2 to 3. The two removals at 1 then take out new and a, which
    // brings b to 1.
    script.InsertLine(1, NewLine("new"));
    EXPECT_EQ(script.SelectedPosition(), 3);
    EXPECT_EQ(SelectedText(script), "b");
    script.RemoveLine(1);
    script.RemoveLine(1);
    EXPECT_EQ(script.SelectedPosition(), 1);
    EXPECT_EQ(SelectedText(script), "b");
}

TEST(AnimationScript, InsertAtSelectedPositionKeepsTheSelectedLine) {
    AnimationScript script = ScriptOf({"a", "b"});
    // The first line is the selected one here. The insert lands on its position, a moves to 2, and
    // the selection goes with it instead of passing to the new line.
    script.InsertLine(1, NewLine("new"));
    EXPECT_EQ(script.GetLine(1).Text, "new");
    EXPECT_EQ(script.SelectedPosition(), 2);
}

TEST(AnimationScript, RemovingTheSelectedLineSelectsAnother) {
    struct Case {
        int selected;
        int removed;
        const char* expected;
    };
    // Removing 2 selects c, which moves up into the freed position. Removing 3 leaves nothing
    // there, so the selection falls back to b. Removing 1 selects b, again the line that moves up.
    for (const Case& c : {Case{2, 2, "c"}, Case{3, 3, "b"}, Case{1, 1, "b"}}) {
        AnimationScript script = ScriptOf({"a", "b", "c"});
        script.SelectLine(c.selected);
        script.RemoveLine(c.removed);
        EXPECT_EQ(SelectedText(script), c.expected) << "removed " << c.removed;
    }
}

TEST(AnimationScript, RemovingTheOnlyLineOrClearingLeavesNoSelection) {
    AnimationScript script = ScriptOf({"a"});
    script.RemoveLine(1);
    EXPECT_EQ(script.SelectedPosition(), 0);
    script = ScriptOf({"a", "b"});
    script.ClearLines();
    EXPECT_EQ(script.LineCount(), 0);
    EXPECT_EQ(script.SelectedPosition(), 0);
}

TEST(AnimationScript, SettersChangeOneFieldOnly) {
    AnimationScript script;
    script.AppendLine({"^1abc", "20", "[none]"});
    script.SetLineText(1, "");
    EXPECT_EQ(script.GetLine(1), (ScriptLine{"", "20", "[none]"}));
    script.SetLineTime(1, "30");
    EXPECT_EQ(script.GetLine(1), (ScriptLine{"", "30", "[none]"}));
}

TEST(AnimationScript, LinesKeepEmptyFieldsAndDuplicates) {
    AnimationScript script;
    script.AppendLine({"x", "", ""});
    script.AppendLine({"x", "", ""});
    EXPECT_EQ(script.LineCount(), 2);
    EXPECT_EQ(script.GetLine(1), script.GetLine(2));
    EXPECT_EQ(script.GetLine(2), (ScriptLine{"x", "", ""}));
}

TEST(AnimationScript, PositionsOutOfRangeChangeNothing) {
    AnimationScript script = ScriptOf({"a", "b"});
    const AnimationScript before = script;
    EXPECT_FALSE(script.InsertLine(0, NewLine("x")));
    // Two lines leave the places 1 to 3 for an insert but only 1 to 2 for the other calls, so 4 is
    // the first refused here and 3 the first refused below.
    EXPECT_FALSE(script.InsertLine(4, NewLine("x")));
    EXPECT_FALSE(script.RemoveLine(0));
    EXPECT_FALSE(script.RemoveLine(3));
    EXPECT_FALSE(script.SetLineText(3, "x"));
    EXPECT_FALSE(script.SetLineTime(-1, "x"));
    EXPECT_FALSE(script.SelectLine(3));
    EXPECT_EQ(script, before);
    EXPECT_EQ(script.GetLine(7), ScriptLine{});
}

TEST(AnimationScript, RefusesToPassTheLineLimit) {
    AnimationScript script;
    for (int i = 0; i < AnimationScript::MaxLines; ++i) {
        ASSERT_TRUE(script.AppendLine(NewLine("a")));
    }
    EXPECT_FALSE(script.AppendLine(NewLine("b")));
    // Both forms of append and the insert must keep the limit. The insert names a valid position,
    // so only the limit can refuse it.
    EXPECT_FALSE(script.AppendLine("b", DefaultTime, DefaultAction));
    EXPECT_FALSE(script.InsertLine(1, NewLine("b")));
    EXPECT_EQ(script.LineCount(), AnimationScript::MaxLines);
    EXPECT_EQ(script.GetLine(1).Text, "a");
    EXPECT_FALSE(script.HasRoomFor(1));
    // The limit counts the lines present, not those ever added: one removal makes room for one
    // append.
    script.RemoveLine(1);
    EXPECT_TRUE(script.AppendLine(NewLine("b")));
}

TEST(AnimationScript, LinesStayWhereTheyAreWhileOthersComeAndGo) {
    AnimationScript script = ScriptOf({"a", "b", "c"});
    // The address is kept across the edits. Line b starts at 2, a hundred inserts at 1 push it to
    // 102 and one removal brings it to 101, where the same object must be found.
    const ScriptLine* b = &script.LineAt(2);
    for (int i = 0; i < 100; ++i) {
        script.InsertLine(1, NewLine("x"));
    }
    script.RemoveLine(1);
    EXPECT_EQ(&script.LineAt(101), b);
    EXPECT_EQ(b->Text, "b");
}

// Random edits against a plain vector of lines: removed lines' room is reused, copies and
// moves carry every line, and nothing of a removed line shows again.
TEST(AnimationScript, EditsMatchAPlainListOfLines) {
    // The fixed seed repeats the same edits in each run of a build, so a failing step can be
    // reached again.
    std::mt19937 random(7);
    AnimationScript script;
    std::vector<ScriptLine> expected;
    // Gives 0 to below - 1, so below must not be 0; that is why the cases that draw from count
    // check it first.
    const auto some = [&](int below) { return static_cast<int>(random() % below); };
    const auto line = [&] {
        // Some Texts fit in a string of their own, some need room on the heap.
        return ScriptLine{std::string(static_cast<size_t>(some(40)), char('a' + some(26))),
                          std::to_string(some(100)), some(2) ? DefaultAction : ""};
    };
    for (int step = 0; step < 20000; ++step) {
        const int count = static_cast<int>(expected.size());
        // Three of the eight numbers add a line and two remove one, so the script tends to grow. A
        // lasting clear comes about once in 1600 steps, one in 8 times one in 200.
        switch (some(8)) {
        case 0:
        case 1: {
            // There is one more place to insert than there are lines: with three lines p runs from
            // 1 to 4. The vector counts from 0, hence p - 1.
            const int p = 1 + some(count + 1);
            ScriptLine made = line();
            expected.insert(expected.begin() + (p - 1), made);
            ASSERT_TRUE(script.InsertLine(p, made));
            break;
        }
        case 2: {
            const ScriptLine made = line();
            expected.push_back(made);
            ASSERT_TRUE(script.AppendLine(made.Text, made.Time, made.Action));
            break;
        }
        case 3:
        case 4:
            if (count > 0) {
                const int p = 1 + some(count);
                expected.erase(expected.begin() + (p - 1));
                ASSERT_TRUE(script.RemoveLine(p));
            }
            break;
        case 5:
            if (count > 0) {
                const int p = 1 + some(count);
                expected[static_cast<size_t>(p - 1)].Text = line().Text;
                script.SetLineText(p, expected[static_cast<size_t>(p - 1)].Text);
            }
            break;
        case 6: {
            // The lines survive only in the copy while the script is cleared, so one lost in
            // copying or moving back shows in the comparison below.
            AnimationScript copy = script;
            script.ClearLines();
            script = std::move(copy);
            break;
        }
        default:
            if (some(200) == 0) {
                expected.clear();
                script.ClearLines();
            }
        }
        ASSERT_EQ(script.Lines(), expected) << "after step " << step;
    }
}

} // namespace
} // namespace cmq
