/*
 * Brings a game script file in as a new animation script. The menu route shows a note, asks for a
 * file and remembers the choice, then joins the route for a path already known: check that the
 * file exists, read it, refuse a result without lines, and only then call replaceScript. A
 * separate test reads just the start of a file to tell whether it looks like a game script, and
 * answers without any message.
 */
#include "import_command.h"

#include "file_io.h"
#include "game_script.h"
#include "game_text.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <string>

namespace cmq {
namespace {

void ShowImportError(QWidget* parent, MessageBoxService& messages, const QString& text) {
    messages.Show(parent,
                  {text, QStringLiteral("Import error"), MessageIcon::Error, MessageButtons::Ok});
}

QString ReadFailureText(const Error& error) {
    // An own error's description is shown alone; any other gets a general first line, with its
    // number and description on lines below.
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
    // Stored before the import is tried, so even a file that then fails is offered next time.
    // Cancelling leaves the former name.
    dialogState.FileName = *chosen;
    ImportGameScriptFile(parent, *services.Messages, *chosen, replaceScript);
}

void ImportGameScriptFile(QWidget* parent, MessageBoxService& messages, const QString& chosen,
                          const std::function<void(AnimationScript)>& replaceScript) {
    const std::string path = NativePath(chosen);
    // Checked ahead of the reader so that a missing file gets this short message and not a
    // numbered read error.
    if (!FileExists(path)) {
        ShowImportError(parent, messages, QStringLiteral("File not found!"));
        return;
    }
    Result<AnimationScript> imported = CatchOutOfMemory([&path] { return ReadGameScript(path); });
    if (!imported) {
        ShowImportError(parent, messages, ReadFailureText(imported.error()));
        return;
    }
    // A file of other commands would leave an empty script: most likely the wrong file.
    if (imported.value().LineCount() == 0) {
        messages.Show(parent,
                      {QStringLiteral("The file holds no set name command."),
                       QStringLiteral("Import note"), MessageIcon::Warning, MessageButtons::Ok});
        return;
    }
    replaceScript(std::move(imported).value());
}

bool LooksLikeGameScript(const QString& path) {
    // A pipe would block the opening; the reader refuses what is not a regular file. By its
    // bytes, since a name need not be UTF-8.
    const std::string native = NativePath(path);
    // With an error code the test does not throw for a path it cannot examine; it gives false, and
    // the file counts as no game script.
    std::error_code failed;
    if (!std::filesystem::is_regular_file(native, failed)) {
        return false;
    }
    std::ifstream file(native, std::ios::binary);
    if (!file) {
        return false;
    }
    std::string start(GameScriptSniffLimit, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    // A file shorter than the limit ends the read early, so the text is cut to the bytes that
    // arrived: 20 bytes leave 20 characters, without the zero padding. An empty file passes on an
    // empty text.
    start.resize(static_cast<size_t>(file.gcount()));
    return StartsLikeGameScript(start);
}

} // namespace cmq
