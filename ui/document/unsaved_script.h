#pragma once

#include "result.h"
#include "script_model.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

class QLockFile;

namespace cmq {

// A script kept in the state folder by a session that ended, or may have ended, with changes
// not yet saved.
struct KeptScript {
    QString Path;
    QDateTime Time;
    QString FileInUse; // empty for a script from no file
};

// What a kept copy holds once read.
struct RestoredScript {
    AnimationScript Script;
    QString FileInUse;
};

// The copies in the program's state folder, one per session, each under a name of its own so
// that no running editor writes another's. A session holds a lock while it runs; only copies
// of sessions that no longer run are offered. The folder is the user's alone (0700), the
// copies too (0600), and a link in their place is refused rather than followed.
class UnsavedScripts {
  public:
    // An empty folder keeps nothing.
    explicit UnsavedScripts(QString stateFolder);
    ~UnsavedScripts();
    UnsavedScripts(const UnsavedScripts&) = delete;
    UnsavedScripts& operator=(const UnsavedScripts&) = delete;

    // This session's copy of script, which belongs to fileInUse.
    Status Keep(const AnimationScript& script, const QString& fileInUse);
    // Its work is saved, or nothing is left to keep: this session's copy goes.
    void Forget();
    // The path of this session's copy; empty before the first Keep.
    QString OwnPath() const;

    // Copies of sessions that no longer run, newest first.
    std::vector<KeptScript> Others() const;
    bool HasOthers() const;
    // Fails, saying why, for a copy that cannot be read or is no animation file.
    static Result<RestoredScript> Read(const KeptScript& kept);
    // Restored or discarded: the copy and what goes with it are removed.
    static void Remove(const KeptScript& kept);
    // The number of lines a copy holds, or -1 when it cannot be read.
    static int LineCount(const KeptScript& kept);

  private:
    Status MakeFolder() const;

    QString folder_;
    QString id_;
    std::unique_ptr<QLockFile> lock_;
    bool kept_ = false;
};

// "21:04" for a copy kept today, the date before it otherwise.
QString KeptTimeText(const QDateTime& time);

} // namespace cmq
