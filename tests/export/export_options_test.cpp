#include "export_options.h"

#include <gtest/gtest.h>

#include <string>

namespace cmq {
namespace {

TEST(FormatFromPath, TheExtensionInAnyCaseNamesTheFormat) {
    EXPECT_EQ(FormatFromPath("a.gif"), ExportFormat::Gif);
    EXPECT_EQ(FormatFromPath("/tmp/dir.webp/A.GIF"), ExportFormat::Gif);
    EXPECT_EQ(FormatFromPath("a.WebP"), ExportFormat::WebP);
    EXPECT_EQ(FormatFromPath(".webp"), ExportFormat::WebP);
    for (const char* path : {"a.png", "gif", "a.gif.txt", "agif", "a.web", "", "a.gif "}) {
        EXPECT_EQ(FormatFromPath(path), std::nullopt) << path;
    }
}

TEST(PaceFromKey, KnowsEditorAndGameOnly) {
    EXPECT_EQ(PaceFromKey("editor"), ExportPace::Editor);
    EXPECT_EQ(PaceFromKey("game"), ExportPace::Game);
    EXPECT_EQ(PaceFromKey("Game"), std::nullopt);
    EXPECT_EQ(PaceFromKey(""), std::nullopt);
}

struct DelayCase {
    std::string Time;
    Engine GameEngine;
    int Gif;  // milliseconds, in whole hundredths
    int WebP; // milliseconds
};

// Names the case in the test's name, which stays the same from build to build.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(c.Time) << " on " << ProfileOf(c.GameEngine).Key;
}

class GameDelay : public ::testing::TestWithParam<DelayCase> {};

// A wait step is half a frame: 11 ms frames in retail and RtcwPro, 13 ms in iortcw.
TEST_P(GameDelay, FollowsTheWaitTheGeneratorWritesAtTheEnginesFrameRate) {
    const DelayCase& c = GetParam();
    AnimationScript script;
    ASSERT_TRUE(script.AppendLine({"x", c.Time, DefaultAction}));
    const ExportOptions game{ExportPace::Game, c.GameEngine, 1};
    EXPECT_EQ(FrameDelays(script, game, ExportFormat::Gif), std::vector<int>{c.Gif});
    EXPECT_EQ(FrameDelays(script, game, ExportFormat::WebP), std::vector<int>{c.WebP});
}

INSTANTIATE_TEST_SUITE_P(
    Waits, GameDelay,
    ::testing::Values(DelayCase{"20", Engine::Retail, 110, 110},  // 110 ms exactly
                      DelayCase{"15", Engine::Retail, 80, 83},    // 82.5 ms
                      DelayCase{"15", Engine::RtcwPro, 80, 83},   // the retail frame
                      DelayCase{"20", Engine::IoRtcw, 130, 130},  // 130 ms
                      DelayCase{"3", Engine::Retail, 20, 17},     // 16.5 ms
                      DelayCase{"1", Engine::Retail, 20, 6},      // 5.5 ms: at least 2 hundredths
                      DelayCase{"2.9", Engine::Retail, 20, 11},   // the whole part: 2 steps
                      DelayCase{"0", Engine::Retail, 30, 28},     // wait 5: 27.5 ms
                      DelayCase{"-3", Engine::Retail, 30, 28},    // wait 5
                      DelayCase{"250", Engine::Retail, 540, 545}, // wait 99: 544.5 ms
                      DelayCase{"abc", Engine::Retail, 80, 83},   // wait 15
                      DelayCase{"", Engine::IoRtcw, 100, 98}));   // wait 15: 97.5 ms

TEST(FrameDelays, TheEditorsPaceIsATenthOfASecondWhateverTheTime) {
    AnimationScript script;
    for (const char* time : {"1", "15", "99", "abc"}) {
        ASSERT_TRUE(script.AppendLine({"x", time, DefaultAction}));
    }
    const ExportOptions editor{ExportPace::Editor, Engine::IoRtcw, 2};
    EXPECT_EQ(FrameDelays(script, editor, ExportFormat::Gif), std::vector<int>(4, 100));
    EXPECT_EQ(FrameDelays(script, editor, ExportFormat::WebP), std::vector<int>(4, 100));
}

} // namespace
} // namespace cmq
