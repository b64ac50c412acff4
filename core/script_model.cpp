/*
 * Holds a script as an ordered list of pointers into a pool of line slots, with one selected
 * position. Inserting or removing shifts pointers while the lines stay put, and LinePool takes
 * back the slots of removed lines for later ones. Positions count from 1; the selection is 0 for
 * an empty script and otherwise names a line. The pointers belong to the script's own pool, so
 * list and pool must be copied and cleared together.
 */
#include "script_model.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace cmq {

bool operator==(const ScriptLines& a, const ScriptLines& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const ScriptLines& a, const std::vector<ScriptLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Blocks change owner without moving, so pointers to their lines stay valid. The other pool is
// left empty and has nothing to free.
LinePool::LinePool(LinePool&& other) noexcept
    : blocks_(std::exchange(other.blocks_, {})), free_(std::exchange(other.free_, {})) {}

LinePool& LinePool::operator=(LinePool&& other) noexcept {
    if (this != &other) {
        // Blocks hold raw memory, so overwriting the list without this would leak them.
        Clear();
        blocks_ = std::exchange(other.blocks_, {});
        free_ = std::exchange(other.free_, {});
    }
    return *this;
}

void LinePool::AddBlock(size_t capacity) {
    auto* lines = std::allocator<ScriptLine>().allocate(capacity);
    blocks_.push_back({lines, 0, capacity});
}

void LinePool::Grow() {
    // Doubling keeps a small script small and a large one in few blocks.
    constexpr size_t first = 16;
    constexpr size_t largest = 4096;
    // Sizes run 16, 32, 64 and so on up to 4096; after a block of 3 from Reserve the next is 6.
    AddBlock(blocks_.empty() ? first : std::min(blocks_.back().Capacity * 2, largest));
}

// Raw room needs a construction, while a released slot still holds a line and takes an assignment.
// free_ must hold a slot whenever NextRoom gives null.
ScriptLine* LinePool::Make(ScriptLine&& line) {
    if (ScriptLine* room = NextRoom()) {
        return std::construct_at(room, std::move(line));
    }
    ScriptLine* slot = free_.back();
    free_.pop_back();
    *slot = std::move(line);
    return slot;
}

ScriptLine* LinePool::Reuse(std::string_view text, std::string_view time, std::string_view action) {
    ScriptLine* slot = free_.back();
    free_.pop_back();
    slot->Text.assign(text);
    slot->Time.assign(time);
    slot->Action.assign(action);
    return slot;
}

// The slot is emptied but stays constructed, so it still counts in Made and Clear destroys it
// once.
void LinePool::Release(ScriptLine* line) {
    *line = ScriptLine{};
    free_.push_back(line);
}

void LinePool::Reserve(size_t count) {
    const size_t room = blocks_.empty() ? 0 : blocks_.back().Capacity - blocks_.back().Made;
    if (count > room + free_.size()) {
        AddBlock(count - free_.size());
    }
}

void LinePool::Clear() {
    for (Block& block : blocks_) {
        std::destroy_n(block.Lines, block.Made);
        std::allocator<ScriptLine>().deallocate(block.Lines, block.Capacity);
    }
    blocks_.clear();
    free_.clear();
}

AnimationScript::AnimationScript(const AnimationScript& other) : selected_(other.selected_) {
    pool_.Reserve(other.lines_.size());
    for (const ScriptLine* line : other.lines_) {
        lines_.push_back(pool_.Make(ScriptLine(*line)));
    }
}

AnimationScript& AnimationScript::operator=(const AnimationScript& other) {
    if (this != &other) {
        // The copy is completed first, so running out of memory leaves this script as it was.
        AnimationScript copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ScriptLine AnimationScript::GetLine(int p) const {
    return IsValidPosition(p) ? LineAt(p) : ScriptLine{};
}

bool AnimationScript::InsertLine(int p, ScriptLine line) {
    if (p < 1 || p > LineCount() + 1 || !HasRoomFor(1)) {
        return false;
    }
    Inserted(p, pool_.Make(std::move(line)));
    return true;
}

// The selection stays with its line: with 3 selected, an insert at 3 makes it 4 and one at 4
// leaves it.
void AnimationScript::Inserted(int p, ScriptLine* made) {
    if (p == LineCount() + 1) {
        lines_.push_back(made);
    } else {
        lines_.insert(lines_.begin() + (p - 1), made);
    }
    if (selected_ == 0) {
        selected_ = 1;
    } else if (p <= selected_) {
        ++selected_;
    }
}

bool AnimationScript::RemoveLine(int p) {
    if (!IsValidPosition(p)) {
        return false;
    }
    const auto at = lines_.begin() + (p - 1);
    // Done before the erase, after which this place would hold the next line's pointer.
    pool_.Release(*at);
    lines_.erase(at);
    // Removing the selected line selects the line that takes its place, or the new last line.
    if (p < selected_ || selected_ > LineCount()) {
        // Removing the only line brings the selection from 1 to 0, the mark of an empty script.
        --selected_;
    }
    return true;
}

void AnimationScript::ClearLines() {
    lines_.clear();
    pool_.Clear();
    selected_ = 0;
}

bool AnimationScript::SetLineText(int p, std::string text) {
    if (!IsValidPosition(p)) {
        return false;
    }
    lines_[static_cast<size_t>(p - 1)]->Text = std::move(text);
    return true;
}

bool AnimationScript::SetLineTime(int p, std::string time) {
    if (!IsValidPosition(p)) {
        return false;
    }
    lines_[static_cast<size_t>(p - 1)]->Time = std::move(time);
    return true;
}

bool AnimationScript::SetLineAction(int p, std::string action) {
    if (!IsValidPosition(p)) {
        return false;
    }
    lines_[static_cast<size_t>(p - 1)]->Action = std::move(action);
    return true;
}

bool AnimationScript::SelectLine(int p) {
    if (!IsValidPosition(p)) {
        return false;
    }
    selected_ = p;
    return true;
}

} // namespace cmq
