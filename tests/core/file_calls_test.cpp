#include "animation_file.h"
#include "file_io.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cmq {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Records, in order, what the file code asks of the system, each call as "call what": what is
// "temporary", "target", "folder" or another path; the calls still happen.
class CallLog {
  public:
    CallLog(fs::path folder, std::string target) : folder_(std::move(folder)), target_(target) {
        saved_ = detail::Calls();
        active_ = this;
        detail::Calls() = {&Open, &Write, &Fsync, &Rename};
    }
    ~CallLog() {
        detail::Calls() = saved_;
        active_ = nullptr;
    }
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    std::vector<std::string> Calls;
    // The flags the temporary was created with.
    int TemporaryFlags = 0;

  private:
    std::string Name(const std::string& path) const {
        if (fs::path(path) == folder_) {
            return "folder";
        }
        if (path == target_) {
            return "target";
        }
        return fs::path(path).parent_path() == folder_ &&
                       fs::path(path).filename().string()[0] == '.'
                   ? "temporary"
                   : path;
    }

    static int Open(const char* path, int flags, unsigned mode) {
        const int fd = ::open(path, flags, static_cast<mode_t>(mode));
        const std::string name = active_->Name(path);
        if (name == "temporary") {
            active_->TemporaryFlags = flags;
        }
        active_->names_[fd] = name;
        active_->Calls.push_back("open " + name);
        return fd;
    }
    static long Write(int fd, const void* data, size_t size) {
        active_->Calls.push_back("write " + active_->names_[fd]);
        return ::write(fd, data, size);
    }
    static int Fsync(int fd) {
        active_->Calls.push_back("fsync " + active_->names_[fd]);
        return ::fsync(fd);
    }
    static int Rename(const char* from, const char* to) {
        active_->Calls.push_back("rename " + active_->Name(from) + " " + active_->Name(to));
        return ::rename(from, to);
    }

    static inline CallLog* active_ = nullptr;
    fs::path folder_;
    std::string target_;
    std::map<int, std::string> names_;
    detail::FileCalls saved_{};
};

// The bytes reach the disk before the rename, and the rename itself before success is told.
TEST(FileCalls, TheTemporaryIsNewSyncedThenRenamedAndTheFolderSynced) {
    TempDir dir;
    const std::string target = dir.Write("a.cmq", "old");
    CallLog log(dir.Path(), target);
    ASSERT_TRUE(WriteFileAtomically(target, "new bytes").ok());
    const std::vector<std::string> expected{
        "open temporary",          "write temporary", "fsync temporary",
        "rename temporary target", "open folder",     "fsync folder",
    };
    EXPECT_EQ(log.Calls, expected);
    // Made anew, never an existing file truncated: another's file by that name stays its own.
    EXPECT_EQ(log.TemporaryFlags & (O_CREAT | O_EXCL | O_TRUNC), O_CREAT | O_EXCL);
    EXPECT_EQ(TempDir::Read(target), "new bytes");
}

// What cannot be read back is not written, and the old file stays.
TEST(ReadLimit, ASaveLargerThanTheReaderTakesIsRefusedBeforeWriting) {
    TempDir dir;
    const std::string path = dir.Write("big.cmq", "old");
    AnimationScript script;
    const std::string name(ReadLimit / 2, 'x');
    for (int i = 0; i < 2; ++i) {
        script.AppendLine({name, "15", "[none]"});
    }
    const Status saved = WriteAnimationFile(path, script);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().Number, ErrorNumber::FileTooLarge);
    EXPECT_NE(saved.error().Description.find(std::to_string(ReadLimit)), std::string::npos);
    EXPECT_NE(saved.error().Description.find(std::to_string(FormatAnimationFile(script).size())),
              std::string::npos)
        << saved.error().Description;
    EXPECT_EQ(TempDir::Read(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    EXPECT_TRUE(FitsReadLimit(ReadLimit).ok());
    EXPECT_FALSE(FitsReadLimit(ReadLimit + 1).ok());
}

// The editor saves regular files only; the tool writes devices and pipes as they stand.
TEST(EditorSave, RefusesAPipeOrDeviceAndTheToolWritesIt) {
    TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& target : {pipe, std::string("/dev/null")}) {
        const Status saved = WriteAnimationFile(target, AnimationScript{});
        ASSERT_FALSE(saved.ok()) << target;
        EXPECT_EQ(saved.error().Description, NotRegularFileText);
        EXPECT_FALSE(WriteEditorFile(target, "x").ok());
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(WriteFileAtomically("/dev/null", "x").ok());
}

// With SIGPIPE ignored, as the editor has it, a reader that goes away is an error, not a death.
TEST(WriteFileAtomically, AReaderThatGoesAwayIsAnError) {
    TempDir dir;
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto old = std::signal(SIGPIPE, SIG_IGN);
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::thread leaving([reader] {
        char some[16];
        while (read(reader, some, sizeof some) <= 0) {
            std::this_thread::yield();
        }
        close(reader);
    });
    const Status written = WriteFileAtomically(pipe, std::string(size_t{4} << 20, 'x'));
    leaving.join();
    std::signal(SIGPIPE, old);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().Number, EPIPE);
}

// A dangling link is a name for a file not made yet: the save makes it, and keeps the link.
TEST(Links, ASaveThroughADanglingLinkMakesItsTarget) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    fs::create_symlink("real/new.cmq", dir.File("link.cmq"));
    fs::create_symlink(dir.File("link.cmq"), dir.File("chain.cmq"));
    ASSERT_TRUE(WriteFileAtomically(dir.File("chain.cmq"), "made").ok());
    EXPECT_TRUE(fs::is_symlink(dir.File("link.cmq")));
    EXPECT_TRUE(fs::is_symlink(dir.File("chain.cmq")));
    EXPECT_EQ(TempDir::Read(dir.File("real/new.cmq")), "made");

    fs::create_symlink("loop.cmq", dir.File("loop.cmq"));
    EXPECT_EQ(WriteFileAtomically(dir.File("loop.cmq"), "x").error().Number, ELOOP);
}

// Another user's link in a shared sticky folder may be a trap laid for whoever follows it.
TEST(Links, AnotherUsersLinkInASharedStickyFolderIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a link to another user";
    }
    TempDir dir;
    const std::string shared = dir.File("tmp");
    fs::create_directory(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const std::string victim = dir.Write("victim", "mine");
    const std::string trap = shared + "/out.cmq";
    fs::create_symlink(victim, trap);
    ASSERT_EQ(lchown(trap.c_str(), 65534, 65534), 0);
    const Status saved = WriteFileAtomically(trap, "overwritten");
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().Number, EACCES);
    EXPECT_EQ(TempDir::Read(victim), "mine");

    // The user's own link there, and any link outside such a folder, are followed.
    ASSERT_EQ(lchown(trap.c_str(), 0, 0), 0);
    EXPECT_TRUE(WriteFileAtomically(trap, "through").ok());
    EXPECT_EQ(TempDir::Read(victim), "through");
}

// The program's own state files refuse a link in their place, and get the mode asked for.
TEST(Links, StateFileRulesRefuseLinksAndSetTheMode) {
    TempDir dir;
    const std::string victim = dir.Write("victim", "mine");
    fs::create_symlink(victim, dir.File("state.cmq"));
    WriteRules rules;
    rules.RefuseLinks = true;
    rules.Mode = 0600;
    EXPECT_EQ(WriteFileAtomically(dir.File("state.cmq"), "x", rules).error().Number, ELOOP);
    EXPECT_EQ(ReadWholeFile(dir.File("state.cmq"), true).error().Number, ELOOP);
    EXPECT_EQ(TempDir::Read(victim), "mine");

    const std::string own = dir.Write("own.cmq", "old");
    ASSERT_EQ(chmod(own.c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileAtomically(own, "new", rules).ok());
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
} // namespace cmq
