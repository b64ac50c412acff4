#include "file_io.h"
#include "fuzz_check.h"
#include "game_check.h"
#include "game_script.h"
#include "script_chain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

const char* const BaseNames[] = {"anim", "n.v2", "a_very_long_base_name_of_a_chain_", "my anim"};

// The lines the game runs as commands: it ends one at every CR and every LF.
std::vector<std::string_view> CommandLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos <= text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

size_t LongLineCount(std::string_view text) {
    const auto lines = CommandLines(text);
    return std::count_if(lines.begin(), lines.end(),
                         [](std::string_view line) { return line.size() > cmq::CommandLineLimit; });
}

size_t LongLineFindings(const cmq::ScriptVerdict& verdict) {
    return std::count_if(verdict.Findings.begin(), verdict.Findings.end(),
                         [](const auto& f) { return f.Kind == cmq::GameFindingKind::LongLine; });
}

// Records separated by 0xFF, each a Text, then 0xFE and a Time.
cmq::AnimationScript ScriptFromBytes(std::string_view bytes) {
    cmq::AnimationScript script;
    for (size_t pos = 0; pos < bytes.size() && script.LineCount() < 2000;) {
        const size_t end = std::min(bytes.find('\xFF', pos), bytes.size());
        const std::string_view record = bytes.substr(pos, end - pos);
        const size_t split = std::min(record.find('\xFE'), record.size());
        const std::string_view time = split < record.size() ? record.substr(split + 1) : "15";
        script.AppendLine({std::string(record.substr(0, split)), std::string(time), "[none]"});
        pos = end + 1;
    }
    return script;
}

// The checker of a script and the checker of the text it saves agree on what they measure.
void CheckVerdicts(const cmq::AnimationScript& script, std::string_view saved) {
    const cmq::ScriptVerdict verdict = cmq::CheckScript(script);
    FUZZ_CHECK(verdict.ScriptBytes == saved.size());
    FUZZ_CHECK(verdict.Frames == script.LineCount());
    FUZZ_CHECK(verdict.RunsInRetail == (saved.size() <= cmq::RetailScriptLimit));
    const cmq::ScriptVerdict text = cmq::CheckGameScriptText(saved);
    FUZZ_CHECK(text.ScriptBytes == saved.size());
    // The generator cuts what would not fit the command line, and the check says where.
    size_t cuts = 0;
    (void)cmq::GenerateGameScript(script, [&cuts](const std::string& notice) {
        // A Time notice quotes the Time, which may hold any words; a cut notice says what it
        // cut right after its line number.
        const size_t said = notice.find(": the ");
        cuts += notice.starts_with("line ") && said != std::string::npos &&
                notice.find_first_not_of("0123456789", 5) == said &&
                (notice.compare(said + 2, 16, "the name is cut ") == 0 ||
                 notice.compare(said + 2, 22, "the wait is written as") == 0) &&
                notice.ends_with("to fit the game's command line");
    });
    FUZZ_CHECK(LongLineCount(saved) == 0);
    FUZZ_CHECK(LongLineFindings(verdict) == cuts);
    FUZZ_CHECK(LongLineFindings(text) == 0);
}

bool IsNameLine(std::string_view line) {
    return line.starts_with("set name");
}

// A part ends on a name line only when no wait line follows it in the next part.
void CheckPairsKept(std::string_view body, std::string_view next) {
    body.remove_suffix(2);
    const size_t lastEnd = body.rfind(cmq::LineEnd);
    const std::string_view last = body.substr(lastEnd == std::string_view::npos ? 0 : lastEnd + 2);
    FUZZ_CHECK(!(IsNameLine(last) && next.starts_with("wait")));
}

// The unit the splitter cannot place: some line, or name line with its wait, or the banner
// run of empty and comment lines, cannot fit beside the longest exec line a part could need
// (a part's number has at most as many digits as the script has bytes).
bool SomeUnitTooLong(std::string_view text, const std::string& baseName, size_t maxBytes) {
    const size_t exec = std::string_view("exec _.cfg\r\n").size() + baseName.size() +
                        std::to_string(text.size() + 1).size();
    std::vector<std::string_view> lines;
    for (size_t at = 0, end; (end = text.find(cmq::LineEnd, at)) != std::string_view::npos;
         at = end + 2) {
        lines.push_back(text.substr(at, end + 2 - at));
    }
    size_t i = 0;
    size_t banner = 0;
    for (; i < lines.size() && (lines[i] == cmq::LineEnd || lines[i].starts_with("//")); ++i) {
        banner += lines[i].size();
    }
    if (banner + exec > maxBytes) {
        return true;
    }
    for (; i < lines.size(); ++i) {
        size_t unit = lines[i].size();
        if (IsNameLine(lines[i]) && i + 1 < lines.size() && lines[i + 1].starts_with("wait")) {
            unit += lines[++i].size();
        }
        if (unit + exec > maxBytes) {
            return true;
        }
    }
    return false;
}

// Parts fit, chain by exec, keep a name with its wait and give back the script when joined.
// A generated script has no command line over the game's limit in any part; a raw one has in
// its parts just the long lines it brought.
void CheckChain(std::string_view saved, const std::string& baseName, size_t maxBytes,
                bool generated) {
    const auto chain = cmq::SplitIntoChain(saved, baseName, maxBytes);
    if (!cmq::IsChainBaseName(baseName)) {
        FUZZ_CHECK(!chain.ok() && chain.error().Number == cmq::ErrorNumber::ChainNameNotRunnable);
        return;
    }
    std::string text(saved);
    if (!text.empty() && !text.ends_with(cmq::LineEnd)) {
        text += cmq::LineEnd;
    }
    if (!chain.ok() && chain.error().Number == cmq::ErrorNumber::ChainNameNotRunnable) {
        // Only a last part's name past exec's limit: the chain has no more parts than bytes.
        const size_t mostDigits = std::to_string(text.size()).size();
        FUZZ_CHECK(baseName.size() + 1 + mostDigits + 4 > cmq::ExecNameLimit);
        return;
    }
    if (!chain.ok()) {
        FUZZ_CHECK(chain.error().Number == cmq::ErrorNumber::ChainLineTooLong);
        FUZZ_CHECK(text.size() > maxBytes && SomeUnitTooLong(text, baseName, maxBytes));
        return;
    }
    const auto& parts = chain.value();
    FUZZ_CHECK(!parts.empty());
    FUZZ_CHECK(parts.back().FileName.size() <= cmq::ExecNameLimit);
    std::string joined;
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::string suffix = k == 0 ? "" : "_" + std::to_string(k + 1);
        FUZZ_CHECK(parts[k].FileName == baseName + suffix + ".cfg");
        FUZZ_CHECK(parts[k].Bytes.size() <= maxBytes);
        std::string_view body = parts[k].Bytes;
        if (k + 1 < parts.size()) {
            const std::string exec = "exec " + baseName + "_" + std::to_string(k + 2) + ".cfg\r\n";
            FUZZ_CHECK(body.ends_with(exec));
            body.remove_suffix(exec.size());
            FUZZ_CHECK(body.ends_with(cmq::LineEnd));
            CheckPairsKept(body, parts[k + 1].Bytes);
        }
        for (std::string_view line : CommandLines(parts[k].Bytes)) {
            FUZZ_CHECK(!generated || line.size() <= cmq::CommandLineLimit);
        }
        joined += body;
    }
    FUZZ_CHECK(joined == text);
    size_t longLines = 0;
    for (const auto& part : parts) {
        longLines += LongLineCount(part.Bytes);
    }
    FUZZ_CHECK(longLines == LongLineCount(text));
}

} // namespace

// The first byte chooses the base name and whether the rest builds a script to generate or is
// a saved game script as it stands; the next two give the part limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::string baseName = BaseNames[data[0] % 4];
    const bool generated = (data[0] & 4) != 0;
    const size_t maxBytes = 32 + ((size_t(data[1]) << 8) | data[2]) % 16384;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    if (generated) {
        const cmq::AnimationScript script = ScriptFromBytes(rest);
        const std::string saved = cmq::GenerateGameScript(script, nullptr) + cmq::LineEnd;
        CheckVerdicts(script, saved);
        CheckChain(saved, baseName, maxBytes, true);
    } else {
        (void)cmq::CheckGameScriptText(rest);
        CheckChain(rest, baseName, maxBytes, false);
    }
    return 0;
}
