#include "script_model.h"

#include <algorithm>

namespace cmq {

bool operator==(const ScriptLines& a, const ScriptLines& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool operator==(const ScriptLines& a, const std::vector<ScriptLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

AnimationScript::AnimationScript(const AnimationScript& other) : selected_(other.selected_) {
    for (const auto& line : other.lines_) {
        lines_.push_back(std::make_unique<ScriptLine>(*line));
    }
}

AnimationScript& AnimationScript::operator=(const AnimationScript& other) {
    if (this != &other) {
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
    lines_.insert(lines_.begin() + (p - 1), std::make_unique<ScriptLine>(std::move(line)));
    if (selected_ == 0) {
        selected_ = 1;
    } else if (p <= selected_) {
        ++selected_;
    }
    return true;
}

bool AnimationScript::RemoveLine(int p) {
    if (!IsValidPosition(p)) {
        return false;
    }
    lines_.erase(lines_.begin() + (p - 1));
    // Removing the selected line selects the line that takes its place, or the new last line.
    if (p < selected_ || selected_ > LineCount()) {
        --selected_;
    }
    return true;
}

void AnimationScript::ClearLines() {
    lines_.clear();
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
