/*
 * Makes the operating system refuse saves and reads for real, then checks the error number that
 * comes back and what is left on disk. Permission cases run the call in a forked child that has
 * given up root; the error number returns as that child's exit code, and the parent inspects the
 * files. The full-disk case mounts a tiny tmpfs, so it and the case about root skip when run as an
 * ordinary user. The reader cases push missing, unreadable and odd files through a table of two
 * readers.
 */
#include "animation_file.h"
#include "file_io.h"
#include "game_script.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cmq {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

constexpr uid_t Nobody = 65534;

// Runs fn in a child process as an ordinary user, so permission checks apply even to root.
// The child's exit code is fn's result.
int AsOrdinaryUser(const std::function<int()>& fn) {
    // The child works on a copy of this process's memory, so nothing fn stores reaches the parent
    // and a failed EXPECT inside it would go unnoticed; callers return a number and compare it in
    // the parent.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would no longer be
        // permitted.
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) {
            _exit(99);
        }
        // _exit skips the exit handlers and the flushing of stdio buffers inherited from the
        // parent, which would otherwise run twice.
        _exit(fn());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit code keeps the low eight bits, enough for the errno values compared here; a child
    // killed by a signal gives -1, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileFaults, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    TempDir dir;
    const std::string folder = dir.File("locked");
    fs::create_directory(folder);
    const std::string path = dir.Write("locked/a.cmq", "old bytes");
    // Others may enter and read, not write: the ordinary user cannot add a temporary file.
    for (const auto& p : {dir.Path().string(), folder}) {
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    }

    const int number = AsOrdinaryUser([&] {
        const Status saved = WriteFileAtomically(path, "new bytes");
        return saved.ok() ? 0 : saved.error().Number;
    });
    EXPECT_EQ(number, EACCES);
    EXPECT_EQ(TempDir::Read(path), "old bytes");
    // The one entry is a.cmq itself, so a leftover temporary would make the count two.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The folder lets anyone add and rename files; only the file itself says no.
TEST(FileFaults, SaveOverAReadOnlyFileFailsAndKeepsIt) {
    TempDir dir;
    const std::string folder = dir.File("shared");
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all);
    const std::string path = dir.Write("shared/a.cmq", "old bytes");
    // rename asks for write permission on the folder and not on the file it replaces, so a save
    // that goes through a temporary has to consult the file's own mode to refuse this.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const int number = AsOrdinaryUser([&] {
        const Status saved = WriteFileAtomically(path, "new bytes");
        return saved.ok() ? 0 : saved.error().Number;
    });
    EXPECT_EQ(number, EACCES);
    EXPECT_EQ(TempDir::Read(path), "old bytes");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(FileFaults, RootStillReplacesAReadOnlyFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may write over a read-only file";
    }
    TempDir dir;
    const std::string path = dir.Write("a.cmq", "old bytes");
    fs::permissions(path, fs::perms::owner_read);
    ASSERT_TRUE(WriteFileAtomically(path, "new bytes").ok());
    EXPECT_EQ(TempDir::Read(path), "new bytes");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read);
}

TEST(FileFaults, SaveOntoAFullFileSystemKeepsTheOldFileAndRemovesTheTemporary) {
    TempDir dir;
    const std::string mountPoint = dir.File("small");
    fs::create_directory(mountPoint);
    if (geteuid() != 0 || mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string path = mountPoint + "/a.cmq";
    ASSERT_TRUE(WriteFileAtomically(path, "old bytes").ok());
    // Fill what is left, so the new copy cannot be written.
    std::ofstream(mountPoint + "/filler", std::ios::binary) << std::string(64 * 1024, 'x');

    const Status saved = WriteFileAtomically(path, std::string(16 * 1024, 'n'));
    const int number = saved.ok() ? 0 : saved.error().Number;
    const std::string after = TempDir::Read(path);
    const auto files = std::distance(fs::directory_iterator(mountPoint), fs::directory_iterator());
    // The files vanish with the mount, so their content and number are copied out first and
    // compared afterwards.
    umount(mountPoint.c_str());

    EXPECT_EQ(number, ENOSPC);
    EXPECT_FALSE(saved.ok() || saved.error().Description.empty());
    EXPECT_EQ(after, "old bytes");
    EXPECT_EQ(files, 2);
}

using Reader = Result<AnimationScript> (*)(const std::string&);

struct ReaderCase {
    const char* name;
    Reader read;
};

const ReaderCase Readers[] = {{"animation file", ReadAnimationFile},
                              {"game script", ReadGameScript}};

TEST(FileFaults, ReadersReportMissingFoldersAndUnreadableFiles) {
    TempDir dir;
    const std::string unreadable = dir.Write("secret.cmq", "#v050#\r\n");
    fs::permissions(unreadable, fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& reader : Readers) {
        EXPECT_EQ(reader.read(dir.File("vanished.cmq")).error().Number, ENOENT) << reader.name;
        EXPECT_EQ(reader.read(dir.Path().string()).error().Number, EISDIR) << reader.name;
        const Reader read = reader.read;
        EXPECT_EQ(AsOrdinaryUser(
                      [&] { return read(unreadable).ok() ? 0 : read(unreadable).error().Number; }),
                  EACCES)
            << reader.name;
    }
}

TEST(FileFaults, ReadersGiveSoundResultsForOddContent) {
    TempDir dir;
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    const std::string longLine(10 * 1024 * 1024, 'a');
    const std::string files[] = {dir.Write("empty", ""), dir.Write("noise", noise),
                                 dir.Write("long", longLine)};
    for (const auto& reader : Readers) {
        EXPECT_EQ(reader.read(files[0]).value().LineCount(), 0) << reader.name;
        EXPECT_TRUE(reader.read(files[1]).ok()) << reader.name;
        EXPECT_TRUE(reader.read(files[2]).ok()) << reader.name;
    }
    // One long line is the header of a one-line layout file, and one long command.
    EXPECT_EQ(ReadAnimationFile(files[2]).value().LineCount(), 0);
    const auto longName = ReadGameScript(dir.Write("long.cfg", "set name " + longLine));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both 10 MiB strings, as EXPECT_EQ
    // would.
    EXPECT_TRUE(longName.value().GetLine(1).Text == longLine);
}

} // namespace
} // namespace cmq
