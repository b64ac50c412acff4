/*
 * Checks how an animation script is read from and written to the bytes of a .cmq file, first in
 * memory and then through real files. The reader knows two layouts, chosen by the first line, and
 * gives every line the Action [none]; the writer uses the layout with a header and writes the
 * Action it finds. A round trip therefore keeps Text and Time, apart from line breaks turned into
 * blanks, but not a different Action.
 */
#include "animation_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace cmq {
namespace {

using Lines = std::vector<ScriptLine>;

// The name appears in failure messages, since all cases run in one test.
struct ParseCase {
    const char* name;
    std::string content;
    Lines expected;
};

TEST(ParseAnimationFile, ReadsBothLayouts) {
    // With exactly #v050# as first line, each three lines make one record. With any other first
    // line, even one differing in case or by a trailing blank, that line is dropped and each later
    // line becomes a Text with Time 15. So a, b, c without a header gives two lines, b and c.
    const ParseCase cases[] = {
        {"empty file", "", {}},
        {"header alone", "#v050#\r\n", {}},
        {"one record", "#v050#\r\n^1abc\r\n20\r\n[none]\r\n", {{"^1abc", "20", "[none]"}}},
        {"action is always [none]", "#v050#\r\na\r\n1\r\nfly\r\n", {{"a", "1", "[none]"}}},
        {"empty time and action", "#v050#\r\nx\r\n\r\n\r\n", {{"x", "", "[none]"}}},
        {"incomplete last record dropped",
         "#v050#\r\na\r\n1\r\n[none]\r\nb\r\n",
         {{"a", "1", "[none]"}}},
        {"last line without line end", "#v050#\r\na\r\n1\r\n[none]", {{"a", "1", "[none]"}}},
        {"no header: first line lost",
         "a\r\nb\r\nc\r\n",
         {{"b", "15", "[none]"}, {"c", "15", "[none]"}}},
        {"header in other case is one-line layout",
         "#V050#\r\nx\r\n15\r\n[none]\r\n",
         {{"x", "15", "[none]"}, {"15", "15", "[none]"}, {"[none]", "15", "[none]"}}},
        {"header with trailing blank", "#v050# \r\nx\r\n", {{"x", "15", "[none]"}}},
        {"LF alone ends a line", "#v050#\na\n2\n[none]\n", {{"a", "2", "[none]"}}},
        {"CR alone ends a line", "#v050#\ra\r2\r[none]\r", {{"a", "2", "[none]"}}},
        {"empty lines in one-line layout",
         "h\r\n\r\n\r\n",
         {{"", "15", "[none]"}, {"", "15", "[none]"}}},
    };
    for (const auto& c : cases) {
        auto script = ParseAnimationFile(c.content);
        ASSERT_TRUE(script.ok()) << c.name;
        EXPECT_EQ(script.value().Lines(), c.expected) << c.name;
        // Positions count from 1, and 0 means that nothing is selected because the script is
        // empty.
        EXPECT_EQ(script.value().SelectedPosition(), c.expected.empty() ? 0 : 1) << c.name;
    }
}

TEST(ParseAnimationFile, RefusesMoreLinesThanAScriptHolds) {
    // Fills the file to exactly the limit, so that one more complete record is the first that must
    // be refused.
    std::string fits = "#v050#\r\n";
    for (int i = 0; i < AnimationScript::MaxLines; ++i) {
        fits += "a\r\n15\r\n[none]\r\n";
    }
    auto full = ParseAnimationFile(fits);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.value().LineCount(), AnimationScript::MaxLines);

    auto over = ParseAnimationFile(fits + "b\r\n15\r\n[none]\r\n");
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().Description, "The file holds more than 32767 lines.");
    // An incomplete record past the limit is dropped, not counted.
    EXPECT_TRUE(ParseAnimationFile(fits + "b\r\n").ok());
}

TEST(FormatAnimationFile, WritesHeaderAndThreeLinesARecord) {
    AnimationScript script;
    EXPECT_EQ(FormatAnimationFile(script), "#v050#\r\n");
    script.AppendLine({"^1abc", "15", "[none]"});
    // Empty fields still take a line each; leaving them out would shift every record after this
    // one.
    script.AppendLine({"imported", "", ""});
    EXPECT_EQ(FormatAnimationFile(script),
              "#v050#\r\n^1abc\r\n15\r\n[none]\r\nimported\r\n\r\n\r\n");
}

TEST(FormatAnimationFile, LineBreaksInAFieldBecomeBlanks) {
    AnimationScript script;
    // Each break byte becomes one blank, so a CR LF pair gives two. A break left in a field would
    // be read as the end of a line: this script would then no longer come back as two records.
    script.AppendLine({"ab\ncd", "1\r5", "[no\r\nne]"});
    script.AppendLine({"\r\n", "15", "[none]"});
    const std::string file = FormatAnimationFile(script);
    EXPECT_EQ(file, "#v050#\r\nab cd\r\n1 5\r\n[no  ne]\r\n  \r\n15\r\n[none]\r\n");
    const auto read = ParseAnimationFile(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().LineCount(), 2);
}

// Random fields, some with line breaks anywhere in them: the file reads back as the script
// with each break a blank, whatever the mix.
TEST(FormatAnimationFile, RandomFieldsReadBackWithTheirBreaksAsBlanks) {
    // The fixed seed and the plain use of the generator, whose sequence the standard defines, give
    // the same fields in every run, so a failing round can be repeated.
    std::mt19937 random(5);
    const std::string bytes = "ab \r\n^1";
    const auto field = [&] {
        std::string f;
        for (size_t n = random() % 30; n > 0; --n) {
            // About one byte in eight is drawn from the mix, where two of seven are line breaks.
            // The rest are x, so breaks land at the start, in the middle and at the end of fields
            // of up to 29 bytes.
            f += random() % 8 == 0 ? bytes[random() % bytes.size()] : 'x';
        }
        return f;
    };
    for (int round = 0; round < 200; ++round) {
        AnimationScript script;
        Lines expected;
        std::string file = "#v050#\r\n";
        // A count of 0 is possible, which covers the script without lines.
        for (int n = static_cast<int>(random() % 20); n > 0; --n) {
            const ScriptLine line{field(), field(), field()};
            script.AppendLine(line);
            for (const std::string* f : {&line.Text, &line.Time, &line.Action}) {
                file += LineBreaksToBlanks(*f) + "\r\n";
            }
            // The reader gives every line the one Action the program knows.
            expected.push_back(
                {LineBreaksToBlanks(line.Text), LineBreaksToBlanks(line.Time), DefaultAction});
        }
        ASSERT_EQ(FormatAnimationFile(script), file) << "round " << round;
        const auto read = ParseAnimationFile(file);
        ASSERT_TRUE(read.ok());
        ASSERT_EQ(read.value().Lines(), expected) << "round " << round;
    }
}

TEST(LineBreaksToBlanks, LeavesEveryOtherByte) {
    EXPECT_EQ(LineBreaksToBlanks("a\rb\nc\r\n"), "a b c  ");
    // The length is given because the text starts with a zero byte and would otherwise be empty.
    const std::string others("\0\t\x0B\x0C\x85^1", 7);
    EXPECT_EQ(LineBreaksToBlanks(others), others);
}

TEST(AnimationFile, WrittenScriptReadsBack) {
    testing::TempDir dir;
    AnimationScript script;
    script.AppendLine({"^1a\xE9 b", "20", "[none]"});
    // The empty Action comes back as [none], while the empty Text and Time stay empty.
    script.AppendLine({"", "", ""});
    const std::string path = dir.File("x.cmq");
    ASSERT_TRUE(WriteAnimationFile(path, script).ok());
    auto read = ReadAnimationFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().Lines(), (Lines{{"^1a\xE9 b", "20", "[none]"}, {"", "", "[none]"}}));
}

TEST(AnimationFile, MissingFileIsAnError) {
    testing::TempDir dir;
    auto read = ReadAnimationFile(dir.File("missing.cmq"));
    ASSERT_FALSE(read.ok());
    EXPECT_FALSE(read.error().Description.empty());
}

} // namespace
} // namespace cmq
