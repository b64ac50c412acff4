#pragma once

#include "script_model.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace cmq {

// The changes a script can undergo. Each names the line to select once it is applied (0 keeps
// the selection the change leaves), so an undo can give back the selection too.

// Lines go in at Position (1 to LineCount() + 1), in order.
struct InsertLines {
    int Position = 1;
    std::vector<ScriptLine> Lines;
    int Select = 0;
    friend bool operator==(const InsertLines&, const InsertLines&) = default;
};

struct RemoveLines {
    int Position = 1;
    int Count = 1;
    int Select = 0;
    friend bool operator==(const RemoveLines&, const RemoveLines&) = default;
};

enum class LineField { Text, Time, Action };

struct SetLineField {
    int Position = 1;
    LineField Field = LineField::Text;
    std::string Value;
    int Select = 0;
    friend bool operator==(const SetLineField&, const SetLineField&) = default;
};

// The whole script, its selection included.
struct ReplaceScript {
    AnimationScript Script;
    friend bool operator==(const ReplaceScript&, const ReplaceScript&) = default;
};

using ScriptEdit = std::variant<InsertLines, RemoveLines, SetLineField, ReplaceScript>;

// True when ApplyEdit would apply the edit rather than refuse it.
bool EditFits(const AnimationScript& script, const ScriptEdit& edit);

// Applies the edit and returns the edit that undoes it; an edit that does not fit the script
// (a position out of range, more lines than the script may hold) changes nothing.
std::optional<ScriptEdit> ApplyEdit(AnimationScript& script, ScriptEdit edit);

// The line an edit touches, to show after it is applied (0 when it names none).
int TouchedPosition(const ScriptEdit& edit);

} // namespace cmq
