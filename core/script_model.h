#pragma once

#include <deque>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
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

// Each line keeps its place in memory, so an insert or a removal anywhere moves pointers, not
// lines.
using LineStore = std::deque<ScriptLine*>;

// The script's lines, made in blocks so that a line costs no allocation of its own; a removed
// line's slot is emptied and made again.
class LinePool {
  public:
    LinePool() = default;
    LinePool(LinePool&& other) noexcept;
    LinePool& operator=(LinePool&& other) noexcept;
    LinePool(const LinePool&) = delete;
    LinePool& operator=(const LinePool&) = delete;
    ~LinePool() { Clear(); }

    ScriptLine* Make(ScriptLine&& line);
    ScriptLine* Make(std::string_view text, std::string_view time, std::string_view action);
    void Release(ScriptLine* line);
    // Room for count more lines in one block.
    void Reserve(size_t count);
    void Clear();

  private:
    struct Block {
        ScriptLine* Lines = nullptr;
        size_t Made = 0;
        size_t Capacity = 0;
    };
    void AddBlock(size_t capacity);
    void Grow();
    // Uninitialized room for the next line, or nullptr when a freed slot is there to reuse.
    ScriptLine* NextRoom();
    ScriptLine* Reuse(std::string_view text, std::string_view time, std::string_view action);

    std::vector<Block> blocks_;
    std::vector<ScriptLine*> free_;
};

// A read-only view of the lines in order, as a range of ScriptLine.
class ScriptLines {
  public:
    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ScriptLine;
        using difference_type = std::ptrdiff_t;
        using pointer = const ScriptLine*;
        using reference = const ScriptLine&;

        const_iterator() = default;
        explicit const_iterator(LineStore::const_iterator at) : at_(at) {}
        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.at_ - b.at_;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;
        friend auto operator<=>(const const_iterator&, const const_iterator&) = default;

      private:
        LineStore::const_iterator at_;
    };
    using iterator = const_iterator;
    using value_type = ScriptLine;
    using size_type = size_t;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    explicit ScriptLines(const LineStore& store) : store_(&store) {}
    const_iterator begin() const { return const_iterator(store_->begin()); }
    const_iterator end() const { return const_iterator(store_->end()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    size_t size() const { return store_->size(); }
    bool empty() const { return store_->empty(); }
    // A copy of the lines, for callers that keep them apart from the script.
    operator std::vector<ScriptLine>() const { return {begin(), end()}; }

    friend bool operator==(const ScriptLines& a, const ScriptLines& b);
    friend bool operator==(const ScriptLines& a, const std::vector<ScriptLine>& b);

  private:
    const LineStore* store_;
};

// The animation script: 1-based positions, at most MaxLines lines, and exactly one selected
// line whenever it is not empty. A position out of range changes nothing and returns false.
class AnimationScript {
  public:
    static constexpr int MaxLines = 32767;

    AnimationScript() = default;
    AnimationScript(const AnimationScript& other);
    AnimationScript& operator=(const AnimationScript& other);
    AnimationScript(AnimationScript&&) noexcept = default;
    AnimationScript& operator=(AnimationScript&&) noexcept = default;

    int LineCount() const { return static_cast<int>(lines_.size()); }
    ScriptLine GetLine(int p) const;
    // Read access without a copy; p must be in range.
    const ScriptLine& LineAt(int p) const { return *lines_[static_cast<size_t>(p - 1)]; }
    ScriptLines Lines() const { return ScriptLines(lines_); }

    bool AppendLine(ScriptLine line) { return InsertLine(LineCount() + 1, std::move(line)); }
    // A line made in its place from its fields, for readers that hold them as views.
    bool AppendLine(std::string_view text, std::string_view time, std::string_view action);
    bool InsertLine(int p, ScriptLine line);
    bool RemoveLine(int p);
    void ClearLines();
    bool SetLineText(int p, std::string text);
    bool SetLineTime(int p, std::string time);
    bool SetLineAction(int p, std::string action);

    int SelectedPosition() const { return selected_; }
    bool SelectLine(int p);

    bool HasRoomFor(int count) const { return count <= MaxLines - LineCount(); }
    bool IsValidPosition(int p) const { return p >= 1 && p <= LineCount(); }

    friend bool operator==(const AnimationScript& a, const AnimationScript& b) {
        return a.selected_ == b.selected_ && a.Lines() == b.Lines();
    }

  private:
    void Inserted(int p, ScriptLine* made);

    LinePool pool_;
    LineStore lines_;
    int selected_ = 0;
};

// Inline, as readers call these once a line.
inline ScriptLine* LinePool::NextRoom() {
    if (!free_.empty()) {
        return nullptr;
    }
    if (blocks_.empty() || blocks_.back().Made == blocks_.back().Capacity) {
        Grow();
    }
    Block& block = blocks_.back();
    return block.Lines + block.Made++;
}

inline ScriptLine* LinePool::Make(std::string_view text, std::string_view time,
                                  std::string_view action) {
    if (ScriptLine* room = NextRoom()) {
        return ::new (static_cast<void*>(room))
            ScriptLine{std::string(text), std::string(time), std::string(action)};
    }
    return Reuse(text, time, action);
}

inline bool AnimationScript::AppendLine(std::string_view text, std::string_view time,
                                        std::string_view action) {
    if (!HasRoomFor(1)) {
        return false;
    }
    lines_.push_back(pool_.Make(text, time, action));
    selected_ = selected_ == 0 ? 1 : selected_;
    return true;
}

} // namespace cmq
