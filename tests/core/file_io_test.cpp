#include "file_io.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace cmq {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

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
    EXPECT_EQ(LinesOf("\n\r"), (L{"", ""}));
    EXPECT_EQ(LinesOf("a\r\n\r\nb"), (L{"a", "", "b"}));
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

TEST(ReadWholeFile, ReadsBytesAndReportsFailures) {
    TempDir dir;
    const std::string bytes("a\0b\r\n\xFF", 6);
    auto read = ReadWholeFile(dir.Write("a.bin", bytes));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), bytes);
    EXPECT_FALSE(ReadWholeFile(dir.File("missing")).ok());
    auto folder = ReadWholeFile(dir.Path().string());
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().Number, EISDIR);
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
    auto full = WriteFileAtomically("/dev/full", "x");
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.error().Number, ENOSPC);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

} // namespace
} // namespace cmq
