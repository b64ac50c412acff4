/*
 * Lets the user pick a game script, reads it and hands the result to the caller's replaceScript. A
 * note comes first, then the dialog, the existence check and the read; replaceScript is called
 * last, and only if all of them went well, so a cancel or an error leaves the caller's script
 * alone.
 */
#include "import_command.h"

#include "file_io.h"
#include "game_script.h"

#include <QFile>

namespace cmq {
namespace {

void ShowImportError(QWidget* parent, MessageBoxService& messages, const QString& text) {
    messages.Show(parent,
                  {text, QStringLiteral("Import error"), MessageIcon::Error, MessageButtons::Ok});
}

QString ReadFailureText(const Error& error) {
    // An own error shows its description alone; others get three lines: the caption, the number
    // and the description.
    if (IsOwnError(error)) {
        return QString::fromStdString(error.Description);
    }
    return QStringLiteral("Error reading file!") + QLatin1String(LineEnd) +
           QString::number(error.Number) + QLatin1String(LineEnd) +
           QString::fromStdString(error.Description);
}

} // namespace

void ImportGameScript(QWidget* parent, Services& services, FileDialogState& dialogState,
                      const std::function<void(AnimationScript)>& replaceScript) {
    services.Messages->Show(
        parent, {QStringLiteral("Note: Currently only .cfg files can be imported!"),
                 QStringLiteral("Import note"), MessageIcon::Information, MessageButtons::Ok});
    const FileDialogRequest request{QStringLiteral("Import file"),
                                    QStringLiteral("RtCW Scripts (*.cfg)|*.cfg"),
                                    dialogState.InitialFolder, dialogState.FileName};
    const std::optional<QString> chosen = services.Files->OpenFileName(parent, request);
    if (!chosen) {
        return;
    }
    // Kept even if the file turns out to be missing, so the next dialog suggests it again.
    // InitialFolder is only read here.
    dialogState.FileName = *chosen;
    const std::string path = QFile::encodeName(*chosen).toStdString();
    if (!FileExists(path)) {
        ShowImportError(parent, *services.Messages, QStringLiteral("File not found!"));
        return;
    }
    Result<AnimationScript> imported = CatchOutOfMemory([&path] { return ReadGameScript(path); });
    if (!imported) {
        ShowImportError(parent, *services.Messages, ReadFailureText(imported.error()));
        return;
    }
    replaceScript(std::move(imported).value());
}

} // namespace cmq
