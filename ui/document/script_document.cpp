#include "script_document.h"

#include <QUndoCommand>

#include <utility>

namespace cmq {
namespace {

constexpr int TypingId = 1;

ScriptDocument::Change ChangeOf(const ScriptEdit& edit) {
    using Change = ScriptDocument::Change;
    struct Shape {
        Change operator()(const InsertLines& e) const {
            return {Change::Insert, e.Position, static_cast<int>(e.Lines.size())};
        }
        Change operator()(const RemoveLines& e) const {
            return {Change::Remove, e.Position, e.Count};
        }
        Change operator()(const SetLineField& e) const {
            return {Change::SetField, e.Position, 1, e.Field};
        }
        Change operator()(const ReplaceScript&) const { return {}; }
    };
    return std::visit(Shape{}, edit);
}

} // namespace

// Holds the edit that the next undo or redo applies; applying one gives the other. The
// selection before and after the command come back with it.
class EditScriptCommand : public QUndoCommand {
  public:
    EditScriptCommand(ScriptDocument& document, ScriptEdit inverse, int selectedBefore,
                      const QString& name, int id)
        : QUndoCommand(name), document_(document), pending_(std::move(inverse)),
          selectedBefore_(selectedBefore), selectedAfter_(document.Script().SelectedPosition()),
          id_(id) {}

    int id() const override { return id_; }

    void undo() override { Toggle(selectedBefore_); }

    void redo() override {
        if (first_) {
            first_ = false; // pushed after the edit was applied
            return;
        }
        Toggle(selectedAfter_);
    }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const EditScriptCommand*>(other);
        if (document_.AtSavedState() ||
            TouchedPosition(pending_) != TouchedPosition(next->pending_)) {
            return false;
        }
        selectedAfter_ = next->selectedAfter_;
        return true;
    }

  private:
    void Toggle(int select) {
        auto inverse = document_.ApplyNow(std::move(pending_));
        if (!inverse) {
            setObsolete(true); // the script no longer fits it; nothing was changed
            return;
        }
        pending_ = std::move(*inverse);
        document_.Select(select);
    }

    ScriptDocument& document_;
    ScriptEdit pending_;
    int selectedBefore_;
    int selectedAfter_;
    int id_;
    bool first_ = true;
};

// The file in use before a step's edit, brought back by its undo; the redo takes the file the
// step left, as it stood when the step was undone (a later Save As included).
class FileStateCommand : public QUndoCommand {
  public:
    FileStateCommand(ScriptDocument& document, ScriptDocument::FileState before)
        : document_(document), other_(std::move(before)) {}

    void undo() override { document_.SwapFile(other_); }

    void redo() override {
        if (first_) {
            first_ = false; // pushed after the file changed
            return;
        }
        document_.SwapFile(other_);
    }

  private:
    ScriptDocument& document_;
    ScriptDocument::FileState other_;
    bool first_ = true;
};

// A new selection made by a step, after its edits.
class SelectionCommand : public QUndoCommand {
  public:
    SelectionCommand(ScriptDocument& document, int before, int after)
        : document_(document), before_(before), after_(after) {}

    void undo() override { document_.Select(before_); }

    void redo() override {
        if (first_) {
            first_ = false; // pushed before the selection is made
            return;
        }
        document_.Select(after_);
    }

  private:
    ScriptDocument& document_;
    int before_;
    int after_;
    bool first_ = true;
};

ScriptDocument::Step::Step(ScriptDocument& document, const QString& name) : document_(document) {
    if (document_.stepDepth_++ == 0) {
        document_.stepName_ = name;
    }
}

ScriptDocument::Step::~Step() {
    if (--document_.stepDepth_ == 0 && document_.stepOpen_) {
        document_.stepOpen_ = false;
        document_.undoStack_.endMacro();
    }
}

ScriptDocument::ScriptDocument(QObject* parent) : QObject(parent) {
    connect(&undoStack_, &QUndoStack::indexChanged, this, [this] {
        if (IsModified() != wasModified_) {
            wasModified_ = IsModified();
            emit fileStateChanged();
        }
    });
}

// Clearing the history on the way out tells nobody: its listeners read the state going with it.
ScriptDocument::~ScriptDocument() {
    undoStack_.blockSignals(true);
}

void ScriptDocument::MarkSaved(const QString& path) {
    // Inside a step the script matches the file once the step is on the stack.
    ChangeFile({path, undoStack_.index() + (stepOpen_ ? 1 : 0)});
}

void ScriptDocument::ForgetFile() {
    ChangeFile({QString(), -1});
}

void ScriptDocument::ChangeFile(FileState state) {
    if (stepOpen_) {
        Push(new FileStateCommand(*this, file_));
    }
    file_ = std::move(state);
    wasModified_ = IsModified();
    emit fileStateChanged();
}

void ScriptDocument::SwapFile(FileState& other) {
    std::swap(file_, other);
    wasModified_ = IsModified();
    emit fileStateChanged();
}

void ScriptDocument::UseFile(const QString& path) {
    ChangeFile({path, -1});
}

bool ScriptDocument::Apply(ScriptEdit edit, const QString& name) {
    const int before = script_.SelectedPosition();
    auto inverse = ApplyNow(std::move(edit));
    if (!inverse) {
        return false;
    }
    Push(new EditScriptCommand(*this, std::move(*inverse), before, name, -1));
    return true;
}

bool ScriptDocument::AppendLine(ScriptLine line) {
    return InsertLine(LineCount() + 1, std::move(line));
}

bool ScriptDocument::AppendLines(std::vector<ScriptLine> lines) {
    if (lines.empty()) {
        return true;
    }
    return Apply(InsertLines{LineCount() + 1, std::move(lines)}, tr("Add Lines"));
}

bool ScriptDocument::InsertLine(int p, ScriptLine line) {
    return Apply(InsertLines{p, {std::move(line)}}, tr("Add Line"));
}

bool ScriptDocument::RemoveLine(int p) {
    return script_.IsValidPosition(p) && Apply(RemoveLines{p, 1}, tr("Delete"));
}

bool ScriptDocument::SetLineText(int p, std::string text) {
    return Apply(SetLineField{p, LineField::Text, std::move(text)}, tr("Edit Text"));
}

bool ScriptDocument::SetLineTime(int p, std::string time) {
    return Apply(SetLineField{p, LineField::Time, std::move(time)}, tr("Edit Time"));
}

void ScriptDocument::ReplaceScript(AnimationScript script, const QString& stepName) {
    Apply(cmq::ReplaceScript{std::move(script)},
          stepName.isEmpty() ? tr("Replace Script") : stepName);
}

bool ScriptDocument::TypeText(int p, std::string text) {
    const int before = script_.SelectedPosition();
    auto inverse = ApplyNow(SetLineField{p, LineField::Text, std::move(text)});
    if (!inverse) {
        return false;
    }
    Push(new EditScriptCommand(*this, std::move(*inverse), before, tr("Typing"), TypingId));
    return true;
}

void ScriptDocument::Push(QUndoCommand* command) {
    // The steps past the current one go, and the saved one with them.
    if (!stepOpen_ && file_.SavedIndex > undoStack_.index()) {
        file_.SavedIndex = -1;
    }
    if (stepDepth_ > 0 && !stepOpen_) {
        stepOpen_ = true;
        undoStack_.beginMacro(stepName_);
    }
    undoStack_.push(command);
}

bool ScriptDocument::SelectLine(int p) {
    if (!script_.IsValidPosition(p)) {
        return false;
    }
    // A command that selects the line it made does so again when it is redone.
    if (stepOpen_) {
        Push(new SelectionCommand(*this, script_.SelectedPosition(), p));
    }
    Select(p);
    return true;
}

std::optional<ScriptEdit> ScriptDocument::ApplyNow(ScriptEdit edit) {
    if (!EditFits(script_, edit)) {
        return std::nullopt;
    }
    const Change change = ChangeOf(edit);
    const int selected = script_.SelectedPosition();
    changing_ = true;
    emit aboutToChange(change);
    std::optional<ScriptEdit> inverse = ApplyEdit(script_, std::move(edit));
    emit changed(change);
    changing_ = false;
    // A new value in a line moves no row; its listeners hear of it through changed alone.
    if (change.Kind != Change::SetField || script_.SelectedPosition() != selected) {
        emit selectedPositionChanged(script_.SelectedPosition());
    }
    return inverse;
}

void ScriptDocument::Select(int p) {
    if (p == 0 || script_.SelectLine(p)) {
        emit selectedPositionChanged(script_.SelectedPosition());
    }
}

} // namespace cmq
