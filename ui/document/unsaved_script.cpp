#include "unsaved_script.h"

#include "animation_file.h"
#include "file_io.h"
#include "game_text.h"

#include <QDir>

#include <cerrno>

namespace cmq {

QString UnsavedScriptPath(const QString& stateFolder) {
    return stateFolder.isEmpty() ? QString()
                                 : QDir(stateFolder).filePath(QStringLiteral("unsaved.cmq"));
}

bool HasUnsavedScript(const QString& stateFolder) {
    const QString path = UnsavedScriptPath(stateFolder);
    return !path.isEmpty() && FileExists(NativePath(path));
}

Status KeepUnsavedScript(const QString& stateFolder, const AnimationScript& script) {
    if (stateFolder.isEmpty()) {
        return {};
    }
    if (!QDir().mkpath(stateFolder)) {
        return Error{EACCES, "The state folder cannot be made."};
    }
    return WriteAnimationFile(NativePath(UnsavedScriptPath(stateFolder)), script);
}

Result<AnimationScript> ReadUnsavedScript(const QString& stateFolder) {
    if (!HasUnsavedScript(stateFolder)) {
        return Error{ENOENT, "No unsaved script is kept."};
    }
    return ReadAnimationFile(NativePath(UnsavedScriptPath(stateFolder)));
}

} // namespace cmq
