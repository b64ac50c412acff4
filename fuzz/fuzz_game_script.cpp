#include "animation_file.h"
#include "file_io.h"
#include "fuzz_check.h"
#include "game_script.h"

#include <cstddef>
#include <cstdint>

namespace {

// A generated script holds the banner, then a set name and a wait line per script line, and
// nothing else: no Text can close the quotes, end the command or cut the file, and no line is
// long enough for the game to run its tail as a command of its own.
void CheckGenerated(const cmq::AnimationScript& script) {
    const std::string text = cmq::GenerateGameScript(script, {});
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos < text.size();) {
        FUZZ_CHECK(text.compare(pos, 2, "\r\n") == 0);
        const size_t end = std::min(text.find("\r\n", pos + 2), text.size());
        lines.push_back(std::string_view(text).substr(pos + 2, end - pos - 2));
        pos = end;
    }
    const auto& banner = cmq::GameScriptBanner();
    FUZZ_CHECK(lines.size() == banner.size() + 2 * static_cast<size_t>(script.LineCount()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
        FUZZ_CHECK(line.size() <= cmq::CommandLineLimit);
        if (i < banner.size()) {
            FUZZ_CHECK(line == banner[i]);
        } else if ((i - banner.size()) % 2 == 0) {
            FUZZ_CHECK(line.starts_with("set name \"") && line.ends_with("\"") && line.size() > 11);
            FUZZ_CHECK(line.substr(10, line.size() - 11).find('"') == std::string_view::npos);
        } else {
            FUZZ_CHECK(line.starts_with("wait ") && line.size() > 5);
            FUZZ_CHECK(line.find_first_of(";\"") == std::string_view::npos);
        }
    }
}

cmq::AnimationScript ScriptFromBytes(std::string_view bytes) {
    cmq::AnimationScript script;
    // Fields are separated by 0xFF; Texts and Times alternate.
    std::vector<std::string> fields;
    for (size_t pos = 0; pos <= bytes.size() && fields.size() < 2 * 64;) {
        const size_t end = std::min(bytes.find('\xFF', pos), bytes.size());
        fields.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        script.AppendLine({fields[i], fields[i + 1], "[none]"});
    }
    return script;
}

// Generating in one pass over a file's bytes gives the text and notices of generating from the
// script read from them, and fails, having written nothing, exactly where the reader fails.
void CheckOnePass(std::string_view bytes) {
    std::vector<std::string> notices;
    std::string text;
    const cmq::Status status = cmq::GenerateGameScriptFromFile(
        bytes, [&](const std::string& notice) { notices.push_back(notice); },
        [&](std::string_view piece) {
            text.append(piece);
            return true;
        });
    const auto script = cmq::ParseAnimationFile(bytes);
    FUZZ_CHECK(status.ok() == script.ok());
    if (!script.ok()) {
        FUZZ_CHECK(text.empty() && notices.empty());
        return;
    }
    std::vector<std::string> expectedNotices;
    const std::string expected =
        cmq::GenerateGameScript(
            script.value(), [&](const std::string& notice) { expectedNotices.push_back(notice); }) +
        cmq::LineEnd;
    FUZZ_CHECK(text == expected);
    FUZZ_CHECK(notices == expectedNotices);
}

// Generated lines are read a shorter way than others; behind a blank, which the reader drops
// first, every line is read the general way, and the names and Times must be the same. The file
// made as the script is read is the one the script gives.
void CheckShortWay(std::string_view bytes, const cmq::Result<cmq::AnimationScript>& imported) {
    std::string blanked;
    cmq::LineReader reader(bytes);
    for (std::string_view line; reader.Next(line);) {
        blanked.append(" ").append(line).append("\n");
    }
    const auto general = cmq::ParseGameScript(blanked);
    FUZZ_CHECK(general.ok() == imported.ok());
    const auto file = cmq::ImportedAnimationFile(bytes);
    FUZZ_CHECK(file.ok() == imported.ok());
    if (imported.ok()) {
        FUZZ_CHECK(general.value().Lines() == imported.value().Lines());
        FUZZ_CHECK(file.value() == cmq::FormatAnimationFile(imported.value()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto imported = cmq::ParseGameScript(bytes);
    CheckShortWay(bytes, imported);
    if (imported.ok()) {
        for (const auto& line : imported.value().Lines()) {
            FUZZ_CHECK(line.Text.find_first_of("\"\r\n;") == std::string::npos);
            FUZZ_CHECK(line.Action.empty());
        }
        CheckGenerated(imported.value());
    }
    CheckGenerated(ScriptFromBytes(bytes));
    CheckOnePass(bytes);
    return 0;
}
