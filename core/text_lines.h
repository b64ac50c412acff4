#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cmq {

// A place in a text: a line, and a byte of it, which is one character.
struct TextPosition {
    size_t Line = 0;
    size_t Column = 0;

    // Spelled out rather than <=>: moc reads this header through the text box's and fails on
    // <compare>.
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
    friend bool operator<(const TextPosition& a, const TextPosition& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    }
    friend bool operator>(const TextPosition& a, const TextPosition& b) { return b < a; }
    friend bool operator<=(const TextPosition& a, const TextPosition& b) { return !(b < a); }
    friend bool operator>=(const TextPosition& a, const TextPosition& b) { return !(a < b); }
};

// Lines of 8-bit text, each a slice of one buffer. A new text is the buffer itself, split at
// its line ends; an edited line is written anew at the buffer's end, where typing then goes
// on in place, so a long text is never copied line by line.
class TextLines {
  public:
    TextLines() = default;
    // Lines end at LF; a CR before it is dropped.
    explicit TextLines(std::string bytes);

    size_t Count() const { return lines_.size(); }
    // Of the text as it came: the most bytes in a line, and whether any line holds a tab.
    size_t LongestAtFirst() const { return longestAtFirst_; }
    bool TabsAtFirst() const { return tabsAtFirst_; }
    std::string_view Line(size_t index) const;
    TextPosition End() const;
    // The bytes from one place to another, '\n' between lines.
    std::string Text(TextPosition from, TextPosition to) const;
    // All lines, lineEnd between them.
    std::string Joined(std::string_view lineEnd) const;
    // Replaces what lies between from and to by text ('\n' between lines); returns the place
    // after the text.
    TextPosition Replace(TextPosition from, TextPosition to, std::string_view text);
    // The place after text inserted at from.
    static TextPosition After(TextPosition from, std::string_view text);

  private:
    struct Slice {
        size_t Start = 0;
        size_t Length = 0;
    };
    bool EditsInPlace(TextPosition from, TextPosition to, std::string_view text) const;
    void Compact();

    std::string store_;
    std::vector<Slice> lines_{Slice{}};
    // The bytes of store_ that lines still use; the rest is left over from edits.
    size_t used_ = 0;
    size_t longestAtFirst_ = 0;
    bool tabsAtFirst_ = false;
};

// What lies between From and To gives way to Text.
struct TextReplacement {
    TextPosition From;
    TextPosition To;
    std::string_view Text;
};

// One step of a text's edit history: Removed gave way to Inserted at At, with the caret and
// the selection's anchor where they stood before.
struct TextEdit {
    TextPosition At;
    std::string Removed;
    std::string Inserted;
    TextPosition CaretBefore;
    TextPosition AnchorBefore;
    bool Typing = false;

    // The replacement that takes the edit back, and the one that makes it again.
    TextReplacement Reverse() const { return {At, TextLines::After(At, Inserted), Removed}; }
    TextReplacement Forward() const { return {At, TextLines::After(At, Removed), Inserted}; }
};

// The steps that can be undone and redone. Characters typed one after another are one step
// until the caret moves otherwise, another edit comes, or a step is undone or redone.
class TextEditHistory {
  public:
    // Forgets what was undone; typing right after the last typed step joins it.
    void Record(TextEdit edit);
    // The caret moved by itself: the next typing starts a step of its own.
    void EndTyping() { typing_ = false; }
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < edits_.size(); }
    // The step to take back, or to make again; null when there is none.
    const TextEdit* Undo();
    const TextEdit* Redo();
    void Clear();

  private:
    std::vector<TextEdit> edits_;
    // Edits before this index are done; those from it on are undone and can be redone.
    size_t done_ = 0;
    bool typing_ = false;
};

} // namespace cmq
