/*
 * Runs the file code against real files, pipes and devices in a temporary folder, and the line
 * code against text in memory. The line counter is checked against the line reader, so the two
 * must agree on what ends a line. Tests of writing look at the folder as well as at the content:
 * the number of entries shows whether a temporary was left behind. A umask or permission changed
 * for a test is put back within it.
 */
#include "file_io.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cmq {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Each view the reader hands out is copied into a string of its own, so the result outlives the
// text. A last line without a line end is a line too, while a line end at the very end starts no
// further one.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    LineReader reader(text);
    for (std::string_view line; reader.Next(line);) {
        lines.emplace_back(line);
    }
    return lines;
}

TEST(LineReader, TakesEveryKindOfLineEnd) {
    using L = std::vector<std::string>;
    EXPECT_EQ(LinesOf(""), L{});
    EXPECT_EQ(LinesOf("a"), L{"a"});
    EXPECT_EQ(LinesOf("a\r\nb\r\n"), (L{"a", "b"}));
    EXPECT_EQ(LinesOf("a\nb"), (L{"a", "b"}));
    EXPECT_EQ(LinesOf("a\rb\r"), (L{"a", "b"}));
    EXPECT_EQ(LinesOf("\r\n"), L{""});
    // CR LF is one line end but LF CR is two: the LF ends the first empty line and the CR, with no
    // LF behind it, ends a second.
    EXPECT_EQ(LinesOf("\n\r"), (L{"", ""}));
    EXPECT_EQ(LinesOf("a\r\n\r\nb"), (L{"a", "", "b"}));
}

// Lines of every length up to past two scan words, of bytes that differ from CR or LF in one
// bit only, each kind of line end at every offset.
TEST(LineReader, FindsEachLineEndWhereverItFalls) {
    const std::string filler = "\x8D\x8A\x0B\x0C\x0E\x09\x1A\x2A\x2D";
    for (const std::string end : {"\r\n", "\r", "\n"}) {
        std::vector<std::string> lines;
        std::string text;
        for (size_t length = 0; length <= 19; ++length) {
            std::string line;
            for (size_t i = 0; i < length; ++i) {
                // Adding the length starts each line one filler byte further on: the line of 3
                // bytes takes fillers 3, 4 and 5.
                line += filler[(i + length) % filler.size()];
            }
            lines.push_back(line);
            text += line + end;
        }
        EXPECT_EQ(LinesOf(text), lines) << "line end " << ::testing::PrintToString(end);
        EXPECT_EQ(CountLines(text), lines.size());
        lines.push_back("last");
        EXPECT_EQ(LinesOf(text + "last"), lines);
        EXPECT_EQ(CountLines(text + "last"), lines.size());
    }
}

TEST(LineReader, CountsLinesAsItReadsThem) {
    for (const std::string ends : {"", "a", "\r\n", "\n\r", "a\r\n\r\nb", "\r\r\n\n", "a\rb\r"}) {
        // Shifted through a scan word and vector, so that each pair falls on either side of
        // their edges.
        for (size_t shift = 0; shift <= 17; ++shift) {
            // Three copies in a row also make line ends where the copies meet: LF CR three times
            // over reads as LF, CR LF, CR LF, CR, which is four lines and not six.
            const std::string text = std::string(shift, 'x') + ends + ends + ends;
            EXPECT_EQ(CountLines(text), LinesOf(text).size()) << ::testing::PrintToString(text);
        }
    }
}

// Far more line ends than a byte counts before it is summed, of every kind, at every offset.
TEST(LineReader, CountsALongTextOfMixedLineEnds) {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        static const std::string ends[] = {"\r\n", "\r", "\n", "\n\r", "", "ab"};
        text += ends[i % 6] + std::string(static_cast<size_t>(i % 5), 'x');
    }
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    // The text begins CR LF CR x, so a start at 1 cuts the first pair in two and the LF left over
    // is a line end by itself, while a start at 3 begins with plain text.
    for (size_t from : {0, 1, 3}) {
        const std::string_view part = std::string_view(text).substr(from);
        EXPECT_EQ(CountLines(part), LinesOf(std::string(part)).size()) << from;
        // This counts bytes and not lines: a CR LF pair adds two here and one to CountLines.
        EXPECT_EQ(CountLineBreakBytes(part),
                  static_cast<size_t>(std::count_if(part.begin(), part.end(), isBreak)))
            << from;
    }
}

TEST(FileExists, TrueOnlyForAReadableFile) {
    TempDir dir;
    EXPECT_TRUE(FileExists(dir.Write("a.txt", "x")));
    EXPECT_TRUE(FileExists(dir.Write("empty.txt", "")));
    EXPECT_FALSE(FileExists(dir.File("missing.txt")));
    EXPECT_FALSE(FileExists(dir.File("no/such/folder.txt")));
    EXPECT_FALSE(FileExists(dir.Path().string()));
    EXPECT_FALSE(FileExists(""));
}

// The name is fixed, so a folder can hold one such pipe. The check is EXPECT_EQ because the fatal
// ASSERT_EQ does not compile in a function that returns a value.
std::string MakePipe(const TempDir& dir) {
    const std::string path = dir.File("pipe");
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return path;
}

// A sparse file of that size: no data is written, and none is read before it is refused.
std::string MakeSparse(const TempDir& dir, const std::string& name, size_t size) {
    const std::string path = dir.Write(name, "");
    fs::resize_file(path, size);
    return path;
}

// Opening a pipe for reading in the usual blocking way waits until somebody opens it for writing.
// If FileExists did so, this test would hang here and not fail.
TEST(FileExists, DoesNotWaitForAPipeWithoutWriter) {
    TempDir dir;
    EXPECT_TRUE(FileExists(MakePipe(dir)));
    EXPECT_TRUE(FileExists("/dev/null"));
}

TEST(ReadWholeFile, RefusesWhatIsNotARegularFile) {
    TempDir dir;
    // /dev/zero and /dev/urandom give bytes without end, /dev/null ends at once and would pass for
    // an empty file, and the pipe has no writer. The kind of file must therefore be settled before
    // anything is read.
    for (const std::string& path : {std::string("/dev/zero"), std::string("/dev/urandom"),
                                    std::string("/dev/null"), MakePipe(dir)}) {
        const auto read = ReadWholeFile(path);
        ASSERT_FALSE(read.ok()) << path;
        EXPECT_EQ(read.error().Number, ErrorNumber::NotRegularFile) << path;
        EXPECT_EQ(read.error().Description, "The file is not a regular file.");
    }
}

TEST(ReadWholeFile, RefusesAFileOverTheLimitBeforeReadingIt) {
    TempDir dir;
    for (size_t size : {ReadLimit + 1, size_t{2} << 30}) {
        const auto read = ReadWholeFile(MakeSparse(dir, "big", size));
        ASSERT_FALSE(read.ok()) << size;
        EXPECT_EQ(read.error().Number, ErrorNumber::FileTooLarge);
        EXPECT_EQ(read.error().Description, "The file is larger than 64 MiB.");
    }
    const auto atLimit = ReadWholeFile(MakeSparse(dir, "limit", ReadLimit));
    ASSERT_TRUE(atLimit.ok());
    EXPECT_EQ(atLimit.value().size(), ReadLimit);
}

// Such files say they are empty and still hold text, as a file growing while read does.
TEST(ReadWholeFile, ReadsPastTheSizeTheFileStated) {
    // The system states a size of 0 for this file, so a reader that went by the size would return
    // nothing. It must read on until a read gives no more bytes.
    const auto status = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status.ok());
    EXPECT_TRUE(status.value().starts_with("Name:")) << status.value();
}

TEST(ReadWholeFile, ReadsBytesAndReportsFailures) {
    TempDir dir;
    // The length is given because the string would otherwise end at the NUL after the a. The CR LF
    // must come back unchanged.
    const std::string bytes("a\0b\r\n\xFF", 6);
    auto read = ReadWholeFile(dir.Write("a.bin", bytes));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), bytes);
    EXPECT_FALSE(ReadWholeFile(dir.File("missing")).ok());
    auto folder = ReadWholeFile(dir.Path().string());
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().Number, EISDIR);
}

// The buffer that is not zero-filled reads what the string reads, and fails where it fails.
TEST(ReadWholeFileBytes, ReadsWhatReadWholeFileReads) {
    TempDir dir;
    const std::string paths[] = {dir.Write("a.bin", std::string("a\0b\r\n\xFF", 6)),
                                 dir.Write("empty", ""),
                                 dir.Write("long", std::string(200000, 'x') + "end"),
                                 dir.File("missing"),
                                 dir.Path().string(),
                                 MakePipe(dir)};
    for (const std::string& path : paths) {
        const auto text = ReadWholeFile(path);
        const auto bytes = ReadWholeFileBytes(path);
        ASSERT_EQ(bytes.ok(), text.ok()) << path;
        if (text.ok()) {
            EXPECT_EQ(bytes.value().View(), text.value()) << path;
        } else {
            EXPECT_EQ(bytes.error().Number, text.error().Number) << path;
        }
    }
    // This file describes the running process and can differ from one read to the next, so its
    // start is checked and not compared with what ReadWholeFile gives.
    const auto grown = ReadWholeFileBytes("/proc/self/status");
    ASSERT_TRUE(grown.ok());
    EXPECT_TRUE(grown.value().View().starts_with("Name:")) << grown.value().View();
}

TEST(ByteBuffer, KeepsItsBytesAsItGrowsAndIsCut) {
    ByteBuffer buffer;
    EXPECT_EQ(buffer.View(), "");
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string piece(static_cast<size_t>(i % 37), static_cast<char>('a' + i % 26));
        buffer.Append(piece);
        expected += piece;
    }
    EXPECT_EQ(buffer.View(), expected);
    // The first pieces are b, cc, ddd and eeee, so the cut leaves bccdddeeee, and the next append
    // must start at byte 10, not where the longer content ended.
    buffer.Resize(10);
    buffer.Append("xyz");
    EXPECT_EQ(buffer.View(), expected.substr(0, 10) + "xyz");
    buffer.Reserve(size_t{1} << 20);
    EXPECT_GE(buffer.Capacity(), size_t{1} << 20);
    EXPECT_EQ(std::string_view(buffer), expected.substr(0, 10) + "xyz");
    // Grown bytes are the caller's to write.
    buffer.Resize(16);
    std::memcpy(buffer.data() + 13, "end", 3);
    EXPECT_EQ(buffer.View(), expected.substr(0, 10) + "xyzend");
}

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.Write("a.cfg", "old content");
    ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
    EXPECT_EQ(TempDir::Read(path), "new");
    ASSERT_TRUE(WriteFileAtomically(dir.File("fresh.cfg"), "").ok());
    EXPECT_TRUE(FileExists(dir.File("fresh.cfg")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// Pieces small and large, a size patched in where the file already holds it and where it is
// still in memory: the file is the bytes in order, and nothing is in place before Commit.
TEST(StartFile, TakesPiecesAndPatchesUntilCommitPutsThemInPlace) {
    TempDir dir;
    const std::string path = dir.Write("a.webp", "old");
    std::string expected = "HEAD" + std::string(100000, 'a');
    auto started = StartFile(path);
    ASSERT_TRUE(started.ok());
    PendingFile& file = started.value();
    ASSERT_TRUE(file.Append("head").ok());
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(file.Append(std::string(100, 'a')).ok());
    }
    const std::string big(200000, 'b');
    ASSERT_TRUE(file.Append(big).ok());
    ASSERT_TRUE(file.Append("tail").ok());
    expected += big + "TAIL";
    ASSERT_TRUE(file.Patch(0, "HEAD").ok());
    // The last four bytes start at 300004: 4 of the head, 100000 a and 200000 b come before them.
    ASSERT_TRUE(file.Patch(expected.size() - 4, "TAIL").ok());
    EXPECT_EQ(TempDir::Read(path), "old");
    ASSERT_TRUE(file.Commit().ok());
    EXPECT_EQ(TempDir::Read(path), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(StartFile, AReplacementNeverCommittedLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.Write("a.gif", "old");
    {
        // The block ends the life of the pending file without a Commit, and its destructor must
        // then remove the temporary. The count of two inside shows that there was one to remove.
        auto started = StartFile(path);
        ASSERT_TRUE(started.ok());
        ASSERT_TRUE(started.value().Append(std::string(300000, 'x')).ok());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
    }
    EXPECT_EQ(TempDir::Read(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomically, SavesUnderTheLongestNames) {
    TempDir dir;
    // 255 bytes is the longest name Linux file systems usually take, so a temporary named by
    // adding to the target's name would be refused here. The name has to be shortened.
    for (size_t length : {250, 255}) {
        const std::string path = dir.Write(std::string(length, 'n'), "old");
        const Status saved = WriteFileAtomically(path, "new");
        ASSERT_TRUE(saved.ok()) << length << ": " << saved.error().Description;
        EXPECT_EQ(TempDir::Read(path), "new");
    }
}

TEST(WriteFileAtomically, TheTemporaryIsHiddenBesideTheTargetAndFitsAName) {
    for (const std::string& name : {std::string("a.cmq"), std::string(".hidden"),
                                    std::string(250, 'n'), std::string(255, 'n')}) {
        const fs::path target = fs::path("/some/folder") / name;
        // The temporary must be in the target's own folder because rename cannot move a file
        // between file systems. A second call gives another name, so two saves of one file do not
        // meet in the same temporary.
        const fs::path temporary = TemporaryPathFor(target);
        EXPECT_EQ(temporary.parent_path(), target.parent_path()) << name;
        EXPECT_TRUE(temporary.filename().string().starts_with(".")) << temporary;
        EXPECT_LE(temporary.filename().string().size(), 255u) << name;
        EXPECT_NE(temporary, target);
        EXPECT_NE(temporary, TemporaryPathFor(target));
    }
}

TEST(WriteFileAtomically, ANewFileGetsTheModeFopenWouldGive) {
    TempDir dir;
    const mode_t old = umask(027);
    const Status saved = WriteFileAtomically(dir.File("new.cmq"), "x");
    // The umask belongs to the whole process, so it is put back before an assertion can leave the
    // test.
    umask(old);
    ASSERT_TRUE(saved.ok());
    struct stat info {};
    ASSERT_EQ(stat(dir.File("new.cmq").c_str(), &info), 0);
    // 0666, the mode fopen asks for, without the bits of 027 is 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(WriteFileAtomically, KeepsTheOwnerAndGroupWherePermitted) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    TempDir dir;
    const std::string path = dir.Write("theirs.cmq", "old");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

TEST(WriteFileAtomically, WritesIntoAPipeAndReportsOneWithoutReader) {
    TempDir dir;
    const std::string pipe = MakePipe(dir);
    const Status alone = WriteFileAtomically(pipe, "x");
    ASSERT_FALSE(alone.ok());
    EXPECT_EQ(alone.error().Number, ENXIO);

    // O_NONBLOCK lets the reader open before there is a writer. Writing and reading in one thread
    // works because the 7 bytes fit in the pipe's own buffer.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteFileAtomically(pipe, "through").ok());
    char got[16] = {};
    EXPECT_EQ(read(reader, got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(WriteFileAtomically, KeepsTheFilesPermissions) {
    TempDir dir;
    const std::string path = dir.Write("a.cfg", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomically(path, "new").ok());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WriteFileAtomically, WritesThroughALinkToItsTarget) {
    TempDir dir;
    const std::string target = dir.Write("real.cfg", "old");
    fs::create_symlink(target, dir.File("link.cfg"));
    ASSERT_TRUE(WriteFileAtomically(dir.File("link.cfg"), "new").ok());
    // A rename onto the link itself would put a regular file in the link's place and leave the
    // target with its old content.
    EXPECT_TRUE(fs::is_symlink(dir.File("link.cfg")));
    EXPECT_EQ(TempDir::Read(target), "new");
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    fs::create_directory(dir.File("folder"));
    auto ontoFolder = WriteFileAtomically(dir.File("folder"), "x");
    ASSERT_FALSE(ontoFolder.ok());
    EXPECT_EQ(ontoFolder.error().Number, EISDIR);
    EXPECT_FALSE(ontoFolder.error().Description.empty());

    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/a.cfg"), "x").ok());

    if (geteuid() != 0) { // root may write into a read-only folder
        fs::create_directory(dir.File("locked"));
        const std::string path = dir.Write("locked/a.cfg", "old");
        // Without write permission the folder takes no new names, so the temporary cannot be made
        // there. The checks that follow are EXPECTs, so the permissions are given back even when
        // one fails, and the folder can be emptied again.
        fs::permissions(dir.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        auto locked = WriteFileAtomically(path, "new");
        EXPECT_FALSE(locked.ok());
        EXPECT_EQ(locked.error().Number, EACCES);
        EXPECT_EQ(TempDir::Read(path), "old");
        fs::permissions(dir.File("locked"), fs::perms::owner_all);
        EXPECT_EQ(
            std::distance(fs::directory_iterator(dir.File("locked")), fs::directory_iterator()), 1);
    }
}

TEST(WriteFileAtomically, AFullDeviceReportsNoSpace) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // /dev/full takes an open and fails each write with ENOSPC. It has to be written in place: a
    // rename would put a regular file where the device was.
    auto full = WriteFileAtomically("/dev/full", "x");
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.error().Number, ENOSPC);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

} // namespace
} // namespace cmq
