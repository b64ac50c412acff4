/*
 * Applies edits to a small script and checks the texts, the selection and the way back. ApplyEdit
 * changes the script in place and returns the inverse edit; applying that undoes the change and
 * returns the edit that redoes it, so undo and redo take the same path. EditFits tells beforehand
 * whether an edit can be applied, and a refused edit has to leave the script as it was. Positions
 * count from 1, and 0 stands for no line.
 */
#include "script_edit.h"

#include <gtest/gtest.h>

namespace cmq {
namespace {

AnimationScript ScriptOf(std::initializer_list<ScriptLine> lines, int selected) {
    AnimationScript script;
    for (const ScriptLine& line : lines) {
        script.AppendLine(line);
    }
    // The selection comes last, when the line it names exists.
    script.SelectLine(selected);
    return script;
}

const AnimationScript Three =
    ScriptOf({{"^1a", "15", "[none]"}, {"b", "", ""}, {"c", "7", "x"}}, 2);

struct EditCase {
    const char* name;
    ScriptEdit edit;
    std::vector<std::string> textsAfter;
    int selectedAfter;
};

TEST(ApplyEdit, AppliesAndItsInverseGivesTheScriptBack) {
    const std::vector<EditCase> cases{
        {"insert at the top",
         InsertLines{1, {NewLine("n1"), NewLine("n2")}},
         {"n1", "n2", "^1a", "b", "c"},
         4},
        {"insert at the end, selecting it",
         InsertLines{4, {NewLine("n")}, 4},
         {"^1a", "b", "c", "n"},
         4},
        {"insert nothing at the end", InsertLines{4, {}}, {"^1a", "b", "c"}, 2},
        {"remove the selected line", RemoveLines{2, 1}, {"^1a", "c"}, 2},
        {"remove all", RemoveLines{1, 3}, {}, 0},
        {"set a Text", SetLineField{3, LineField::Text, "^2z"}, {"^1a", "b", "^2z"}, 2},
        {"set a Time, selecting its line",
         SetLineField{1, LineField::Time, "40", 1},
         {"^1a", "b", "c"},
         1},
        {"set an Action", SetLineField{2, LineField::Action, "fly"}, {"^1a", "b", "c"}, 2},
        {"replace the whole script", ReplaceScript{ScriptOf({NewLine("w")}, 1)}, {"w"}, 1},
        {"replace by nothing", ReplaceScript{}, {}, 0},
    };
    for (const auto& c : cases) {
        AnimationScript script = Three;
        EXPECT_TRUE(EditFits(script, c.edit)) << c.name;
        auto inverse = ApplyEdit(script, c.edit);
        ASSERT_TRUE(inverse) << c.name;
        std::vector<std::string> texts;
        for (const ScriptLine& line : script.Lines()) {
            texts.push_back(line.Text);
        }
        EXPECT_EQ(texts, c.textsAfter) << c.name;
        EXPECT_EQ(script.SelectedPosition(), c.selectedAfter) << c.name;

        auto redo = ApplyEdit(script, std::move(*inverse));
        ASSERT_TRUE(redo) << c.name;
        EXPECT_EQ(script, Three) << c.name;
        // The redo has to bring back the selection too, including one the edit itself asks for,
        // such as the 4 in the second case.
        ASSERT_TRUE(ApplyEdit(script, std::move(*redo))) << c.name;
        EXPECT_EQ(script.SelectedPosition(), c.selectedAfter) << c.name << " (redone)";
    }
}

TEST(ApplyEdit, AnEditThatDoesNotFitChangesNothing) {
    const std::vector<std::pair<const char*, ScriptEdit>> cases{
        {"insert past the end", InsertLines{5, {NewLine("x")}}},
        {"insert before the start", InsertLines{0, {NewLine("x")}}},
        {"remove past the end", RemoveLines{3, 2}},
        {"remove a negative count", RemoveLines{1, -1}},
        {"remove at no line", RemoveLines{0, 1}},
        {"remove after the last line", RemoveLines{4, 1}},
        {"set a line that is not there", SetLineField{4, LineField::Text, "x"}},
    };
    for (const auto& [name, edit] : cases) {
        AnimationScript script = Three;
        EXPECT_FALSE(EditFits(script, edit)) << name;
        EXPECT_FALSE(ApplyEdit(script, edit)) << name;
        EXPECT_EQ(script, Three) << name;
    }
}

TEST(ApplyEdit, InsertBeyondTheLineLimitIsRefusedWhole) {
    AnimationScript script;
    ASSERT_TRUE(ApplyEdit(
        script,
        InsertLines{1, std::vector<ScriptLine>(AnimationScript::MaxLines - 1, NewLine("x"))}));
    // One line is still free, but the two are refused together and not cut down to the one that
    // fits.
    EXPECT_FALSE(ApplyEdit(script, InsertLines{1, {NewLine("a"), NewLine("b")}}));
    EXPECT_EQ(script.LineCount(), AnimationScript::MaxLines - 1);
    EXPECT_TRUE(ApplyEdit(script, InsertLines{1, {NewLine("a")}}));
}

TEST(TouchedPosition, NamesTheLineAnEditChanges) {
    EXPECT_EQ(TouchedPosition(InsertLines{3, {NewLine("x")}}), 3);
    // An insert of nothing touches no line. A replacement, further down, gives the selected
    // position of the script it brings, 2 for Three.
    EXPECT_EQ(TouchedPosition(InsertLines{3, {}}), 0);
    EXPECT_EQ(TouchedPosition(RemoveLines{2, 1}), 2);
    EXPECT_EQ(TouchedPosition(SetLineField{4, LineField::Time, "1"}), 4);
    EXPECT_EQ(TouchedPosition(ReplaceScript{Three}), 2);
}

} // namespace
} // namespace cmq
