// Any sequence of edits, then their inverses in reverse order, gives the script back exactly;
// redoing them gives the edited script again.
#include "fuzz_check.h"
#include "script_edit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    // Gives zeros once the input has run out, so an edit begun near the end can still be
    // completed.
    uint8_t Byte() { return AtEnd() ? 0 : data_[pos_++]; }
    // The first byte gives a length of 0 to 7, so a byte of 10 asks for 2 characters; input that
    // ends early gives a shorter text.
    std::string Text() {
        const size_t length = Byte() % 8;
        std::string text;
        for (size_t i = 0; i < length && !AtEnd(); ++i) {
            text += static_cast<char>(Byte());
        }
        return text;
    }
    // Braces fix the order of the three reads from left to right, so the same input makes the same
    // line with every compiler.
    cmq::ScriptLine Line() { return {Text(), Text(), Text()}; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Reads at least the byte that picks the kind of edit, which is what lets the caller's loop end.
// With 2 lines in the script, a position runs from 0 to 4.
cmq::ScriptEdit NextEdit(Input& in, const cmq::AnimationScript& script) {
    // Positions stray a little past both ends, so refused edits are tried too.
    const auto position = [&] { return static_cast<int>(in.Byte() % (script.LineCount() + 3)); };
    switch (in.Byte() % 4) {
    case 0: {
        cmq::InsertLines edit{position(), {}, position()};
        for (int n = in.Byte() % 4; n > 0; --n) {
            edit.Lines.push_back(in.Line());
        }
        return edit;
    }
    case 1:
        // The count runs from -1 to 3, so negative and zero counts are tried as well.
        return cmq::RemoveLines{position(), static_cast<int>(in.Byte() % 5) - 1, position()};
    case 2:
        return cmq::SetLineField{position(), static_cast<cmq::LineField>(in.Byte() % 3), in.Text(),
                                 position()};
    default: {
        cmq::ReplaceScript edit;
        for (int n = in.Byte() % 4; n > 0; --n) {
            edit.Script.AppendLine(in.Line());
        }
        // The position is drawn from the line count of the current script, not of the replacement,
        // so it may lie beyond the replacement's last line.
        edit.Script.SelectLine(position());
        return edit;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    cmq::AnimationScript script;
    for (int n = in.Byte() % 6; n > 0; --n) {
        script.AppendLine(in.Line());
    }
    // The added 1 keeps the divisor above zero when the script is empty.
    script.SelectLine(in.Byte() % (script.LineCount() + 1));
    const cmq::AnimationScript original = script;

    std::vector<cmq::ScriptEdit> undo;
    while (!in.AtEnd()) {
        const cmq::AnimationScript before = script;
        auto inverse = cmq::ApplyEdit(script, NextEdit(in, script));
        if (inverse) {
            undo.push_back(std::move(*inverse));
        } else {
            // A refused edit must leave the script as it was, and nothing goes on the undo list
            // for it.
            FUZZ_CHECK(script == before);
        }
        FUZZ_CHECK(script.LineCount() <= cmq::AnimationScript::MaxLines);
        // Position 0 means no selection, which holds exactly when there are no lines.
        FUZZ_CHECK((script.LineCount() == 0) == (script.SelectedPosition() == 0));
    }
    const cmq::AnimationScript edited = script;

    std::vector<cmq::ScriptEdit> redo;
    // Each inverse fits only the state its edit left behind, so the newest goes first. After edits
    // A and B, B is undone before A, which leaves redo holding B then A; walking that backwards
    // repeats A, then B.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        auto inverse = cmq::ApplyEdit(script, std::move(*it));
        FUZZ_CHECK(inverse.has_value());
        redo.push_back(std::move(*inverse));
    }
    FUZZ_CHECK(script == original);
    for (auto it = redo.rbegin(); it != redo.rend(); ++it) {
        FUZZ_CHECK(cmq::ApplyEdit(script, std::move(*it)).has_value());
    }
    FUZZ_CHECK(script == edited);
    return 0;
}
