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

} // namespace cmq
