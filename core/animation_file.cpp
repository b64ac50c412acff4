#include "animation_file.h"

#include "buffer_writer.h"
#include "file_io.h"

#include <algorithm>

namespace cmq {
namespace {

Error TooManyLines() {
    return {ErrorNumber::TooManyLines, TooManyLinesInFile};
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The bytes of a file of the script's lines, each field followed by a line end.
template <class Put> void PutFields(const AnimationScript& script, Put put) {
    put(AnimationFileHeader);
    for (const auto& line : script.Lines()) {
        put(line.Text);
        put(line.Time);
        put(line.Action);
    }
}

} // namespace

std::string LineBreaksToBlanks(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), IsLineBreak, ' ');
    return out;
}

namespace {

// Calls visit(text, time) for each line the file gives a script, while it returns true.
template <class Visit> void ForEachRecord(std::string_view content, Visit visit) {
    LineReader reader(content);
    std::string_view header;
    if (!reader.Next(header)) {
        return;
    }
    const bool records = header == AnimationFileHeader;
    std::string_view text, time, action;
    while (reader.Next(text)) {
        if (records && (!reader.Next(time) || !reader.Next(action))) {
            return; // an incomplete last record is not added
        }
        if (!visit(text, records ? time : std::string_view(DefaultTime))) {
            return;
        }
    }
}

// The lines ForEachRecord visits, counted from the line ends alone.
size_t RecordCount(std::string_view content) {
    const size_t lines = CountLines(content);
    if (lines == 0) {
        return 0;
    }
    const size_t end = AnimationFileHeader.size();
    const bool records = content.starts_with(AnimationFileHeader) &&
                         (content.size() == end || IsLineBreak(content[end]));
    return records ? (lines - 1) / 3 : lines - 1;
}

} // namespace

Result<AnimationScript> ParseAnimationFile(std::string_view content) {
    AnimationScript script;
    bool tooMany = false;
    ForEachRecord(content, [&](std::string_view text, std::string_view time) {
        // Every line read from a file gets the one action the program knows.
        tooMany = !script.AppendLine(text, time, DefaultAction);
        return !tooMany;
    });
    if (tooMany) {
        return TooManyLines();
    }
    return script;
}

Status VisitAnimationFile(std::string_view content, const RecordVisitor& visit) {
    if (RecordCount(content) > static_cast<size_t>(AnimationScript::MaxLines)) {
        return TooManyLines();
    }
    ForEachRecord(content, [&](std::string_view text, std::string_view time) {
        visit(text, time);
        return true;
    });
    return {};
}

std::string FormatAnimationFile(const AnimationScript& script) {
    constexpr size_t lineEnd = std::string_view(LineEnd).size();
    size_t size = 0;
    PutFields(script, [&size](std::string_view field) { size += field.size() + lineEnd; });
    std::string out(size, '\0');
    BufferWriter writer(out.data());
    PutFields(script, [&writer](std::string_view field) {
        writer.Put(field);
        writer.Put(LineEnd);
    });
    // The last guard: whatever let a line break into a field, the file keeps its records. One
    // count over the whole text finds it, as every line end has two of these bytes.
    const size_t fields = 1 + 3 * static_cast<size_t>(script.LineCount());
    if (CountLineBreakBytes(out) != lineEnd * fields) {
        char* at = out.data();
        PutFields(script, [&at](std::string_view field) {
            std::replace_if(at, at + field.size(), IsLineBreak, ' ');
            at += field.size() + lineEnd;
        });
    }
    return out;
}

Result<AnimationScript> ReadAnimationFile(const std::string& path) {
    auto content = ReadWholeFile(path);
    if (!content) {
        return content.error();
    }
    return ParseAnimationFile(content.value());
}

Status WriteAnimationFile(const std::string& path, const AnimationScript& script,
                          WriteRules rules) {
    return WriteEditorFile(path, FormatAnimationFile(script), rules);
}

} // namespace cmq
