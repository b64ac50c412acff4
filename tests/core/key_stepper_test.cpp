#include "key_stepper.h"

#include "engine_profile.h"
#include "game_console.h"

#include <gtest/gtest.h>

namespace cmq {
namespace {

using testing::Console;

AnimationScript ScriptOf(const std::vector<std::string>& texts) {
    AnimationScript script;
    for (const std::string& text : texts) {
        script.AppendLine({text, "15", "[none]"});
    }
    return script;
}

KeyStepper Built(const AnimationScript& script, std::string_view key = "F9") {
    auto stepper = BuildKeyStepper(script, key);
    EXPECT_TRUE(stepper.ok());
    return stepper ? std::move(stepper).value() : KeyStepper{};
}

TEST(KeyStepper, EachPressShowsTheNextFrameAndTheLastLeadsBackToTheFirst) {
    const std::vector<std::string> frames{"^1Quil", "^2lon", "^3[QRX] ^7Quillon"};
    const KeyStepper stepper = Built(ScriptOf(frames));
    EXPECT_EQ(stepper.Frames, 3);
    EXPECT_TRUE(stepper.Notices.empty());
    Console console;
    console.Exec(stepper.Text);
    EXPECT_TRUE(console.NamesSet().empty()) << "exec alone shows no frame";
    EXPECT_TRUE(console.Unknown().empty());

    std::vector<std::string> expected;
    for (int press = 0; press < 2 * 3; ++press) {
        console.Press("F9");
        expected.push_back(frames[static_cast<size_t>(press) % 3]);
    }
    EXPECT_EQ(console.NamesSet(), expected);
    EXPECT_EQ(console.Waits(), 0);
    EXPECT_EQ(stepper.Text.find("wait"), std::string::npos);
}

TEST(KeyStepper, ExecAgainStartsTheRingOver) {
    const KeyStepper stepper = Built(ScriptOf({"a", "b", "c"}));
    Console console;
    console.Exec(stepper.Text);
    console.Press("F9");
    console.Press("F9");
    console.Exec(stepper.Text);
    console.Press("F9");
    EXPECT_EQ(console.NamesSet(), (std::vector<std::string>{"a", "b", "a"}));
}

TEST(KeyStepper, FramesTheCvarCannotCarryAreLeftOutWithANotice) {
    const std::string longest(SetValueLimit - std::string("set name ; set cmqn vstr cmq9").size(),
                              'x');
    const KeyStepper stepper = Built(ScriptOf({"ok", "a;b", "say \"hi\"", "a//b", "/*x", "   ",
                                               longest, longest + "y", "^1  two   words "}));
    EXPECT_EQ(stepper.Notices,
              (std::vector<std::string>{
                  "line 2: a key-stepped frame cannot hold ';', '\"' or a line break: the frame "
                  "is left out",
                  "line 3: a key-stepped frame cannot hold ';', '\"' or a line break: the frame "
                  "is left out",
                  "line 4: the console reads \"//\" and \"/*\" as the start of a comment: the "
                  "frame is left out",
                  "line 5: the console reads \"//\" and \"/*\" as the start of a comment: the "
                  "frame is left out",
                  "line 6: the frame has nothing but blanks: it is left out",
                  "line 8: the frame does not fit the game's set command (254 bytes): it is left "
                  "out",
                  "line 9: the console joins the words of the name with single blanks",
              }));
    Console console;
    console.Exec(stepper.Text);
    for (int press = 0; press < 2 * stepper.Frames; ++press) {
        console.Press("F9");
    }
    const std::vector<std::string> ring{"ok", longest, "^1 two words"};
    std::vector<std::string> twice = ring;
    twice.insert(twice.end(), ring.begin(), ring.end());
    EXPECT_EQ(console.NamesSet(), twice);
}

TEST(KeyStepper, BytesAbove127AreRemovedAsThePlainScriptRemovesThem) {
    // vstr runs the value again, and Cmd_TokenizeString would read 0xE9 as a blank there.
    const KeyStepper stepper = Built(ScriptOf({"^1a\xE9"
                                               "b",
                                               "plain", "\xE9\xFC"}));
    EXPECT_EQ(stepper.Notices,
              (std::vector<std::string>{"line 1: the game reads characters above 127 as blanks "
                                        "in a key-stepped frame: they are removed",
                                        "line 3: the frame has nothing but blanks: it is left "
                                        "out"}));
    EXPECT_NE(stepper.Text.find("set name ^1ab;"), std::string::npos);
    Console console;
    console.Exec(stepper.Text);
    console.Press("F9");
    console.Press("F9");
    EXPECT_EQ(console.NamesSet(), (std::vector<std::string>{"^1ab", "plain"}));
}

TEST(KeyStepper, TheKeyMustBeOneBindableWord) {
    for (const char* key : {"", "F 9", "a;b", "\"x\"", "\xE9"}) {
        const auto stepper = BuildKeyStepper(ScriptOf({"a"}), key);
        ASSERT_FALSE(stepper.ok()) << key;
        EXPECT_EQ(stepper.error().Number, ErrorNumber::KeyNotBindable);
    }
    for (const char* key : {"F9", "MOUSE2", "k", "["}) {
        EXPECT_TRUE(BuildKeyStepper(ScriptOf({"a"}), key).ok()) << key;
    }
    Console console;
    console.Exec(Built(ScriptOf({"a", "b"}), "MOUSE2").Text);
    console.Press("MOUSE2");
    EXPECT_EQ(console.NamesSet(), std::vector<std::string>{"a"});
}

TEST(KeyStepper, AScriptWithoutAFrameToStepIsRefused) {
    for (const AnimationScript& script : {ScriptOf({}), ScriptOf({"a;b", "  "})}) {
        const auto stepper = BuildKeyStepper(script, "F9");
        ASSERT_FALSE(stepper.ok());
        EXPECT_EQ(stepper.error().Number, ErrorNumber::NoFrameToStep);
        EXPECT_EQ(stepper.error().Description, "No frame of the script can be stepped by a key.");
    }
}

TEST(KeyStepper, EveryValueFitsTheRetailSetCommandInAFullScript) {
    std::vector<std::string> texts;
    for (int i = 0; i < 32767; ++i) {
        texts.push_back(std::string(200, 'a' + i % 26));
    }
    const KeyStepper stepper = Built(ScriptOf(texts));
    Console console;
    console.Exec(stepper.Text);
    console.Press("F9");
    console.Press("F9");
    EXPECT_EQ(console.Cvar("cmqn"), "vstr cmq3");
    EXPECT_EQ(console.NamesSet(), (std::vector<std::string>{texts[0], texts[1]}));
    EXPECT_EQ(console.Cvar("cmq32767"), "set name " + texts.back() + "; set cmqn vstr cmq1");
}

} // namespace
} // namespace cmq
