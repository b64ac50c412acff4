#pragma once

#include <string>
#include <vector>

namespace cmq {

inline constexpr const char* DefaultTime = "15";
inline constexpr const char* DefaultAction = "[none]";

struct ScriptLine {
    std::string Text;
    std::string Time;
    std::string Action;

    friend bool operator==(const ScriptLine&, const ScriptLine&) = default;
};

// A line as the program makes it when it has a Text and nothing else to go on.
inline ScriptLine NewLine(std::string text) {
    return {std::move(text), DefaultTime, DefaultAction};
}

// The animation script: 1-based positions, at most MaxLines lines, and exactly one selected
// line whenever it is not empty. A position out of range changes nothing and returns false.
class AnimationScript {
  public:
    static constexpr int MaxLines = 32767;

    int LineCount() const { return static_cast<int>(lines_.size()); }
    ScriptLine GetLine(int p) const;
    // Read access without a copy; p must be in range.
    const ScriptLine& LineAt(int p) const { return lines_[static_cast<size_t>(p - 1)]; }
    const std::vector<ScriptLine>& Lines() const { return lines_; }

    bool AppendLine(ScriptLine line) { return InsertLine(LineCount() + 1, std::move(line)); }
    bool InsertLine(int p, ScriptLine line);
    bool RemoveLine(int p);
    void ClearLines();
    bool SetLineText(int p, std::string text);
    bool SetLineTime(int p, std::string time);

    int SelectedPosition() const { return selected_; }
    bool SelectLine(int p);

    bool HasRoomFor(int count) const { return count <= MaxLines - LineCount(); }
    bool IsValidPosition(int p) const { return p >= 1 && p <= LineCount(); }
    void Reserve(int count) { lines_.reserve(static_cast<size_t>(count)); }

    friend bool operator==(const AnimationScript&, const AnimationScript&) = default;

  private:
    std::vector<ScriptLine> lines_;
    int selected_ = 0;
};

} // namespace cmq
