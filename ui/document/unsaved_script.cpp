/*
 * Keeps a session's unsaved script on disk and finds those that ended sessions left behind. A
 * session's files share one stem: the script, the name of its file in use and a lock. Keep tries
 * for the lock before it writes and holds it as long as the object lives, so another editor can
 * tell a running session's copy from an abandoned one by trying that lock. Others lists the
 * abandoned copies, Read loads one and Remove deletes it; Forget deletes this session's own.
 */
#include "unsaved_script.h"

#include "animation_file.h"
#include "file_io.h"
#include "game_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace cmq {
namespace {

const QString Prefix = QStringLiteral("unsaved");
const QString CopySuffix = QStringLiteral(".cmq");
// The file in use, beside the copy: the animation file's format has no room for it.
const QString FileSuffix = QStringLiteral(".file");
const QString LockSuffix = QStringLiteral(".lock");

// State files are the user's alone, and a link in their place is someone else's doing.
WriteRules StateFileRules() {
    WriteRules rules;
    rules.RefuseLinks = true;
    rules.Mode = 0600;
    return rules;
}

// Unique among running editors: the process, the moment and a count within the process.
QString NewSessionId() {
    static int sessions = 0;
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
           QStringLiteral("-%1-%2").arg(QCoreApplication::applicationPid()).arg(++sessions);
}

// "unsaved-ID.cmq" gives "unsaved-ID"; the single copy of older versions is "unsaved".
QString StemOf(const QString& copyPath) {
    return copyPath.left(copyPath.size() - CopySuffix.size());
}

QString CopyPath(const QString& folder, const QString& id) {
    return QDir(folder).filePath(Prefix + QLatin1Char('-') + id + CopySuffix);
}

// A lock left by a session that no longer runs is taken and given back; one held by a
// running editor stays, and so does that editor's copy.
bool SessionHasEnded(const QString& copyPath) {
    const QString lockPath = StemOf(copyPath) + LockSuffix;
    if (!QFileInfo(lockPath).exists()) {
        return true;
    }
    QLockFile lock(lockPath);
    // Only whether its process still runs counts, not how old the lock is.
    lock.setStaleLockTime(0);
    // Any failure to lock counts as a running session, so in doubt the copy stays out of the list.
    if (!lock.tryLock(0)) {
        return false;
    }
    lock.unlock();
    return true;
}

Error SystemError(const QString& what) {
    // Read errno before anything else, since the calls below may change it; a zero becomes EIO so
    // that the error always has a number.
    const int number = errno ? errno : EIO;
    return {number, NativePath(what) + ": " + std::strerror(number)};
}

} // namespace

UnsavedScripts::UnsavedScripts(QString stateFolder)
    : folder_(std::move(stateFolder)), id_(NewSessionId()) {}

// Defined here because the header only declares QLockFile, and unique_ptr needs the whole type to
// delete it. Destroying the lock releases it, but the copy stays on disk for a later session to
// offer.
UnsavedScripts::~UnsavedScripts() = default;

QString UnsavedScripts::OwnPath() const {
    return kept_ ? CopyPath(folder_, id_) : QString();
}

Status UnsavedScripts::MakeFolder() const {
    const QFileInfo folder(folder_);
    if (!QDir().mkpath(folder.absolutePath())) {
        return Error{EACCES, "The state folder " + NativePath(folder_) + " cannot be made."};
    }
    const std::string path = NativePath(folder_);
    // The mode is given at creation, so the folder does not start out wider and get narrowed
    // afterwards. One that is already there goes through the checks below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return SystemError(folder_);
    }
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test.
    if (::lstat(path.c_str(), &info) != 0) {
        return SystemError(folder_);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        return Error{ENOTDIR, "The state folder " + path + " is not a folder of this user's."};
    }
    // Mode 0755 leaves 055 under the mask and is narrowed to 0700; mode 0700 leaves 0 and is not
    // touched.
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        return SystemError(folder_);
    }
    return {};
}

Status UnsavedScripts::Keep(const AnimationScript& script, const QString& fileInUse) {
    if (folder_.isEmpty()) {
        return {};
    }
    if (Status made = MakeFolder(); !made) {
        return made;
    }
    const QString copy = CopyPath(folder_, id_);
    // Made once and kept for later calls, even after a Forget. A failed tryLock does not stop the
    // copy from being written.
    if (!lock_) {
        lock_ = std::make_unique<QLockFile>(StemOf(copy) + LockSuffix);
        lock_->setStaleLockTime(0);
        static_cast<void>(lock_->tryLock(0));
    }
    const WriteRules rules = StateFileRules();
    // The side file goes first: if it fails, the script's copy is not touched.
    if (Status file =
            WriteEditorFile(NativePath(StemOf(copy) + FileSuffix), fileInUse.toStdString(), rules);
        !file) {
        return file;
    }
    if (Status written = WriteAnimationFile(NativePath(copy), script, rules); !written) {
        return written;
    }
    kept_ = true;
    return {};
}

void UnsavedScripts::Forget() {
    if (!folder_.isEmpty()) {
        // Does not depend on kept_, so a side file left by a Keep that failed halfway goes too.
        Remove({CopyPath(folder_, id_), {}, {}});
    }
    kept_ = false;
}

std::vector<KeptScript> UnsavedScripts::Others() const {
    std::vector<KeptScript> others;
    if (folder_.isEmpty()) {
        return others;
    }
    const QString own = CopyPath(folder_, id_);
    const QFileInfoList entries = QDir(folder_).entryInfoList(
        {Prefix + QLatin1Char('*') + CopySuffix},
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.filePath();
        if (path == own || !SessionHasEnded(path)) {
            continue;
        }
        auto file = ReadWholeFile(NativePath(StemOf(path) + FileSuffix), true);
        // A copy whose side file cannot be read is still listed, with an empty FileInUse.
        others.push_back(
            {path, entry.lastModified(), file ? QString::fromStdString(file.value()) : QString()});
    }
    std::sort(others.begin(), others.end(),
              [](const KeptScript& a, const KeptScript& b) { return a.Time > b.Time; });
    return others;
}

bool UnsavedScripts::HasOthers() const {
    return !Others().empty();
}

Result<RestoredScript> UnsavedScripts::Read(const KeptScript& kept) {
    auto content = ReadWholeFile(NativePath(kept.Path), true);
    if (!content) {
        return content.error();
    }
    if (!std::string_view(content.value()).starts_with(AnimationFileHeader)) {
        return Error{EINVAL, "It is not an animation file."};
    }
    auto script = CatchOutOfMemory([&content] { return ParseAnimationFile(content.value()); });
    if (!script) {
        return script.error();
    }
    return RestoredScript{std::move(script).value(), kept.FileInUse};
}

int UnsavedScripts::LineCount(const KeptScript& kept) {
    const auto restored = Read(kept);
    return restored ? restored.value().Script.LineCount() : -1;
}

void UnsavedScripts::Remove(const KeptScript& kept) {
    QFile::remove(kept.Path);
    // The lock file is not deleted here: for a copy that came from Others, the unlock in
    // SessionHasEnded has already removed it.
    QFile::remove(StemOf(kept.Path) + FileSuffix);
}

QString KeptTimeText(const QDateTime& time) {
    const QString clock = time.toString(QStringLiteral("HH:mm"));
    return time.date() == QDate::currentDate()
               ? clock
               : time.toString(QStringLiteral("yyyy-MM-dd ")) + clock;
}

} // namespace cmq
