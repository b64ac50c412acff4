/*
 * Applies changes to a script and hands back, for each, the change that reverses it. EditFits and
 * ApplyEdit pick the overload of Fits or Apply for the kind of edit the variant holds, and an
 * Apply that can refuse asks the same Fits first, so the two answers agree. An inverse is itself a
 * ScriptEdit carrying the earlier selection, so applying it yields the redo.
 */
#include "script_edit.h"

#include <utility>

namespace cmq {
namespace {

bool Fits(const AnimationScript& script, const InsertLines& edit) {
    // The size is held against MaxLines before the cast, so a huge list cannot overflow the int.
    return edit.Position >= 1 && edit.Position <= script.LineCount() + 1 &&
           edit.Lines.size() <= static_cast<size_t>(AnimationScript::MaxLines) &&
           script.HasRoomFor(static_cast<int>(edit.Lines.size()));
}

// Removing nothing fits wherever inserting would, so an empty insert has an inverse.
bool Fits(const AnimationScript& script, const RemoveLines& edit) {
    // With 5 lines and Position 4, Count may be 0 to 2; Position 6 is allowed only with Count 0.
    return edit.Count >= 0 && edit.Position >= 1 &&
           edit.Count <= script.LineCount() - edit.Position + 1;
}

bool Fits(const AnimationScript& script, const SetLineField& edit) {
    return script.IsValidPosition(edit.Position);
}

bool Fits(const AnimationScript&, const ReplaceScript&) {
    return true;
}

// SelectLine refuses a position beyond the script, which then keeps its selection.
void SelectAfter(AnimationScript& script, int position) {
    if (position > 0) {
        script.SelectLine(position);
    }
}

std::optional<ScriptEdit> Apply(AnimationScript& script, InsertLines edit) {
    if (!Fits(script, edit)) {
        return std::nullopt;
    }
    const int count = static_cast<int>(edit.Lines.size());
    // Read before inserting, because InsertLine moves the selection.
    const int selected = script.SelectedPosition();
    int p = edit.Position;
    for (ScriptLine& line : edit.Lines) {
        script.InsertLine(p++, std::move(line));
    }
    SelectAfter(script, edit.Select);
    return RemoveLines{edit.Position, count, selected};
}

std::optional<ScriptEdit> Apply(AnimationScript& script, const RemoveLines& edit) {
    if (!Fits(script, edit)) {
        return std::nullopt;
    }
    InsertLines inverse{edit.Position, {}, script.SelectedPosition()};
    inverse.Lines.reserve(static_cast<size_t>(edit.Count));
    // Position stays fixed as later lines move up: removing 2 lines at 2 from a, b, c, d takes b,
    // then c. Each line is fetched before RemoveLine empties its slot.
    for (int i = 0; i < edit.Count; ++i) {
        inverse.Lines.push_back(script.GetLine(edit.Position));
        script.RemoveLine(edit.Position);
    }
    SelectAfter(script, edit.Select);
    return inverse;
}

std::string& FieldOf(ScriptLine& line, LineField field) {
    switch (field) {
    case LineField::Time:
        return line.Time;
    case LineField::Action:
        return line.Action;
    case LineField::Text:
        break;
    }
    return line.Text;
}

bool SetField(AnimationScript& script, int p, LineField field, std::string value) {
    switch (field) {
    case LineField::Time:
        return script.SetLineTime(p, std::move(value));
    case LineField::Action:
        return script.SetLineAction(p, std::move(value));
    case LineField::Text:
        break;
    }
    return script.SetLineText(p, std::move(value));
}

std::optional<ScriptEdit> Apply(AnimationScript& script, SetLineField edit) {
    if (!Fits(script, edit)) {
        return std::nullopt;
    }
    // A copy, so the old value can be moved out of it without touching the script.
    ScriptLine old = script.LineAt(edit.Position);
    SetLineField inverse{edit.Position, edit.Field, std::move(FieldOf(old, edit.Field)),
                         script.SelectedPosition()};
    SetField(script, edit.Position, edit.Field, std::move(edit.Value));
    SelectAfter(script, edit.Select);
    return inverse;
}

std::optional<ScriptEdit> Apply(AnimationScript& script, ReplaceScript edit) {
    // No selection is set here, since each script brings its own.
    ReplaceScript inverse{std::exchange(script, std::move(edit.Script))};
    return inverse;
}

} // namespace

bool EditFits(const AnimationScript& script, const ScriptEdit& edit) {
    return std::visit([&script](const auto& e) { return Fits(script, e); }, edit);
}

std::optional<ScriptEdit> ApplyEdit(AnimationScript& script, ScriptEdit edit) {
    return std::visit([&script](auto&& e) { return Apply(script, std::move(e)); }, std::move(edit));
}

int TouchedPosition(const ScriptEdit& edit) {
    struct Touched {
        int operator()(const InsertLines& e) const { return e.Lines.empty() ? 0 : e.Position; }
        // After a removal the following line stands here, or the position is one past the end when
        // the last lines went.
        int operator()(const RemoveLines& e) const { return e.Position; }
        int operator()(const SetLineField& e) const { return e.Position; }
        int operator()(const ReplaceScript& e) const { return e.Script.SelectedPosition(); }
    };
    return std::visit(Touched{}, edit);
}

} // namespace cmq
