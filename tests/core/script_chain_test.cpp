#include "script_chain.h"

#include "file_io.h"
#include "game_script.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace cmq {
namespace {

// A saved game script of count frames, as the script window saves it.
std::string SavedScript(int count, const std::string& text = "^1Quillon^4[QRX]") {
    AnimationScript script;
    for (int i = 0; i < count; ++i) {
        script.AppendLine({text + std::to_string(i), "15", ""});
    }
    return GenerateGameScript(script, nullptr) + "\r\n";
}

// Returns the lines without their CRLF. Empty lines are kept, but text after the last CRLF is not
// returned, so a caller that needs every byte has to check the ending itself.
std::vector<std::string> LinesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    // The condition sets end before the body reads it, and the next line starts 2 bytes further
    // on, past the CRLF.
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string_view::npos;
         at = end + 2) {
        lines.emplace_back(bytes.substr(at, end - at));
    }
    return lines;
}

// The parameter is the byte limit of a part.
class ChainSizeTest : public ::testing::TestWithParam<size_t> {};

TEST_P(ChainSizeTest, PartsFitChainByExecAndReassembleToTheScript) {
    const size_t maxBytes = GetParam();
    const std::string script = SavedScript(1200);
    const auto chain = SplitIntoChain(script, "anim", maxBytes);
    ASSERT_TRUE(chain.ok()) << chain.error().Description;
    const auto& parts = chain.value();
    ASSERT_GT(parts.size(), 1u);

    std::string reassembled;
    for (size_t k = 0; k < parts.size(); ++k) {
        // The first part has no number and the second is _2: k = 1 gives anim_2.cfg, the name that
        // part k = 0 executes through k + 2.
        const std::string number = k == 0 ? "" : "_" + std::to_string(k + 1);
        EXPECT_EQ(parts[k].FileName, "anim" + number + ".cfg");
        EXPECT_LE(parts[k].Bytes.size(), maxBytes) << parts[k].FileName;
        std::vector<std::string> lines = LinesOf(parts[k].Bytes);
        EXPECT_TRUE(parts[k].Bytes.ends_with("\r\n"));
        if (k + 1 < parts.size()) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "exec anim_" + std::to_string(k + 2) + ".cfg");
            // The exec line belongs to the chain and not to the script. Taking it off lets the
            // loop below refuse any other exec, and lets the joined lines equal the script byte
            // for byte.
            lines.pop_back();
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].starts_with("exec")) << parts[k].FileName;
            // A cut between a name and its wait would put the exec between them, so both lines
            // have to stay in one part.
            if (lines[i].starts_with("set name")) {
                ASSERT_LT(i + 1, lines.size())
                    << "a name line without its wait in " << parts[k].FileName;
                EXPECT_TRUE(lines[i + 1].starts_with("wait "));
            }
            if (k > 0) {
                EXPECT_FALSE(lines[i].starts_with("//")) << "banner in " << parts[k].FileName;
            }
            reassembled += lines[i] + "\r\n";
        }
    }
    EXPECT_EQ(reassembled, script);
}

// The default, and sizes whose parts are numbered beyond 99; 260 just holds the banner.
INSTANTIATE_TEST_SUITE_P(Limits, ChainSizeTest, ::testing::Values(ChainPartLimit, 400, 260));

TEST(SplitIntoChain, AScriptThatFitsIsOnePartWithoutExec) {
    const std::string script = SavedScript(3);
    // The limit is inclusive, and a script that fits needs no room for an exec line: size() gives
    // one part, size() - 1 gives two.
    for (size_t maxBytes : {script.size(), ChainPartLimit}) {
        const auto chain = SplitIntoChain(script, "anim", maxBytes);
        ASSERT_TRUE(chain.ok());
        EXPECT_EQ(chain.value(), (std::vector<ChainPart>{{"anim.cfg", script}}));
    }
    const auto split = SplitIntoChain(script, "anim", script.size() - 1);
    ASSERT_TRUE(split.ok());
    EXPECT_EQ(split.value().size(), 2u);
}

TEST(SplitIntoChain, ALastLineWithoutLineEndGetsOne) {
    const auto chain = SplitIntoChain("\r\nset name \"a\"\r\nwait 15", "anim");
    ASSERT_TRUE(chain.ok());
    // The leading empty line stays as it is; the one change is the CRLF after wait 15.
    EXPECT_EQ(chain.value().at(0).Bytes, "\r\nset name \"a\"\r\nwait 15\r\n");
}

TEST(SplitIntoChain, TheExecTargetKeepsADottedBaseName) {
    const auto chain = SplitIntoChain(SavedScript(100), "anim.v2", 1000);
    ASSERT_TRUE(chain.ok());
    // The number and .cfg go after the whole base name, so .v2 is not replaced as if it were an
    // extension.
    EXPECT_TRUE(chain.value().at(0).Bytes.ends_with("\r\nexec anim.v2_2.cfg\r\n"));
    EXPECT_EQ(chain.value().at(1).FileName, "anim.v2_2.cfg");
}

TEST(SplitIntoChain, RefusesNamesTheConsoleCannotExec) {
    for (const char* name :
         {"", "my anim", "a;b", "a\"b", "dir/anim", "dir\\anim", "caf\xE9", "tab\tbed"}) {
        EXPECT_FALSE(IsChainBaseName(name)) << name;
        // A single frame would need no exec, yet the name is refused all the same: the check does
        // not depend on the number of parts.
        const auto chain = SplitIntoChain(SavedScript(1), name);
        ASSERT_FALSE(chain.ok()) << name;
        EXPECT_EQ(chain.error().Number, ErrorNumber::ChainNameNotRunnable);
        EXPECT_NE(chain.error().Description.find(std::string("\"") + name + "\""),
                  std::string::npos);
    }
    EXPECT_TRUE(IsChainBaseName("Quillon-Bounce_5"));
}

// exec takes at most 63 characters, and a part's name is the base name, "_N" and ".cfg": the
// longest name of a chain is its last part's, one character longer from part 100 on.
TEST(SplitIntoChain, TheLastPartsNameMustFitExec) {
    const std::string base56(56, 'a');
    const struct {
        std::string Base;
        size_t Frames;
        size_t PartBytes;
        size_t Parts;        // 0: refused
        std::string Refusal; // how it says so
    } cases[] = {
        // 99 parts: "..._99.cfg" has 63 characters.
        {base56, 787, 400, 99, ""},
        {base56, 788, 400, 0,
         "The game cannot exec \"" + base56 +
             "_100.cfg\", the last of the 100 files of this "
             "chain: exec takes at most 63 characters. Use a name of at most 55 characters for "
             "this "
             "chain."},
        {base56.substr(1), 788, 400, 100, ""},
        {base56 + "a", 60, 400, 8, ""},
        {base56 + "a", 70, 400, 0,
         "The game cannot exec \"" + base56 +
             "a_10.cfg\", the last of the 10 files of this "
             "chain: exec takes at most 63 characters. Use a name of at most 56 characters for "
             "this "
             "chain."},
        {base56 + "a", 1, 15000, 1, ""},
    };
    for (const auto& c : cases) {
        const auto chain =
            SplitIntoChain(SavedScript(static_cast<int>(c.Frames)), c.Base, c.PartBytes);
        if (c.Parts == 0) {
            ASSERT_FALSE(chain.ok()) << c.Base.size() << " " << c.Frames;
            EXPECT_EQ(chain.error().Number, ErrorNumber::ChainNameNotRunnable);
            EXPECT_EQ(chain.error().Description, c.Refusal);
            continue;
        }
        ASSERT_TRUE(chain.ok()) << c.Base.size() << " " << c.Frames;
        EXPECT_EQ(chain.value().size(), c.Parts) << c.Base.size() << " " << c.Frames;
        EXPECT_LE(chain.value().back().FileName.size(), 63u);
    }
    const std::string tooLong(58, 'a');
    EXPECT_FALSE(IsChainBaseName(tooLong));
    const auto refused = SplitIntoChain(SavedScript(1), tooLong);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().Description, "The game cannot exec a file named \"" + tooLong +
                                               "\": use a name of at most 57 characters.");
}

TEST(ChainPartLimitFor, LeavesEachGameTheRetailRoomForQueuedKeys) {
    EXPECT_EQ(ChainPartLimitFor(RetailScriptLimit), ChainPartLimit);
    EXPECT_EQ(ChainPartLimitFor(OpenSourceScriptLimit), 131071u - 1383u);
    EXPECT_EQ(ChainPartLimitFor(RtcwProScriptLimit), 32767u - 1383u);
}

TEST(SplitIntoChain, KeepsTheBannerWholeInTheFirstPart) {
    // The banner takes 7 * 32 + 2 = 226 bytes, and exec anim_2.cfg with its CRLF takes 17. A limit
    // of 242 is one byte short, while 243 gives a first part of banner and exec alone.
    const auto chain = SplitIntoChain(SavedScript(10), "anim", 7 * 32 + 2 + 16);
    ASSERT_FALSE(chain.ok());
    EXPECT_EQ(chain.error().Number, ErrorNumber::ChainLineTooLong);
    const auto fits = SplitIntoChain(SavedScript(10), "anim", 7 * 32 + 2 + 17);
    ASSERT_TRUE(fits.ok());
    EXPECT_EQ(fits.value().at(0).Bytes,
              SavedScript(0).substr(0, 7 * 32 + 2) + "exec anim_2.cfg\r\n");
}

TEST(SplitIntoChain, RefusesAFrameLargerThanAPart) {
    const std::string script = SavedScript(2, std::string(300, 'a'));
    const auto chain = SplitIntoChain(script, "anim", 200);
    ASSERT_FALSE(chain.ok());
    EXPECT_EQ(chain.error().Number, ErrorNumber::ChainLineTooLong);
    EXPECT_EQ(chain.error().Description,
              "A line of the script does not fit in a file of 200 bytes.");
}

TEST(WriteChain, WritesEveryPartBesideTheOthers) {
    const testing::TempDir dir;
    const auto chain = SplitIntoChain(SavedScript(1200), "anim");
    ASSERT_TRUE(chain.ok());
    ASSERT_TRUE(WriteChain(dir.Path().string(), chain.value()).ok());
    for (const ChainPart& part : chain.value()) {
        EXPECT_EQ(testing::TempDir::Read(dir.File(part.FileName)), part.Bytes) << part.FileName;
    }
    // As many directory entries as parts means that nothing else, such as a temporary file, stays
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
              static_cast<long>(chain.value().size()));
}

TEST(WriteChain, AFailedPartLeavesTheFirstPartUnwritten) {
    const testing::TempDir dir;
    // A directory of this name stands in the way of the second part. The first part must then be
    // missing too, since running it would exec a part that was never written.
    std::filesystem::create_directory(dir.File("anim_2.cfg"));
    const auto chain = SplitIntoChain(SavedScript(1200), "anim");
    ASSERT_TRUE(chain.ok());
    const Status written = WriteChain(dir.Path().string(), chain.value());
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(std::filesystem::exists(dir.File("anim.cfg")));

    EXPECT_FALSE(WriteChain(dir.File("missing"), chain.value()).ok());
}

TEST(WriteChain, AFailedLongerChainLeavesEveryOldPartAsItWas) {
    const testing::TempDir dir;
    const std::string oldFirst = dir.Write("anim.cfg", "old first\r\nexec anim_2.cfg\r\n");
    const std::string oldSecond = dir.Write("anim_2.cfg", "old second\r\n");
    // The old chain has two files and this directory blocks the third name, so the failure comes
    // at a part that the old chain did not have.
    std::filesystem::create_directory(dir.File("anim_3.cfg"));
    const auto chain = SplitIntoChain(SavedScript(20), "anim", 400);
    ASSERT_TRUE(chain.ok());
    // With fewer than three parts the blocked name would not be reached and the write could
    // succeed.
    ASSERT_GE(chain.value().size(), 3u);

    EXPECT_FALSE(WriteChain(dir.Path().string(), chain.value()).ok());
    EXPECT_EQ(testing::TempDir::Read(oldFirst), "old first\r\nexec anim_2.cfg\r\n");
    EXPECT_EQ(testing::TempDir::Read(oldSecond), "old second\r\n");
    // The three entries are the two old files and the blocking directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

// Every part prepared, the second's commit fails: the old first part must still lead into the
// old second, so the parts are committed from the last to the first.
TEST(WriteChain, ASecondPartThatFailsToCommitLeavesTheOldFirstPart) {
    const testing::TempDir dir;
    const std::string oldFirst = dir.Write("anim.cfg", "old first\r\nexec anim_2.cfg\r\n");
    const auto chain = SplitIntoChain(SavedScript(20), "anim", 400);
    ASSERT_TRUE(chain.ok());
    ASSERT_GE(chain.value().size(), 3u);
    static std::string failing;
    failing = dir.File("anim_2.cfg");
    const detail::FileCalls saved = detail::Calls();
    detail::Calls().Rename = [](const char* from, const char* to) {
        if (std::string(to) == failing) {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    };
    const Status written = WriteChain(dir.Path().string(), chain.value());
    detail::Calls() = saved;
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(testing::TempDir::Read(oldFirst), "old first\r\nexec anim_2.cfg\r\n");
    EXPECT_FALSE(std::filesystem::exists(failing));
}

} // namespace
} // namespace cmq
