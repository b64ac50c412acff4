#pragma once

#include "command_context.h"

namespace cmq {

class UnsavedScripts;

inline constexpr const char* AnimationFilter = "Chromamarquee Animation Script (*.cmq)|*.cmq";

// The File commands. Open replaces the script only with a file read whole; a failed save
// leaves the old file as it was. None of them refreshes the preview.
void NewAnimation(const CommandContext& context);
void OpenAnimation(const CommandContext& context);
// Open of a file named without the dialog (the command line, a drop): its checks and messages.
void OpenAnimationFile(const CommandContext& context, const QString& path);
// As OpenAnimationFile for the command line and drops, except that a folder is told to be one.
void OpenNamedFile(const CommandContext& context, const QString& path);
// Save writes to the file in use without a dialog; before there is one it is Save As.
void SaveAnimation(const CommandContext& context);
void SaveAnimationAs(const CommandContext& context);
// Offers the newest copy another session kept, naming the others; the restored script takes
// its file in use along, and its copy goes once this session has kept the work itself.
void RestoreUnsavedAnimation(const CommandContext& context, UnsavedScripts& unsaved);

} // namespace cmq
