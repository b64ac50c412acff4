/*
 * Takes a save from choosing a path to writing it, with the wording and the write itself supplied
 * by the caller's SaveFlow. Both entry points meet in SaveTo, which prepares the target, puts the
 * questions that apply and runs the write only when they are answered with Yes. Its Outcome tells
 * AskAndSave whether to return the path, show the file dialog again or give up.
 */
#include "save_flow.h"

#include "file_io.h"
#include "game_text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace cmq {
namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Failed means the user has already been told, so callers add no message. AskAgain comes only from
// No to the overwrite question.
enum class Outcome { Saved, Failed, AskAgain, Cancelled };

MessageAnswer Tell(const SaveFlow& flow, const MessageRequest& request) {
    return flow.Platform->Messages->Show(flow.Parent, request);
}

Outcome Write(const SaveFlow& flow, const QString& path, const SaveTarget& target) {
    if (const Status written = target.Write(); !written) {
        Tell(flow, {SaveFailureText(path, written.error()), QStringLiteral("Error"),
                    MessageIcon::Error, MessageButtons::Ok});
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

Outcome SaveTo(const SaveFlow& flow, const QString& path, bool askBeforeReplacing) {
    // Prepared before any question, since the target names the files to look for and may bring a
    // question of its own.
    auto target = flow.Prepare(path);
    if (!target) {
        Tell(flow, {QString::fromStdString(target.error().Description), flow.OverwriteTitle,
                    MessageIcon::Error, MessageButtons::Ok});
        return Outcome::Failed;
    }
    const auto& files = target.value().Files;
    // Finds the first file that exists: of two targets with only the second on disk, the question
    // names the second.
    const auto replaced = std::find_if(files.begin(), files.end(),
                                       [](const std::string& f) { return FileExists(f); });
    if (askBeforeReplacing && replaced != files.end()) {
        // The question names the file it would replace, below the window's own words.
        const QString text = flow.OverwriteText + LineBreak +
                             QFile::decodeName(QByteArray::fromStdString(*replaced));
        switch (Tell(flow, {text, flow.OverwriteTitle, MessageIcon::Question,
                            MessageButtons::YesNoCancel})) {
        case MessageAnswer::Yes:
            break;
        case MessageAnswer::No:
            return Outcome::AskAgain;
        // Whatever is neither Yes nor No ends the save, so an unexpected answer writes nothing.
        default:
            return Outcome::Cancelled;
        }
    }
    // Does not depend on askBeforeReplacing, so it is put for a path already chosen too.
    if (const QString& question = target.value().Question; !question.isEmpty()) {
        if (Tell(flow, {question, flow.OverwriteTitle, MessageIcon::Question,
                        MessageButtons::YesNo}) != MessageAnswer::Yes) {
            return Outcome::Cancelled;
        }
    }
    return Write(flow, path, target.value());
}

} // namespace

QString WithExtension(const QString& path, const QString& extension) {
    const QFileInfo file(path);
    // "intro" becomes "intro.cmq" when the extension is ".cmq", while "intro.txt" stays as it is.
    return file.suffix().isEmpty() && !file.isDir() ? path + extension : path;
}

QString SaveFailureText(const QString& path, const Error& error) {
    return QStringLiteral("Error saving script!") + LineBreak + path + LineBreak +
           QString::number(error.Number) + LineBreak + QString::fromLocal8Bit(error.Description);
}

std::optional<QString> AskAndSave(const SaveFlow& flow, QString& lastFileName) {
    for (;;) {
        FileDialogRequest request = flow.Dialog;
        request.FileName = lastFileName;
        const std::optional<QString> path =
            flow.Platform->Files->SaveFileName(flow.Parent, request);
        if (!path) {
            return std::nullopt;
        }
        // Kept before the save is tried, so after No the dialog opens again with this name, and it
        // remains for the caller even if the save fails.
        lastFileName = *path;
        switch (SaveTo(flow, *path, true)) {
        case Outcome::Saved:
            return path;
        case Outcome::AskAgain:
            // Continues the enclosing loop, not the switch, and so asks for another path.
            continue;
        case Outcome::Failed:
        case Outcome::Cancelled:
            return std::nullopt;
        }
    }
}

bool SaveWithoutAsking(const SaveFlow& flow, const QString& path) {
    return SaveTo(flow, path, false) == Outcome::Saved;
}

} // namespace cmq
