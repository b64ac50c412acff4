/*
 * Carries out New, Open and Save on the model's script, asking the user through the dialog and
 * message services in the context. Open and Save share one FileDialogState, so a name chosen in
 * one is suggested in the other. Open reads the whole script before it replaces the present one,
 * so a cancelled dialog or a failed read leaves the model as it was. The undo stack is marked
 * clean only after a successful open or save.
 */
#include "file_commands.h"

#include "animation_file.h"
#include "file_io.h"
#include "game_text.h"

#include <QFile>

#include <optional>

namespace cmq {
namespace {

const QString LineBreak = QStringLiteral("\r\n");

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Shows the shared dialog; the name chosen stays for the next use.
std::optional<QString> AskFileName(const CommandContext& context, bool save, const QString& title,
                                   const std::string& settingsFolder) {
    FileDialogState& state = context.FileDialog;
    // An empty setting leaves the folder last set: with only OpenDir given, a save after an open
    // starts in OpenDir.
    if (!settingsFolder.empty()) {
        state.InitialFolder = ToDisplayText(settingsFolder);
    }
    const FileDialogRequest request{title, QString::fromLatin1(AnimationFilter),
                                    state.InitialFolder, state.FileName};
    FileDialogService& files = *context.Platform.Files;
    auto chosen = save ? files.SaveFileName(context.Parent, request)
                       : files.OpenFileName(context.Parent, request);
    // A cancelled dialog keeps the old name, though InitialFolder has been set by then.
    if (chosen) {
        state.FileName = *chosen;
    }
    return chosen;
}

void ShowError(const CommandContext& context, const QString& text) {
    ShowMessage(context, text, QStringLiteral("Error"), MessageIcon::Error);
}

enum class Overwrite { Yes, AskAgain, Cancel };

Overwrite AskOverwrite(const CommandContext& context) {
    const MessageAnswer answer = context.Platform.Messages->Show(
        context.Parent,
        {QStringLiteral("File exists! Overwrite?"), QStringLiteral("Save Chromamarquee Animation"),
         MessageIcon::Question, MessageButtons::YesNoCancel});
    switch (answer) {
    case MessageAnswer::Yes:
        return Overwrite::Yes;
    case MessageAnswer::No:
        return Overwrite::AskAgain;
    // Anything but Yes or No counts as Cancel, so only a clear Yes lets a file be overwritten.
    default:
        return Overwrite::Cancel;
    }
}

// The path to save to, once the user has settled any overwrite question.
std::optional<QString> AskSavePath(const CommandContext& context) {
    while (true) {
        auto path = AskFileName(context, true, QStringLiteral("Save Chromamarquee Animation"),
                                context.Settings.SaveDir);
        if (!path || !FileExists(NativePath(*path))) {
            return path;
        }
        switch (AskOverwrite(context)) {
        case Overwrite::Yes:
            return path;
        case Overwrite::Cancel:
            return std::nullopt;
        // This leaves only the switch; the loop then shows the dialog again, with the refused name
        // as its suggestion.
        case Overwrite::AskAgain:
            break;
        }
    }
}

} // namespace

void NewAnimation(const CommandContext& context) {
    context.Model.ReplaceScript({});
}

void OpenAnimation(const CommandContext& context) {
    const auto path = AskFileName(context, false, QStringLiteral("Open Chromamarquee Animation"),
                                  context.Settings.OpenDir);
    if (!path) {
        return;
    }
    if (!FileExists(NativePath(*path))) {
        ShowError(context, QStringLiteral("File not found!") + LineBreak + *path);
        return;
    }
    auto script = CatchOutOfMemory([&path] { return ReadAnimationFile(NativePath(*path)); });
    if (!script) {
        ShowError(context, QStringLiteral("Error opening script!") + LineBreak +
                               QString::fromLocal8Bit(script.error().Description));
        return;
    }
    context.Model.ReplaceScript(std::move(script).value());
    // ReplaceScript has to come first, as setClean marks whatever state the stack is in at that
    // moment.
    context.Model.Document().UndoStack().setClean();
}

void SaveAnimation(const CommandContext& context) {
    const auto path = AskSavePath(context);
    if (!path) {
        return;
    }
    const Status written = WriteAnimationFile(NativePath(*path), context.Model.Script());
    if (written) {
        context.Model.Document().UndoStack().setClean();
    }
    if (!written) {
        // The stack's clean mark has not moved, so unsaved changes still count as unsaved. The
        // message has three lines: the caption, the error number and its description.
        ShowError(context, QStringLiteral("Error saving script!") + LineBreak +
                               QString::number(written.error().Number) + LineBreak +
                               QString::fromLocal8Bit(written.error().Description));
    }
}

} // namespace cmq
