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
    // After a failed build an empty stepper is returned, so value() is not called on an error and
    // the test goes on to its own checks.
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
        // Six presses over three frames go round twice: press 3 gives 3 % 3 = 0, the first frame
        // again.
        expected.push_back(frames[static_cast<size_t>(press) % 3]);
    }
    EXPECT_EQ(console.NamesSet(), expected);
    // Each script line carries a time of 15, yet the presses alone set the pace.
    EXPECT_EQ(console.Waits(), 0);
    EXPECT_EQ(stepper.Text.find("wait"), std::string::npos);
}

TEST(KeyStepper, ExecAgainStartsTheRingOver) {
    const KeyStepper stepper = Built(ScriptOf({"a", "b", "c"}));
    Console console;
    console.Exec(stepper.Text);
    console.Press("F9");
    console.Press("F9");
    // Without the reset by this second exec, the third press would set c instead of a.
    console.Exec(stepper.Text);
    console.Press("F9");
    EXPECT_EQ(console.NamesSet(), (std::vector<std::string>{"a", "b", "a"}));
}

TEST(KeyStepper, FramesTheCvarCannotCarryAreLeftOutWithANotice) {
    // The longest frame is what the limit leaves beside the fixed words. Nine lines go in, so a
    // frame number has one digit. With the 254 bytes named in the notice that is 254 - 29 = 225
    // characters, and one more is refused.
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
    // Frames counts what was kept, 3 of the 9 lines, so this makes six presses.
    for (int press = 0; press < 2 * stepper.Frames; ++press) {
        console.Press("F9");
    }
    const std::vector<std::string> ring{"ok", longest, "^1 two words"};
    std::vector<std::string> twice = ring;
    twice.insert(twice.end(), ring.begin(), ring.end());
    EXPECT_EQ(console.NamesSet(), twice);
}

// As Key_StringToKeynum of cl_keys.c finds them: names in any case, one character, 0x and two
// hex digits; what it does not find binds no key at all.
TEST(KeyStepper, TheKeyMustBeOneTheGameKnows) {
    struct Case {
        const char* typed;
        const char* bound; // nullptr: refused
        Engine engine = Engine::Retail;
    };
    const Case cases[] = {
        {"F9", "F9"},
        {"f9", "f9"},
        {"kp_ins", "kp_ins"},
        {"MOUSE4", "MOUSE4"},
        {"MWheelDown", "MWheelDown"},
        {"SEMICOLON", "SEMICOLON"},
        {"JOY32", "JOY32"},
        {"AUX16", "AUX16"},
        {"k", "k"},
        {"K", "k"}, // the keyboard sends letters in lower case
        {"[", "["},
        {"0x8f", "0x8f"},
        {"0xA0", "0xa0"}, // the retail game reads lower-case digits only
        {"F13", "F13", Engine::IoRtcw},
        {"world_95", "world_95", Engine::IoRtcw},
        {"WINDOWS", "WINDOWS", Engine::IoRtcw},
        {"F12", "F12", Engine::RtcwPro},
        {"banana", nullptr},
        {"", nullptr},
        {"F 9", nullptr},
        {"F0", nullptr},
        {"F16", nullptr, Engine::IoRtcw},
        {"F09", nullptr},
        {"MOUSE6", nullptr},
        {"JOY33", nullptr},
        {"F13", nullptr},
        {"WINDOWS", nullptr},
        {"WORLD_0", nullptr, Engine::RtcwPro},
        {"0x8", nullptr},
        {"0x8g", nullptr},
        {"0X8f", nullptr},
        {";", nullptr},
        {"\"", nullptr},
        {" ", nullptr},
        {"\xE9", nullptr},
        {"a;b", nullptr},
        {"\"x\"", nullptr},
    };
    for (const Case& c : cases) {
        const auto bound = GameKeyName(c.typed, c.engine);
        EXPECT_EQ(bound.has_value(), c.bound != nullptr) << c.typed;
        if (bound && c.bound) {
            EXPECT_EQ(*bound, c.bound) << c.typed;
        }
        const auto stepper = BuildKeyStepper(ScriptOf({"a"}), c.typed, c.engine);
        EXPECT_EQ(stepper.ok(), c.bound != nullptr) << c.typed;
        if (!stepper.ok()) {
            EXPECT_EQ(stepper.error().Number, ErrorNumber::KeyNotBindable);
        }
    }
    EXPECT_EQ(BuildKeyStepper(ScriptOf({"a"}), "banana").error().Description,
              "The game has no key \"banana\". Give a key name such as F9, KP_INS or MOUSE4, a "
              "single character such as k, or a key number such as 0x8f.");
    Console console;
    console.Exec(Built(ScriptOf({"a", "b"}), "MOUSE2").Text);
    console.Press("MOUSE2");
    EXPECT_EQ(console.NamesSet(), std::vector<std::string>{"a"});
    EXPECT_TRUE(Built(ScriptOf({"a"}), "K").Text.ends_with("bind k \"vstr cmqn\"\r\n"));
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

TEST(KeyStepper, AScriptWithoutAFrameToStepIsRefused) {
    // An empty script and one whose frames are all dropped end in the same error.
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
        // Frame 32766 has the longest value: 9 bytes of set name, 200 of text and 24 for the link
        // to cmq32767, 233 in all. Neighbouring frames get different letters, so a skipped one
        // shows.
        texts.push_back(std::string(200, 'a' + i % 26));
    }
    const KeyStepper stepper = Built(ScriptOf(texts));
    Console console;
    console.Exec(stepper.Text);
    console.Press("F9");
    console.Press("F9");
    // After two presses cmqn already points at the third frame.
    EXPECT_EQ(console.Cvar("cmqn"), "vstr cmq3");
    EXPECT_EQ(console.NamesSet(), (std::vector<std::string>{texts[0], texts[1]}));
    EXPECT_EQ(console.Cvar("cmq32767"), "set name " + texts.back() + "; set cmqn vstr cmq1");
}

} // namespace
} // namespace cmq
