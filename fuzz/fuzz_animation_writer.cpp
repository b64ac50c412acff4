#include "animation_file.h"
#include "file_io.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int MostLines = 400;

// Each field is a length byte and that many bytes, any bytes at all; three fields to a line.
cmq::AnimationScript ScriptFromBytes(std::string_view bytes) {
    const auto field = [&bytes] {
        const size_t length = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front());
        bytes.remove_prefix(std::min<size_t>(1, bytes.size()));
        std::string out(bytes.substr(0, length));
        bytes.remove_prefix(out.size());
        return out;
    };
    cmq::AnimationScript script;
    while (!bytes.empty() && script.LineCount() < MostLines) {
        std::string text = field();
        std::string time = field();
        script.AppendLine({std::move(text), std::move(time), field()});
    }
    return script;
}

std::string WithBreaksAsBlanks(std::string field) {
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return field;
}

// What reading gives back: line breaks inside a field were written as blanks, and every line
// read has the one action the program knows. Nothing else changes, blanks at the ends included.
cmq::AnimationScript AsReadBack(const cmq::AnimationScript& script) {
    cmq::AnimationScript expected;
    for (const auto& line : script.Lines()) {
        expected.AppendLine(
            {WithBreaksAsBlanks(line.Text), WithBreaksAsBlanks(line.Time), cmq::DefaultAction});
    }
    return expected;
}

// Every line of the file ends with CR LF, and there are the header and three per script line.
void CheckLayout(std::string_view file, int lineCount) {
    FUZZ_CHECK(file.starts_with(cmq::AnimationFileHeader));
    size_t lineEnds = 0;
    for (size_t at = 0; (at = file.find_first_of("\r\n", at)) != std::string_view::npos;) {
        FUZZ_CHECK(file.compare(at, 2, cmq::LineEnd) == 0);
        ++lineEnds;
        at += 2;
    }
    FUZZ_CHECK(lineEnds == 1 + 3 * static_cast<size_t>(lineCount));
    FUZZ_CHECK(file.ends_with(cmq::LineEnd));
}

} // namespace

// Any script, whatever bytes its fields hold, is written in the record layout and reads back
// as itself, but for what the format cannot hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cmq::AnimationScript script =
        ScriptFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string file = cmq::FormatAnimationFile(script);
    const auto read = cmq::ParseAnimationFile(file);
    FUZZ_CHECK(read.ok());
    FUZZ_CHECK(read.value() == AsReadBack(script));
    CheckLayout(file, script.LineCount());
    return 0;
}
