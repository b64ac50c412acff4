// The check of any bytes, as a game script text and as an animation file: the findings stay in
// line order with the whole script's last, and a script's game script text, checked as the
// game reads it, comes to the same frames, waits and renames as the script itself.
#include "animation_file.h"
#include "fuzz_check.h"
#include "game_check.h"
#include "game_script.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace {

using namespace cmq;

bool InLineOrder(const std::vector<GameFinding>& findings) {
    const auto key = [](const GameFinding& f) { return f.Position == 0 ? INT_MAX : f.Position; };
    return std::is_sorted(
        findings.begin(), findings.end(),
        [&key](const GameFinding& a, const GameFinding& b) { return key(a) < key(b); });
}

void CheckVerdict(const ScriptVerdict& verdict) {
    FUZZ_CHECK(InLineOrder(verdict.Findings));
    FUZZ_CHECK(verdict.Renames >= 0 && verdict.Renames <= verdict.Frames);
    for (const GameFinding& finding : verdict.Findings) {
        const bool ofAFrame = finding.Kind == GameFindingKind::LooksTheSame ||
                              finding.Kind == GameFindingKind::Unseen;
        FUZZ_CHECK(!ofAFrame || finding.Position >= 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int maxFps = size > 0 ? 30 + data[0] % 200 : 85;
    for (const Engine engine : {Engine::Retail, Engine::IoRtcw, Engine::RtcwPro}) {
        GameSetup game(engine);
        game.MaxFps = maxFps;
        CheckVerdict(CheckGameScriptText(bytes, game));
    }
    const auto parsed = ParseAnimationFile(bytes);
    const auto checked = CheckAnimationFile(bytes);
    FUZZ_CHECK(static_cast<bool>(parsed) == static_cast<bool>(checked));
    if (!parsed) {
        return 0;
    }
    const ScriptVerdict ofScript = CheckScript(parsed.value());
    CheckVerdict(ofScript);
    FUZZ_CHECK(ofScript.Findings == checked.value().Findings);
    FUZZ_CHECK(ofScript.Notes == checked.value().Notes);
    const ScriptVerdict ofText = CheckGameScriptText(GenerateGameScript(parsed.value(), nullptr));
    FUZZ_CHECK(ofText.Frames == ofScript.Frames);
    FUZZ_CHECK(ofText.WaitSteps == ofScript.WaitSteps);
    FUZZ_CHECK(ofText.Renames == ofScript.Renames);
    return 0;
}
