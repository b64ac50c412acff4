#include "animation_file.h"

#include "file_io.h"

namespace cmq {
namespace {

Error TooManyLines() {
    return {ErrorNumber::TooManyLines, TooManyLinesInFile};
}

} // namespace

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
        out.append(line.Text).append(LineEnd);
        out.append(line.Time).append(LineEnd);
        out.append(line.Action).append(LineEnd);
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
