#pragma once

#include "app_settings.h"
#include "file_dialog_state.h"
#include "script_document.h"
#include "services.h"

#include <QDialog>

#include <functional>

class QWidget;

namespace cmq {

inline constexpr const char* ProgramName = "Chromamarquee";

// Runs a modal window to its end and gives its result (QDialog::Accepted or Rejected).
using DialogRunner = std::function<int(QDialog& dialog)>;

// What the main window's commands work on.
struct CommandContext {
    ScriptDocument& Document;
    Services& Platform;
    FileDialogState& FileDialog;
    const AppSettings& Settings;
    QWidget* Parent;
    DialogRunner RunModal;
};

// A message box with an OK button; an empty title shows the program's name.
void ShowMessage(const CommandContext& context, const QString& text, const QString& title,
                 MessageIcon icon);

} // namespace cmq
