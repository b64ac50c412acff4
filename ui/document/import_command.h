#pragma once

#include "file_dialog_state.h"
#include "script_model.h"
#include "services.h"

#include <functional>

class QWidget;

namespace cmq {

// File > Import: asks for a game script and hands its names, as a new script, to
// replaceScript; on any failure the user is told and replaceScript is not called.
void ImportGameScript(QWidget* parent, Services& services, FileDialogState& dialogState,
                      const std::function<void(AnimationScript)>& replaceScript);

// Imports the game script at path without asking for it; failures are told as Import's are.
void ImportGameScriptFile(QWidget* parent, MessageBoxService& messages, const QString& path,
                          const std::function<void(AnimationScript)>& replaceScript);

// Whether the file starts as a game script: its first non-blank line is a "//" comment or a
// "set name" command.
bool LooksLikeGameScript(const QString& path);

} // namespace cmq
