#pragma once

#include "result.h"
#include "script_model.h"

#include <QString>

namespace cmq {

// The script kept in the program's state folder when it ends, or may have ended, with changes
// not yet saved; an empty folder keeps none.
QString UnsavedScriptPath(const QString& stateFolder);
bool HasUnsavedScript(const QString& stateFolder);
Status KeepUnsavedScript(const QString& stateFolder, const AnimationScript& script);
Result<AnimationScript> ReadUnsavedScript(const QString& stateFolder);

} // namespace cmq
