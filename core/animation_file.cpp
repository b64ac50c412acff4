#include "animation_file.h"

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

// The last guard: whatever let a line break into a field, the file keeps its records.
void AppendField(std::string& out, std::string_view field) {
    const size_t start = out.size();
    out.append(field);
    std::replace_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), IsLineBreak, ' ');
    out.append(LineEnd);
}

} // namespace

std::string LineBreaksToBlanks(std::string_view text) {
    std::string out(text);
    std::replace_if(out.begin(), out.end(), IsLineBreak, ' ');
    return out;
}

Result<AnimationScript> ParseAnimationFile(std::string_view content) {
    AnimationScript script;
    LineReader reader(content);
    std::string_view header;
    if (!reader.Next(header)) {
        return script;
    }
    const bool records = header == AnimationFileHeader;
    std::string_view text, time, action;
    while (reader.Next(text)) {
        if (records && (!reader.Next(time) || !reader.Next(action))) {
            break; // an incomplete last record is not added
        }
        if (!script.HasRoomFor(1)) {
            return TooManyLines();
        }
        // Every line read from a file gets the one action the program knows.
        script.AppendLine(records ? ScriptLine{std::string(text), std::string(time), DefaultAction}
                                  : NewLine(std::string(text)));
    }
    return script;
}

std::string FormatAnimationFile(const AnimationScript& script) {
    std::string out;
    out.reserve(16 + static_cast<size_t>(script.LineCount()) * 40);
    out.append(AnimationFileHeader).append(LineEnd);
    for (const auto& line : script.Lines()) {
        AppendField(out, line.Text);
        AppendField(out, line.Time);
        AppendField(out, line.Action);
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

Status WriteAnimationFile(const std::string& path, const AnimationScript& script) {
    return WriteFileAtomically(path, FormatAnimationFile(script));
}

} // namespace cmq
