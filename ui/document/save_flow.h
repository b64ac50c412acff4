#pragma once

#include "result.h"
#include "services.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace cmq {

// What saving to a chosen path will do: the files it replaces, and the write itself.
struct SaveTarget {
    std::vector<std::string> Files;
    std::function<Status()> Write;
    // Asked with Yes and No before writing, when not empty; No writes nothing.
    QString Question = {};
};

// One save as both windows do it: ask for a path (again after No), ask before replacing a
// file, write, and tell of a failure with the file's name.
struct SaveFlow {
    QWidget* Parent = nullptr;
    Services* Platform = nullptr;
    FileDialogRequest Dialog;
    // The overwrite question's text and title, as each window words it.
    QString OverwriteText;
    QString OverwriteTitle;
    // What a path will write, or why it cannot be written (told with an error icon under
    // OverwriteTitle, and the save ends).
    std::function<Result<SaveTarget>(const QString& path)> Prepare;
};

// The path written, or nothing when the user cancelled or the save failed.
std::optional<QString> AskAndSave(const SaveFlow& flow, QString& lastFileName);
// Writes to a path already chosen, without asking; false once the failure has been told.
bool SaveWithoutAsking(const SaveFlow& flow, const QString& path);

// path + extension (".cmq") for a name without an extension; a folder stays what it is.
QString WithExtension(const QString& path, const QString& extension);

// "Error saving script!", the path, the number and the description, a line each.
QString SaveFailureText(const QString& path, const Error& error);

} // namespace cmq
