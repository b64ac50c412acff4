/*
 * Keeps a text as slices of one byte buffer and records the edits made to it for undo and redo.
 * The constructor splits the buffer; Replace either changes the buffer's last bytes in place or
 * appends the rewritten lines and points the slices at them, and Compact drops the leftovers when
 * they grow too large. TextEditHistory holds no text lines itself: it hands out steps, and its
 * caller must apply them. Both sides use TextLines::After to find where an insertion ends.
 */
#include "text_lines.h"

#include <algorithm>
#include <cstring>

namespace cmq {
namespace {

// Left-over bytes of edited lines are dropped once they outweigh the text by this much.
constexpr size_t SlackBytes = size_t{1} << 20;

} // namespace

TextLines::TextLines(std::string bytes) : store_(std::move(bytes)) {
    // Drops the one empty line that a default text starts with; the loop adds its own.
    lines_.clear();
    const char* data = store_.data();
    const size_t size = store_.size();
    // Counted first: a vector grown by doubling would hold up to twice the room.
    lines_.reserve(static_cast<size_t>(std::count(data, data + size, '\n')) + 1);
    size_t start = 0;
    while (const void* found = std::memchr(data + start, '\n', size - start)) {
        const auto end = static_cast<size_t>(static_cast<const char*>(found) - data);
        // The end > start test keeps an LF at the very start from reading before the buffer.
        // "ab\r\nc" gives the slices {0, 2} and {4, 1}, and used_ becomes 3: line ends stay in the
        // buffer but are not counted.
        const size_t length = end > start && data[end - 1] == '\r' ? end - 1 - start : end - start;
        lines_.push_back({start, length});
        used_ += length;
        longestAtFirst_ = std::max(longestAtFirst_, length);
        start = end + 1;
    }
    // What follows the last LF is a line even when empty, so there is at least one line, which End
    // and Joined need for their size() - 1.
    lines_.push_back({start, size - start});
    used_ += size - start;
    longestAtFirst_ = std::max(longestAtFirst_, size - start);
    tabsAtFirst_ = std::memchr(data, '\t', size) != nullptr;
}

std::string_view TextLines::Line(size_t index) const {
    const Slice& slice = lines_[index];
    // An empty line's start may lie past the buffer's end after an edit shortened it.
    return slice.Length == 0 ? std::string_view()
                             : std::string_view(store_.data() + slice.Start, slice.Length);
}

TextPosition TextLines::End() const {
    return {lines_.size() - 1, lines_.back().Length};
}

// from must not lie after to, and both must lie within the text.
std::string TextLines::Text(TextPosition from, TextPosition to) const {
    if (from.Line == to.Line) {
        return std::string(Line(from.Line).substr(from.Column, to.Column - from.Column));
    }
    std::string text(Line(from.Line).substr(from.Column));
    for (size_t i = from.Line + 1; i < to.Line; ++i) {
        text += '\n';
        text += Line(i);
    }
    text += '\n';
    text += Line(to.Line).substr(0, to.Column);
    return text;
}

std::string TextLines::Joined(std::string_view lineEnd) const {
    std::string text;
    // used_ is the sum of all line lengths, so this is the exact size of the result.
    text.reserve(used_ + (lines_.size() - 1) * lineEnd.size());
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) {
            text += lineEnd;
        }
        text += Line(i);
    }
    return text;
}

TextPosition TextLines::After(TextPosition from, std::string_view text) {
    const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (breaks == 0) {
        return {from.Line, from.Column + text.size()};
    }
    return {from.Line + breaks, text.size() - text.rfind('\n') - 1};
}

// The line must end where the buffer ends, so that growing or shrinking it moves no other line's
// bytes. An LF in the text would need further slices.
bool TextLines::EditsInPlace(TextPosition from, TextPosition to, std::string_view text) const {
    const Slice& slice = lines_[from.Line];
    return from.Line == to.Line && text.find('\n') == std::string_view::npos &&
           slice.Start + slice.Length == store_.size();
}

TextPosition TextLines::Replace(TextPosition from, TextPosition to, std::string_view text) {
    if (EditsInPlace(from, to, text)) {
        Slice& slice = lines_[from.Line];
        store_.replace(slice.Start + from.Column, to.Column - from.Column, text);
        used_ -= slice.Length;
        slice.Length = slice.Length - (to.Column - from.Column) + text.size();
        used_ += slice.Length;
        return {from.Line, from.Column + text.size()};
    }
    // Built apart first: the old lines are views into the buffer that grows.
    std::string fresh(Line(from.Line).substr(0, from.Column));
    fresh += text;
    fresh += Line(to.Line).substr(to.Column);
    // Takes all touched lines out of the count while their slices still exist; the new ones are
    // added below.
    for (size_t i = from.Line; i <= to.Line; ++i) {
        used_ -= lines_[i].Length;
    }
    std::vector<Slice> added;
    const size_t base = store_.size();
    size_t start = 0;
    for (size_t end; (end = fresh.find('\n', start)) != std::string::npos; start = end + 1) {
        added.push_back({base + start, end - start});
    }
    // This slice ends at the buffer's new end, so further typing on that line passes EditsInPlace.
    added.push_back({base + start, fresh.size() - start});
    // The LFs between the new lines are stored but belong to no slice: "ab\ncd" adds 5 bytes to
    // the buffer and 4 to used_.
    used_ += fresh.size() - (added.size() - 1);
    store_ += fresh;
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(from.Line);
    // The first touched line keeps its entry and is overwritten; only those after it are erased,
    // and any further new lines go in behind it.
    lines_.erase(first + 1, first + static_cast<std::ptrdiff_t>(to.Line - from.Line) + 1);
    lines_[from.Line] = added.front();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(from.Line) + 1, added.begin() + 1,
                  added.end());
    // With 3 MiB in use the buffer is rebuilt once it passes 7 MiB, so the cost of copying
    // everything is spread over many edits.
    if (store_.size() > 2 * used_ + SlackBytes) {
        Compact();
    }
    return After(from, text);
}

// Lays the lines end to end in order, without line ends. Views got from Line before this no longer
// hold, but positions do, as they count lines and columns.
void TextLines::Compact() {
    std::string store;
    store.reserve(used_);
    for (Slice& slice : lines_) {
        const size_t start = store.size();
        // An empty line's start may lie past the end; it has nothing to copy.
        if (slice.Length > 0) {
            store.append(store_, slice.Start, slice.Length);
        }
        slice.Start = start;
    }
    store_ = std::move(store);
}

// Typing joins the last step only if it removes nothing and starts where that step's text ends:
// "a" at column 0, then "b" at column 1, become one step "ab".
void TextEditHistory::Record(TextEdit edit) {
    edits_.resize(done_);
    const bool joins = typing_ && edit.Typing && edit.Removed.empty() && !edits_.empty() &&
                       edits_.back().Typing &&
                       TextLines::After(edits_.back().At, edits_.back().Inserted) == edit.At;
    // Set after the test above, which needs to know whether the previous edit was typing.
    typing_ = edit.Typing;
    if (joins) {
        // The step keeps its own Removed, CaretBefore and AnchorBefore, so undoing it goes back to
        // before its first character.
        edits_.back().Inserted += edit.Inserted;
    } else {
        edits_.push_back(std::move(edit));
    }
    done_ = edits_.size();
}

// Only moves the mark and returns the step, whose Reverse the caller applies. The pointer holds
// until the next Record or Clear, which may move or drop the steps.
const TextEdit* TextEditHistory::Undo() {
    if (!CanUndo()) {
        return nullptr;
    }
    typing_ = false;
    return &edits_[--done_];
}

// With nothing to redo the typing goes on: a stray Ctrl+Y changes nothing.
const TextEdit* TextEditHistory::Redo() {
    if (!CanRedo()) {
        return nullptr;
    }
    typing_ = false;
    // Returns the step at the mark, then moves past it. After three edits, Undo returns index 2
    // and leaves done_ at 2; Redo returns index 2 again and puts done_ back to 3.
    return &edits_[done_++];
}

// Both are reset together, as done_ must not exceed the number of steps.
void TextEditHistory::Clear() {
    edits_.clear();
    done_ = 0;
    typing_ = false;
}

} // namespace cmq
