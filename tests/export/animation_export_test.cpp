/*
 * Drives ExportAnimation end to end in a temporary folder and reads the results back with
 * QImageReader, so pixels, delays and loop counts are judged from the written file. ScriptOf
 * builds the input, ExportTest gives each test its own folder, and Decode yields frames and delays
 * to compare with FrameRenderer's pictures and worked-out times. Other tests look at the folder
 * itself: the file mode, cancelling, growth while writing, a full disk and refused requests. Some
 * of them compare the folder's whole list of entries, so a test must not leave extra files there
 * before such a check.
 */
#include "animation_export.h"

#include "animation_encoder.h"
#include "frame_renderer.h"
#include "webp_encoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cmq {
namespace {

namespace fs = std::filesystem;

// Frames and Delays run in parallel: Delays[i] is how many milliseconds Frames[i] stays up.
struct Decoded {
    std::vector<QImage> Frames;
    std::vector<int> Delays;
    int LoopCount = 0;
};

// The file as a viewer reads it: Qt's GIF reader and its WebP plugin.
Decoded Decode(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    Decoded decoded;
    decoded.LoopCount = reader.loopCount();
    // A null image means the end of the file but also a read error, so a damaged file shows up
    // only as too few frames. That is why callers check the number of frames or delays.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        // QImage's == treats different formats as different images, so every frame is brought to
        // one format before it is compared with a rendered one.
        decoded.Frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        // Asked after the read, so it belongs to the frame just pushed.
        decoded.Delays.push_back(reader.nextImageDelay());
    }
    return decoded;
}

AnimationScript ScriptOf(const std::vector<std::pair<std::string, std::string>>& lines) {
    AnimationScript script;
    for (const auto& [text, time] : lines) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return.
        EXPECT_TRUE(script.AppendLine({text, time, DefaultAction}));
    }
    return script;
}

class ExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cmq_export_XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and folder_ can be set
        // only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Without the plugin each WebP file would decode to no frames, which would look like a
        // fault of the export; this stops the test with the real cause.
        ASSERT_TRUE(QImageReader::supportedImageFormats().contains("webp"))
            << "Qt's WebP plugin is missing (scripts/install-deps)";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    // Lists hidden names too, so a leftover temporary file is seen. The order of a
    // directory_iterator is unspecified, which does not matter while callers expect a single
    // entry.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder_;
};

// Five different Texts with Times in the ratio 1:2:3:4:2; 20 steps are 110 ms in retail.
const AnimationScript FiveLines = ScriptOf(
    {{"^1Q", "20"}, {"^1Qu", "40"}, {"^4[X]^1Qui", "60"}, {"^2Quil", "80"}, {"^3Quill", "40"}});

struct FormatCase {
    // Serves as the file name as well, so its extension picks the format under test.
    const char* Name;
    ExportPace Pace;
    std::vector<int> Delays;
};

// Names the case in the test's name, which stays the same from build to build.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.Name
        << (c.Pace == ExportPace::Editor ? " at the editor's pace" : " at the game's pace");
}

class FiveLineExport : public ExportTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FiveLineExport, GivesFiveFramesAtThePaceLoopingForeverEachAsRendered) {
    const FormatCase& c = GetParam();
    const std::string path = PathOf(c.Name);
    ASSERT_TRUE(ExportAnimation(FiveLines, {c.Pace, Engine::Retail, 1}, path));
    const Decoded decoded = Decode(path);
    ASSERT_EQ(decoded.Frames.size(), 5u);
    EXPECT_EQ(decoded.Delays, c.Delays);
    EXPECT_EQ(decoded.LoopCount, -1); // Qt's word for forever
    const FrameRenderer renderer;
    // All frames share one canvas as wide as the widest line. Rendering a line at its own width
    // would give an image of another size, and the comparison below would fail.
    int width = 0;
    for (int p = 1; p <= 5; ++p) {
        width = std::max(width, renderer.WidthFor(FiveLines.LineAt(p).Text));
    }
    for (int p = 1; p <= 5; ++p) {
        // Lines count from 1 and decoded frames from 0.
        EXPECT_EQ(decoded.Frames[p - 1], renderer.Render(FiveLines.LineAt(p).Text, width))
            << "frame " << p;
    }
    // Keeps the loop above from passing on five equal pictures: "^1Q" and "^1Qu" have to look
    // different.
    EXPECT_NE(decoded.Frames[0], decoded.Frames[1]);
}

// At the game's pace a step is 110 / 20 = 5.5 ms, so Times 20, 40, 60, 80 and 40 give 110, 220,
// 330, 440 and 220 ms. All are whole hundredths of a second, so GIF and WebP can expect the same
// numbers. The mixed case of the extensions checks that case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Paces, FiveLineExport,
    ::testing::Values(FormatCase{"a.gif", ExportPace::Editor, {100, 100, 100, 100, 100}},
                      FormatCase{"a.GIF", ExportPace::Game, {110, 220, 330, 440, 220}},
                      FormatCase{"a.webp", ExportPace::Editor, {100, 100, 100, 100, 100}},
                      FormatCase{"a.WebP", ExportPace::Game, {110, 220, 330, 440, 220}}));

TEST_F(ExportTest, RedGlyphsOnTheGrayAtDoubleScaleInBothFormats) {
    for (const char* name : {"red.gif", "red.webp"}) {
        ASSERT_TRUE(ExportAnimation(ScriptOf({{"^1AAAA", "15"}}),
                                    {ExportPace::Editor, Engine::Retail, 2}, PathOf(name)));
        const Decoded decoded = Decode(PathOf(name));
        ASSERT_EQ(decoded.Frames.size(), 1u) << name;
        const QImage& frame = decoded.Frames[0];
        EXPECT_EQ(frame, FrameRenderer(2).Render("^1AAAA")) << name;
        int red = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb pixel = frame.pixel(x, y);
                // Only the two pure colors may occur. A smoothed glyph edge or a lossy WebP frame
                // would bring in a third one.
                ASSERT_TRUE(pixel == qRgb(128, 128, 128) || pixel == qRgb(255, 0, 0)) << name;
                red += pixel == qRgb(255, 0, 0) ? 1 : 0;
            }
        }
        // An all-gray frame would pass the color check above, so some red has to be there.
        EXPECT_GT(red, 0) << name;
        EXPECT_EQ(frame.pixel(0, 0), qRgb(128, 128, 128)) << name;
    }
}

TEST_F(ExportTest, LinesThatShowAlikeAreOneFrameShownAsLongAsAllOfThem) {
    const AnimationScript script = ScriptOf({{"^1a", "15"}, {"^9a", "15"}, {"b", "15"}});
    for (const char* name : {"same.gif", "same.webp"}) {
        ASSERT_TRUE(ExportAnimation(script, {}, PathOf(name)));
        const Decoded decoded = Decode(PathOf(name));
        ASSERT_EQ(decoded.Frames.size(), 2u) << name;
        EXPECT_EQ(decoded.Delays, (std::vector<int>{200, 100})) << name;
    }
}

// A GIF's delay is 16 bits of hundredths: a longer time goes on in a frame that changes nothing.
TEST_F(ExportTest, AlikeLinesLongerThanAGifDelayGoOnInAFrameThatChangesNothing) {
    // 6553 tenths of a second are the most one GIF frame holds.
    AnimationScript script;
    // 6600 lines of 100 ms make 660000 ms, or 66000 hundredths, just over the 65535 that 16 bits
    // hold.
    for (int i = 0; i < 6600; ++i) {
        ASSERT_TRUE(script.AppendLine({"^1a", "15", DefaultAction}));
    }
    ASSERT_TRUE(ExportAnimation(script, {}, PathOf("long.gif")));
    ASSERT_TRUE(ExportAnimation(script, {}, PathOf("long.webp")));
    const Decoded gif = Decode(PathOf("long.gif"));
    ASSERT_EQ(gif.Frames.size(), 2u);
    // The first frame takes 6553 whole lines, 655300 ms, and the other 47 lines give 4700 ms. The
    // split falls between lines, not at the last possible hundredth.
    EXPECT_EQ(gif.Delays, (std::vector<int>{655300, 4700}));
    EXPECT_EQ(gif.Frames[1], gif.Frames[0]);
    EXPECT_EQ(gif.Frames[0], FrameRenderer().Render("^1a"));
    // A WebP frame's duration has 24 bits of milliseconds, so the same script needs no second
    // frame.
    EXPECT_EQ(Decode(PathOf("long.webp")).Delays, std::vector<int>{660000});
}

TEST_F(ExportTest, TheNewFileHasTheUsersUsualMode) {
    const mode_t mask = ::umask(027);
    const Status exported = ExportAnimation(FiveLines, {}, PathOf("mode.gif"));
    ::umask(mask);
    // Checked only once the old mask is back. The mask belongs to the whole process, and an ASSERT
    // that returned earlier would pass 027 on to later tests.
    ASSERT_TRUE(exported);
    struct stat info {};
    ASSERT_EQ(::stat(PathOf("mode.gif").c_str(), &info), 0);
    // 0666 without the bits of 027 is 0640. A replacement file left at a private mode such as 0600
    // would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ExportTest, ACancelAtTheFirstMiddleOrLastFrameLeavesTheOldFileAndNothingElse) {
    for (const char* name : {"old.gif", "old.webp"}) {
        const std::string path = PathOf(name);
        // The unnamed stream closes at the end of the statement, so "old" is in the file before
        // the export starts.
        std::ofstream(path) << "old";
        for (int last : {1, 3, 5}) {
            std::vector<int> heard;
            const Status cancelled = ExportAnimation(FiveLines, {}, path, [&](int done, int total) {
                EXPECT_EQ(total, 5);
                heard.push_back(done);
                // Returning false cancels. With last = 3 the calls hear 1, 2 and 3 and the third
                // one stops the export; with last = 5 even a cancel at the final frame must keep
                // the old file.
                return done < last;
            });
            EXPECT_TRUE(IsCancelled(cancelled)) << name << " " << last;
            EXPECT_EQ(heard.size(), static_cast<size_t>(last)) << name;
            std::ifstream file(path);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old") << name;
            // Hidden files count here, so a cancelled export must also have removed its
            // replacement.
            EXPECT_EQ(Entries(), std::vector<std::string>{name}) << last;
        }
        std::vector<int> heard;
        ASSERT_TRUE(ExportAnimation(FiveLines, {}, path, [&](int done, int) {
            heard.push_back(done);
            return true;
        }));
        EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(Decode(path).Frames.size(), 5u);
        // The next round expects its own file to be the only entry.
        fs::remove(path);
    }
}

// Frames reach the hidden replacement as they are made, not all at the end.
TEST_F(ExportTest, TheFileGrowsBesideTheOldOneWhileTheFramesAreMade) {
    AnimationScript script;
    for (int i = 0; i < 1500; ++i) {
        // The running number makes each Text different, so no neighbours join and 1500 lines stay
        // 1500 frames.
        ASSERT_TRUE(script.AppendLine(
            {"^" + std::to_string(i % 8 + 1) + "Quill" + std::to_string(i), "15", DefaultAction}));
    }
    for (const char* name : {"grows.gif", "grows.webp"}) {
        std::ofstream(PathOf(name)) << "old";
        uintmax_t atHalf = 0;
        ASSERT_TRUE(ExportAnimation(script, {}, PathOf(name), [&](int done, int total) {
            if (done == total / 2) {
                for (const auto& entry : fs::directory_iterator(folder_)) {
                    // The old file's name has no leading dot, so only the replacement matches. If
                    // there is none, atHalf stays 0 and the check below fails.
                    if (entry.path().filename().string().starts_with(".")) {
                        atHalf = entry.file_size();
                    }
                }
            }
            return true;
        }));
        EXPECT_GT(atHalf, 0u) << name;
        EXPECT_GT(fs::file_size(PathOf(name)), atHalf) << name;
        EXPECT_EQ(Decode(PathOf(name)).Frames.size(), 1500u) << name;
    }
}

TEST_F(ExportTest, AFullDiskFailsWithTheReasonAndLeavesTheOldFile) {
    const std::string small = PathOf("small");
    fs::create_directory(small);
    // Mounting needs root, and the mount is not even tried without it. Elsewhere the test is
    // skipped.
    if (geteuid() != 0 || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    AnimationScript script;
    for (int i = 0; i < 3000; ++i) {
        // The factor changes many digits from line to line (0, 7919, 15838), so neighbours differ
        // widely and the output outgrows 64k. From the mount to the umount nothing here uses
        // ASSERT, because an early return would leave the file system mounted.
        EXPECT_TRUE(script.AppendLine(
            {"^" + std::to_string(i % 8 + 1) + std::to_string(i * 7919), "15", DefaultAction}));
    }
    std::vector<std::string> problems;
    for (const char* name : {"/a.gif", "/a.webp"}) {
        const std::string path = small + name;
        std::ofstream(path) << "old";
        const Status exported =
            ExportAnimation(script, {ExportPace::Editor, Engine::Retail, 2}, path);
        std::ifstream file(path);
        const std::string after(std::istreambuf_iterator<char>(file), {});
        // One entry means just the old file: the unfinished replacement is gone.
        const auto files = std::distance(fs::directory_iterator(small), fs::directory_iterator());
        problems.push_back(std::string(name) + ": " +
                           (exported ? "written" : exported.error().Description) + ", " + after +
                           ", " + std::to_string(files));
        fs::remove(path);
    }
    // The streams of the loop are closed by now; umount refuses a file system with open files.
    umount(small.c_str());
    EXPECT_EQ(problems, (std::vector<std::string>{"/a.gif: No space left on device, old, 1",
                                                  "/a.webp: No space left on device, old, 1"}));
}

// A canvas of exactly the largest width a format holds is taken; one pixel more is refused.
TEST_F(ExportTest, ACanvasOfExactlyTheLargestWidthFits) {
    for (const ExportFormat format : {ExportFormat::Gif, ExportFormat::WebP}) {
        // Asks FitsCanvas directly, so no picture of that size has to be drawn.
        EXPECT_TRUE(FitsCanvas(LargestWidth(format), format));
        const Status wider = FitsCanvas(LargestWidth(format) + 1, format);
        ASSERT_FALSE(wider);
        EXPECT_EQ(wider.error().Number, NumberOf(ErrorNumber::ExportTooWide));
    }
}

TEST_F(ExportTest, FailuresWriteNothingAndSayWhy) {
    // A regular file used as a folder in "plain/a.webp" is what brings ENOTDIR.
    std::ofstream(PathOf("plain")) << "a file, not a folder";
    const AnimationScript wide = ScriptOf({{std::string(1600, 'W'), "15"}});
    struct Case {
        AnimationScript Script;
        ExportOptions Options;
        std::string Path;
        // Either one of the program's own error numbers or a plain errno value, such as ENOENT.
        int Number;
    };
    const std::vector<Case> cases = {
        {FiveLines, {}, PathOf("a.png"), NumberOf(ErrorNumber::ExportUnknownFormat)},
        {AnimationScript(), {}, PathOf("empty.gif"), NumberOf(ErrorNumber::NothingToExport)},
        {FiveLines,
         {ExportPace::Editor, Engine::Retail, 3},
         PathOf("a.gif"),
         NumberOf(ErrorNumber::ExportBadScale)},
        {wide,
         {ExportPace::Editor, Engine::Retail, 2},
         PathOf("wide.webp"),
         NumberOf(ErrorNumber::ExportTooWide)},
        {FiveLines, {}, PathOf("missing/a.gif"), ENOENT},
        {FiveLines, {}, PathOf("plain/a.webp"), ENOTDIR},
    };
    for (const Case& c : cases) {
        const Status status = ExportAnimation(c.Script, c.Options, c.Path);
        ASSERT_FALSE(status) << c.Path;
        EXPECT_EQ(status.error().Number, c.Number) << c.Path;
        EXPECT_FALSE(status.error().Description.empty()) << c.Path;
    }
    // Has to come before the export below, which succeeds and adds wide.gif to the folder.
    EXPECT_EQ(Entries(), std::vector<std::string>{"plain"});
    // The same Text fits a GIF.
    EXPECT_TRUE(ExportAnimation(wide, {ExportPace::Editor, Engine::Retail, 2}, PathOf("wide.gif")));
}

} // namespace
} // namespace cmq
