/*
 * Carries out the File commands on the document: new, open, restore, save and save as. Opening
 * reads a file into a separate value first and replaces the script only when that worked; a path
 * that looks like a game script can go to the import instead. Both ways of saving share one
 * SaveFlow, whose Prepare turns a path into the file to write, the writing itself and a question
 * to ask first. The folder and file name in the shared dialog state carry over from one command to
 * the next, and the document is marked saved only after a read or write succeeded.
 */
#include "file_commands.h"

#include "animation_file.h"
#include "file_io.h"
#include "game_text.h"
#include "import_command.h"
#include "save_flow.h"
#include "unsaved_script.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace cmq {
namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Shows the shared dialog; the name chosen stays for the next use.
std::optional<QString> AskFileName(const CommandContext& context, bool save, const QString& title,
                                   const std::string& settingsFolder) {
    FileDialogState& state = context.FileDialog;
    if (!settingsFolder.empty()) {
        // A folder from the settings takes the place of the last one used each time; with an empty
        // setting the shared state's folder stays.
        state.InitialFolder = FolderText(settingsFolder);
    }
    const FileDialogRequest request{title, QString::fromLatin1(AnimationFilter),
                                    state.InitialFolder, state.FileName};
    FileDialogService& files = *context.Platform.Files;
    auto chosen = save ? files.SaveFileName(context.Parent, request)
                       : files.OpenFileName(context.Parent, request);
    // Cancelling gives nothing and leaves the earlier name in place.
    if (chosen) {
        state.FileName = *chosen;
    }
    return chosen;
}

void ShowError(const CommandContext& context, const QString& text) {
    ShowMessage(context, text, QStringLiteral("Error"), MessageIcon::Error);
}

void ShowOpenFailure(const CommandContext& context, const Error& error) {
    ShowError(context, QStringLiteral("Error opening script!") + LineBreak +
                           QString::fromLocal8Bit(error.Description));
}

// An empty script over a file that holds lines would lose them all without a word.
QString EmptyOverLinesQuestion(const AnimationScript& script, const QString& path) {
    const std::string file = NativePath(path);
    if (script.LineCount() > 0 || !FileExists(file)) {
        return {};
    }
    const auto held = CatchOutOfMemory([&file] { return ReadAnimationFile(file); });
    // A file that cannot be read counts as holding no lines, so it raises no question here.
    const int lines = held ? held.value().LineCount() : 0;
    if (lines == 0) {
        return {};
    }
    return QStringLiteral("Replace %1, which holds %2, with an empty animation?")
        .arg(QFileInfo(path).fileName(),
             lines == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(lines));
}

// Animation files are written whole, so a path names one file.
SaveFlow AnimationSaveFlow(const CommandContext& context) {
    SaveFlow flow;
    flow.Parent = context.Parent;
    flow.Platform = &context.Platform;
    flow.Dialog = {QStringLiteral("Save Chromamarquee Animation"),
                   QString::fromLatin1(AnimationFilter),
                   context.FileDialog.InitialFolder,
                   {}};
    flow.OverwriteText = QStringLiteral("File exists! Overwrite?");
    flow.OverwriteTitle = QStringLiteral("Save Chromamarquee Animation");
    // Held by reference, so the flow writes the document's script as it stands at the time of
    // writing and must not be used after the document is gone.
    const AnimationScript& script = context.Document.Script();
    // The write function gets its own copy of the native path, because it runs after this function
    // has returned.
    flow.Prepare = [&script](const QString& path) -> Result<SaveTarget> {
        const std::string file = NativePath(path);
        return SaveTarget{{file},
                          [file, &script] { return WriteAnimationFile(file, script); },
                          EmptyOverLinesQuestion(script, path)};
    };
    return flow;
}

QString WithAnimationExtension(const QString& path) {
    return WithExtension(path, QStringLiteral(".cmq"));
}

// "21:04, 156 lines, wave.cmq": what the user needs to tell the copies apart.
QString Describe(const KeptScript& kept) {
    const int lines = UnsavedScripts::LineCount(kept);
    // A negative count marks a copy whose lines could not be read.
    const QString count =
        lines < 0 ? QStringLiteral("unreadable") : QStringLiteral("%1 lines").arg(lines);
    const QString file =
        kept.FileInUse.isEmpty() ? QStringLiteral("no file") : QFileInfo(kept.FileInUse).fileName();
    return KeptTimeText(kept.Time) + QStringLiteral(", ") + count + QStringLiteral(", ") + file;
}

void OfferToDiscard(const CommandContext& context, const KeptScript& kept, const Error& error) {
    const MessageAnswer answer = context.Platform.Messages->Show(
        context.Parent,
        {QStringLiteral("Error opening script!") + LineBreak +
             QStringLiteral("The unsaved script from %1 cannot be restored: ")
                 .arg(KeptTimeText(kept.Time)) +
             QString::fromLocal8Bit(error.Description) + LineBreak + QStringLiteral("Discard it?"),
         QStringLiteral("Error"), MessageIcon::Error, MessageButtons::YesNo});
    // With any other answer the copy stays and can be offered again at the next Restore.
    if (answer == MessageAnswer::Yes) {
        UnsavedScripts::Remove(kept);
    }
}

// True to restore the newest; No discards it, and the others wait for the next Restore.
bool ChooseNewest(const CommandContext& context, const std::vector<KeptScript>& others) {
    // Needs at least one entry, the newest first; the caller asks only when there are two or more,
    // so the list under "Also kept:" is not empty.
    QString text = QStringLiteral("Restore the unsaved script of %1?").arg(Describe(others[0])) +
                   LineBreak + LineBreak + QStringLiteral("Also kept:");
    for (size_t i = 1; i < others.size(); ++i) {
        text += LineBreak + Describe(others[i]);
    }
    text += LineBreak + LineBreak +
            QStringLiteral("No discards this one; the others stay for the next Restore.");
    const MessageAnswer answer = context.Platform.Messages->Show(
        context.Parent, {text, QStringLiteral("Restore Unsaved Script"), MessageIcon::Question,
                         MessageButtons::YesNoCancel});
    // No removes the newest copy and still returns false, so this call restores nothing. Cancel
    // returns false too but removes nothing.
    if (answer == MessageAnswer::No) {
        UnsavedScripts::Remove(others[0]);
    }
    return answer == MessageAnswer::Yes;
}

} // namespace

void NewAnimation(const CommandContext& context) {
    context.Document.ReplaceScript({});
    context.Document.ForgetFile();
}

void OpenAnimation(const CommandContext& context) {
    const auto path = AskFileName(context, false, QStringLiteral("Open Chromamarquee Animation"),
                                  context.Settings.OpenDir);
    if (path) {
        OpenAnimationFile(context, *path);
    }
}

void OpenNamedFile(const CommandContext& context, const QString& path) {
    if (std::filesystem::is_directory(NativePath(path))) {
        context.FileDialog.FileName = path;
        // Nothing was read, so the error is made by hand, with the system's own text for a folder.
        ShowOpenFailure(context, {EISDIR, std::strerror(EISDIR)});
        return;
    }
    OpenAnimationFile(context, path);
}

void OpenAnimationFile(const CommandContext& context, const QString& path) {
    // Set before the checks, so the next file dialog starts from this name even when opening
    // fails.
    context.FileDialog.FileName = path;
    if (!FileExists(NativePath(path))) {
        ShowError(context, QStringLiteral("File not found!") + LineBreak + path);
        return;
    }
    if (LooksLikeGameScript(path)) {
        const MessageAnswer answer = context.Platform.Messages->Show(
            context.Parent,
            {QStringLiteral("This looks like a game script. Import it instead?"),
             QStringLiteral("Chromamarquee"), MessageIcon::Question, MessageButtons::YesNoCancel});
        if (answer == MessageAnswer::Yes) {
            ImportGameScriptFile(context.Parent, *context.Platform.Messages, path,
                                 [&context](AnimationScript script) {
                                     context.Document.ReplaceScript(std::move(script));
                                 });
        }
        // Only No goes on to read the path as an animation. Yes ends here whether or not the
        // import succeeded, and Cancel ends here with nothing done.
        if (answer != MessageAnswer::No) {
            return;
        }
    }
    // Read apart from the document, so a damaged file or a lack of memory leaves the current
    // script untouched.
    auto script = CatchOutOfMemory([&path] { return ReadAnimationFile(NativePath(path)); });
    if (!script) {
        ShowOpenFailure(context, script.error());
        return;
    }
    context.Document.ReplaceScript(std::move(script).value());
    // Comes after the replacement, so that it is the newly read lines that are marked as saved
    // under this path.
    context.Document.MarkSaved(path);
}

void RestoreUnsavedAnimation(const CommandContext& context, UnsavedScripts& unsaved) {
    const std::vector<KeptScript> others = unsaved.Others();
    if (others.empty()) {
        ShowMessage(context, QStringLiteral("No unsaved script is kept."),
                    QStringLiteral("Chromamarquee"), MessageIcon::Information);
        return;
    }
    const KeptScript& newest = others.front();
    // Read before any question is asked: an unreadable newest copy is offered for discarding and
    // never for restoring.
    auto restored = UnsavedScripts::Read(newest);
    if (!restored) {
        OfferToDiscard(context, newest, restored.error());
        return;
    }
    // A single copy is restored without a question.
    if (others.size() > 1 && !ChooseNewest(context, others)) {
        return;
    }
    // Taken out before the next line moves the script from the result.
    const QString file = restored.value().FileInUse;
    context.Document.ReplaceScript(std::move(restored).value().Script);
    // UseFile and not MarkSaved, since these lines come from the kept copy and not from the file
    // itself.
    context.Document.UseFile(file);
    // The work goes into this session's own copy before the old one is removed.
    if (const Status kept = unsaved.Keep(context.Document.Script(), file); kept) {
        // If keeping failed, the old copy stays as the one on disk.
        UnsavedScripts::Remove(newest);
    }
}

void SaveAnimationAs(const CommandContext& context) {
    FileDialogState& state = context.FileDialog;
    if (!context.Settings.SaveDir.empty()) {
        state.InitialFolder = FolderText(context.Settings.SaveDir);
    }
    // Built after the folder is set, because the flow takes a copy of InitialFolder.
    SaveFlow flow = AnimationSaveFlow(context);
    // The first Prepare is copied out because the next line overwrites flow.Prepare, and the new
    // one has to call the old.
    const auto prepare = flow.Prepare;
    // The extension goes on before anything is prepared, so the question about an empty script and
    // the writing concern the same file.
    flow.Prepare = [prepare](const QString& path) { return prepare(WithAnimationExtension(path)); };
    if (const auto saved = AskAndSave(flow, state.FileName)) {
        // The extension rule is applied again, so that the document records the name that was
        // written and not the one typed.
        context.Document.MarkSaved(WithAnimationExtension(*saved));
    }
}

void SaveAnimation(const CommandContext& context) {
    const QString path = context.Document.FilePath();
    if (path.isEmpty()) {
        SaveAnimationAs(context);
        return;
    }
    // The path is used as it is, with no extension added, and a failed save leaves the document
    // unmarked.
    if (SaveWithoutAsking(AnimationSaveFlow(context), path)) {
        context.Document.MarkSaved(path);
    }
}

} // namespace cmq
