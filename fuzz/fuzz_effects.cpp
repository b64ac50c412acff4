#include "effect_engine.h"
#include "effect_table.h"
#include "engine_profile.h"
#include "fuzz_check.h"
#include "palette.h"

#include <cctype>
#include <cstddef>
#include <cstdint>

namespace {

// Takes bytes off the front of the input, as the fields of one run.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t Byte() {
        if (bytes_.empty()) {
            return 0;
        }
        const auto b = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }

    std::string Text(std::size_t most) {
        const std::size_t n = std::min<std::size_t>(Byte() % (most + 1), bytes_.size());
        std::string out(bytes_.substr(0, n));
        bytes_.remove_prefix(n);
        return out;
    }

  private:
    std::string_view bytes_;
};

// Every effect by its name, or by that name in lower case, which names no effect.
std::string EffectName(std::uint8_t pick) {
    const auto effects = cmq::Effects();
    std::string name(effects[pick % effects.size()].Name);
    if (pick / effects.size() % 2 == 1) {
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return name;
}

// Whether the effect is a Bounce that asks before it runs.
bool AsksFirst(const cmq::EffectSpec& effect) {
    const cmq::EffectInfo* info = cmq::FindEffect(effect.EffectName);
    const auto repeat = cmq::FloorOfNumericText(effect.Parameter1);
    return info && info->Run == cmq::RunBounce && repeat && *repeat >= cmq::BounceConfirmationFrom;
}

} // namespace

// Any name, clan tag and effect list gives frames of the two kinds, within the size limit,
// a declined Bounce adds nothing, and a coloring effect's frames fit the name's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::string name = in.Text(40);
    const std::string clanTag = in.Text(16);
    const bool reverse = in.Byte() & 1;
    std::vector<cmq::EffectSpec> effects(in.Byte() % 7);
    for (auto& effect : effects) {
        effect.EffectName = EffectName(in.Byte());
        effect.Parameter1 = in.Text(6);
        // Mostly refused by the coloring effects: their example makes them run.
        const cmq::EffectInfo* info = cmq::FindEffect(effect.EffectName);
        if (info != nullptr && info->MadeToFit && in.Byte() % 2 == 0) {
            effect.Parameter1 = info->Parameter1.Example;
        }
    }
    const auto engine = cmq::AllEngines()[in.Byte() % cmq::AllEngines().size()];
    int questions = 0;
    const bool answer = in.Byte() & 1;
    cmq::EffectHooks hooks;
    hooks.NameEngine = engine;
    hooks.ConfirmRepeat = [&](const std::string&, const std::string&) {
        ++questions;
        return answer;
    };
    cmq::AnimationScript script;
    cmq::RunEffectList(name, clanTag, reverse, effects, script, hooks);

    FUZZ_CHECK(script.LineCount() <= cmq::AnimationScript::MaxLines);
    for (const auto& line : script.Lines()) {
        const bool wave = line.Time == "15" && line.Action == "[none]";
        const bool bounce = line.Time.empty() && line.Action.empty();
        FUZZ_CHECK(wave || bounce);
    }
    // Each coloring effect alone: every frame within the name's bytes on the engine.
    for (const auto& effect : effects) {
        const cmq::EffectInfo* info = cmq::FindEffect(effect.EffectName);
        if (info == nullptr || !info->MadeToFit) {
            continue;
        }
        cmq::AnimationScript alone;
        cmq::RunEffectList(name, clanTag, reverse, {effect}, alone, hooks);
        for (const auto& line : alone.Lines()) {
            FUZZ_CHECK(cmq::CleanName(engine, line.Text).Uncut <= cmq::NameByteLimit);
        }
    }
    if (questions > 0 && !answer) {
        cmq::AnimationScript withoutAsked;
        std::vector<cmq::EffectSpec> kept;
        for (const auto& effect : effects) {
            if (!AsksFirst(effect)) {
                kept.push_back(effect);
            }
        }
        cmq::RunEffectList(name, clanTag, reverse, kept, withoutAsked, hooks);
        FUZZ_CHECK(withoutAsked == script);
    }
    return 0;
}
