#include "text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace cmq {
namespace {

std::vector<std::string> LinesOf(const TextLines& lines) {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.Count(); ++i) {
        out.emplace_back(lines.Line(i));
    }
    return out;
}

TEST(TextLines, SplitsAtLineFeedsAndDropsTheCarriageReturnBeforeOne) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        size_t longest;
        bool tabs;
    };
    const std::vector<Case> cases{
        {"empty", "", {""}, 0, false},
        {"one line", "abc", {"abc"}, 3, false},
        {"CR LF", "set name \"a\"\r\nwait 15\r\n", {"set name \"a\"", "wait 15", ""}, 12, false},
        {"LF alone", "a\n\nbc", {"a", "", "bc"}, 2, false},
        {"a CR not before LF stays", "a\rb\r", {"a\rb\r"}, 4, false},
        {"a tab", "a\tb\nc", {"a\tb", "c"}, 3, true},
    };
    for (const Case& c : cases) {
        const TextLines lines(c.bytes);
        EXPECT_EQ(LinesOf(lines), c.lines) << c.name;
        EXPECT_EQ(lines.LongestAtFirst(), c.longest) << c.name;
        EXPECT_EQ(lines.TabsAtFirst(), c.tabs) << c.name;
        EXPECT_EQ(lines.End(), (TextPosition{c.lines.size() - 1, c.lines.back().size()})) << c.name;
    }
}

TEST(TextLines, ReplaceEditsTheLinesAndGivesThePlaceAfterTheText) {
    struct Case {
        const char* name;
        TextPosition from;
        TextPosition to;
        std::string text;
        std::vector<std::string> lines;
        TextPosition after;
    };
    // Starting from "ab", "cd", "ef".
    const std::vector<Case> cases{
        {"insert in a line", {0, 1}, {0, 1}, "X", {"aXb", "cd", "ef"}, {0, 2}},
        {"insert at a line's end", {1, 2}, {1, 2}, "!", {"ab", "cd!", "ef"}, {1, 3}},
        {"delete in a line", {1, 0}, {1, 1}, "", {"ab", "d", "ef"}, {1, 0}},
        {"split a line", {0, 1}, {0, 1}, "\n", {"a", "b", "cd", "ef"}, {1, 0}},
        {"join two lines", {0, 2}, {1, 0}, "", {"abcd", "ef"}, {0, 2}},
        {"across three lines", {0, 1}, {2, 1}, "Z", {"aZf"}, {0, 2}},
        {"lines in place of a part",
         {1, 1},
         {1, 2},
         "1\n2\n3",
         {"ab", "c1", "2", "3", "ef"},
         {3, 1}},
        {"everything", {0, 0}, {2, 2}, "", {""}, {0, 0}},
        {"after the last line", {2, 2}, {2, 2}, "\n", {"ab", "cd", "ef", ""}, {3, 0}},
    };
    for (const Case& c : cases) {
        TextLines lines("ab\ncd\nef");
        EXPECT_EQ(lines.Replace(c.from, c.to, c.text), c.after) << c.name;
        EXPECT_EQ(LinesOf(lines), c.lines) << c.name;
        EXPECT_EQ(TextLines::After(c.from, c.text), c.after) << c.name;
    }
}

TEST(TextLines, TextAndJoinedReadAcrossLines) {
    const TextLines lines("ab\r\ncd\r\nef");
    EXPECT_EQ(lines.Text({0, 1}, {0, 2}), "b");
    EXPECT_EQ(lines.Text({0, 1}, {2, 1}), "b\ncd\ne");
    EXPECT_EQ(lines.Text({1, 2}, {2, 0}), "\n");
    EXPECT_EQ(lines.Joined("\r\n"), "ab\r\ncd\r\nef");
    EXPECT_EQ(TextLines().Joined("\r\n"), "");
}

// Typing goes on in place at the buffer's end, edits elsewhere write lines anew and the
// buffer is compacted once the old bytes outweigh the text: none of it may change what the
// lines read. A plain string takes the same edits beside it.
TEST(TextLines, ManyEditsReadAsTheSameEditsOnAPlainString) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "set name \"line " + std::to_string(i) + "\"\nwait 15\n";
    }
    TextLines lines(text);
    std::mt19937 random(7);
    const auto offsetOf = [&text](TextPosition at) {
        size_t offset = 0;
        for (size_t line = 0; line < at.Line; ++line) {
            offset = text.find('\n', offset) + 1;
        }
        return offset + at.Column;
    };
    const auto placeIn = [&lines, &random](size_t line) {
        return TextPosition{line, random() % (lines.Line(line).size() + 1)};
    };
    for (int step = 0; step < 3000; ++step) {
        // Every other edit on the first line, which grows long and is written anew each time.
        const size_t line = step % 2 == 0 ? 0 : random() % lines.Count();
        const TextPosition from = placeIn(line);
        // Mostly a few characters of the line; now and then up to the next line's start.
        TextPosition to{line, std::min(lines.Line(line).size(), from.Column + random() % 3)};
        if (step % 13 == 0 && line + 1 < lines.Count()) {
            to = {line + 1, 0};
        }
        // Long insertions now and then, so the left-over bytes pass the compaction's mark.
        std::string inserted(step % 50 == 0 ? 1000 : random() % 4, 'x');
        if (step % 14 == 3) {
            inserted += "\nnew";
        }
        const size_t start = offsetOf(from);
        text.replace(start, offsetOf(to) - start, inserted);
        lines.Replace(from, to, inserted);
        if (step % 10 == 0) {
            ASSERT_EQ(lines.Joined("\n"), text) << "step " << step;
        }
    }
    EXPECT_EQ(lines.Joined("\n"), text);
}

// The history on its own, applied to lines as the text box applies it.
class Editing {
  public:
    explicit Editing(std::string text) : lines(std::move(text)) {}

    void Replace(TextPosition from, TextPosition to, const std::string& text, bool typing) {
        history.Record({from, lines.Text(from, to), text, to, from, typing});
        lines.Replace(from, to, text);
    }
    void Type(TextPosition at, const std::string& text) { Replace(at, at, text, true); }
    TextPosition Undo() {
        const TextEdit* edit = history.Undo();
        EXPECT_NE(edit, nullptr);
        const TextReplacement back = edit->Reverse();
        lines.Replace(back.From, back.To, back.Text);
        return edit->CaretBefore;
    }
    void Redo() {
        const TextEdit* edit = history.Redo();
        EXPECT_NE(edit, nullptr);
        const TextReplacement again = edit->Forward();
        lines.Replace(again.From, again.To, again.Text);
    }
    std::string Text() const { return lines.Joined("\n"); }

    TextLines lines;
    TextEditHistory history;
};

TEST(TextEditHistory, TypingInARowIsOneStep) {
    struct Case {
        const char* name;
        std::function<void(Editing&)> edit;
        std::vector<std::string> undone; // the text after each undo, last first
    };
    const std::vector<Case> cases{
        {"characters one after another",
         [](Editing& e) {
             e.Type({0, 2}, "c");
             e.Type({0, 3}, "d");
             e.Type({0, 4}, "e");
         },
         {"ab"}},
        {"a redo with nothing to redo between them",
         [](Editing& e) {
             e.Type({0, 2}, "c");
             EXPECT_EQ(e.history.Redo(), nullptr);
             e.Type({0, 3}, "d");
         },
         {"ab"}},
        {"the caret moved between them",
         [](Editing& e) {
             e.Type({0, 2}, "c");
             e.history.EndTyping();
             e.Type({0, 3}, "d");
         },
         {"abc", "ab"}},
        {"typed elsewhere",
         [](Editing& e) {
             e.Type({0, 2}, "c");
             e.Type({0, 0}, "d");
         },
         {"abc", "ab"}},
        {"typed over a selection",
         [](Editing& e) {
             e.Type({0, 2}, "c");
             e.Replace({0, 0}, {0, 1}, "X", true);
         },
         {"abc", "ab"}},
        {"a paste after typing",
         [](Editing& e) {
             e.Type({0, 2}, "c");
             e.Replace({0, 3}, {0, 3}, "pasted", false);
             e.Type({0, 9}, "d");
         },
         {"abcpasted", "abc", "ab"}},
        {"a line break and lines",
         [](Editing& e) {
             e.Replace({0, 1}, {0, 1}, "\n", false);
             e.Type({1, 0}, "x");
             e.Type({1, 1}, "y");
         },
         {"a\nb", "ab"}},
    };
    for (const Case& c : cases) {
        Editing e("ab");
        c.edit(e);
        for (const std::string& expected : c.undone) {
            ASSERT_TRUE(e.history.CanUndo()) << c.name;
            e.Undo();
            EXPECT_EQ(e.Text(), expected) << c.name;
        }
        EXPECT_FALSE(e.history.CanUndo()) << c.name;
        EXPECT_EQ(e.history.Undo(), nullptr) << c.name;
    }
}

TEST(TextEditHistory, RedoMakesTheStepsAgainUntilANewEditDropsThem) {
    Editing e("one\ntwo");
    e.Replace({0, 0}, {1, 3}, "1\n2\n3", false);
    e.Type({2, 1}, "!");
    EXPECT_EQ(e.Undo(), (TextPosition{2, 1}));
    EXPECT_EQ(e.Undo(), (TextPosition{1, 3}));
    EXPECT_EQ(e.Text(), "one\ntwo");
    ASSERT_TRUE(e.history.CanRedo());
    e.Redo();
    e.Redo();
    EXPECT_EQ(e.Text(), "1\n2\n3!");
    EXPECT_FALSE(e.history.CanRedo());

    e.Undo();
    // Typing right after an undone step starts a step of its own, and forgets the undone one.
    e.Type({2, 1}, "?");
    EXPECT_FALSE(e.history.CanRedo());
    e.Undo();
    EXPECT_EQ(e.Text(), "1\n2\n3");
    e.history.Clear();
    EXPECT_FALSE(e.history.CanUndo());
    EXPECT_FALSE(e.history.CanRedo());
}

} // namespace
} // namespace cmq
