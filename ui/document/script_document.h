#pragma once

#include "script_edit.h"
#include "script_model.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>

#include <string>
#include <vector>

namespace cmq {

// The one animation script of the editor, its selection and its undo history. Every change
// of the lines goes through here as an undo step; the list model and the windows listen.
class ScriptDocument : public QObject {
    Q_OBJECT

  public:
    // What a change does to the rows, told before and after it, so a model can follow.
    struct Change {
        enum Kind { Insert, Remove, SetField, Reset } Kind = Reset;
        int Position = 0;
        int Count = 0;
        LineField Field = LineField::Text; // of a SetField
    };

    // Groups every change made while it lives into one undo step named after the command.
    class Step {
      public:
        Step(ScriptDocument& document, const QString& name);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

      private:
        ScriptDocument& document_;
    };

    explicit ScriptDocument(QObject* parent = nullptr);
    ~ScriptDocument() override;

    const AnimationScript& Script() const { return script_; }
    int LineCount() const { return script_.LineCount(); }
    int SelectedPosition() const { return script_.SelectedPosition(); }
    QUndoStack& UndoStack() { return undoStack_; }
    // True while rows change, when views move their own selection about.
    bool IsChanging() const { return changing_; }

    // One undo step named name (inside a Step, a part of it); false, with nothing changed,
    // when the edit does not fit the script.
    bool Apply(ScriptEdit edit, const QString& name);
    // The script's operations as edits, each an undo step unless a Step groups them. All of
    // them refuse, changing nothing, where the script's own operation would.
    bool AppendLine(ScriptLine line);
    // Appends every line or, when they would not all fit, none.
    bool AppendLines(std::vector<ScriptLine> lines);
    bool InsertLine(int p, ScriptLine line);
    bool RemoveLine(int p);
    bool SetLineText(int p, std::string text);
    bool SetLineTime(int p, std::string time);
    void ReplaceScript(AnimationScript script, const QString& stepName = {});
    // Keystrokes into one line's Text in a row are one undo step, "Typing".
    bool TypeText(int p, std::string text);
    // A new selection is not an undo step.
    bool SelectLine(int p);

    // The .cmq file the script was last opened from or saved to; empty for a new script.
    const QString& FilePath() const { return file_.Path; }
    // The script now matches the file at path. Inside a step, after its edit, the file
    // changes with the step: undoing it brings back the file in use before it.
    void MarkSaved(const QString& path);
    // A script from no file, as New makes it; with the step too.
    void ForgetFile();
    // The script belongs to the file at path without matching it, as a restored copy does;
    // with the step too.
    void UseFile(const QString& path);
    bool IsModified() const { return undoStack_.index() != file_.SavedIndex; }

  signals:
    void aboutToChange(const cmq::ScriptDocument::Change& change);
    void changed(const cmq::ScriptDocument::Change& change);
    // After every change of the rows and every new selection; position 0 means no line.
    void selectedPositionChanged(int position);
    // The file in use or whether the script matches it changed.
    void fileStateChanged();

  private:
    friend class EditScriptCommand;
    friend class FileStateCommand;
    friend class SelectionCommand;

    // The file in use, and the place in the history where the script matched it (-1: none).
    struct FileState {
        QString Path;
        int SavedIndex = 0;
    };

    void ChangeFile(FileState state);
    // Swaps the file in use with the one an undo or redo brings back.
    void SwapFile(FileState& other);
    // A merge into the step the file matches would change the saved script.
    bool AtSavedState() const { return !stepOpen_ && undoStack_.index() == file_.SavedIndex; }
    // Applies at once, telling the listeners; the inverse, or nothing when it does not fit.
    std::optional<ScriptEdit> ApplyNow(ScriptEdit edit);
    void Select(int p);
    void Push(QUndoCommand* command);

    AnimationScript script_;
    QUndoStack undoStack_;
    bool changing_ = false;
    // A step opens its macro at its first change, so a command that changes nothing leaves
    // no empty step behind.
    int stepDepth_ = 0;
    QString stepName_;
    bool stepOpen_ = false;
    FileState file_;
    bool wasModified_ = false;
};

} // namespace cmq
