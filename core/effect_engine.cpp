#include "effect_engine.h"

#include "blanks.h"
#include "palette.h"

#include <algorithm>

namespace cmq {
namespace {

// A color code starts at i (0-based): a caret, then a character that passes the numeric test.
bool CodeAt(std::string_view t, size_t i) {
    return i + 1 < t.size() && t[i] == '^' && IsNumericText(t.substr(i + 1, 1));
}

std::string Left(std::string_view t, size_t n) {
    return std::string(t.substr(0, n));
}

std::string Right(std::string_view t, long n) {
    if (n <= 0) {
        return {};
    }
    const auto count = std::min(static_cast<size_t>(n), t.size());
    return std::string(t.substr(t.size() - count));
}

void GuardClanTag(std::string& clanTag) {
    if (!CodeAt(clanTag, 0)) {
        clanTag = "^0" + clanTag;
    }
}

// Frames of one effect, added only when all of them fit.
class FrameBatch {
  public:
    void Add(std::string text) { frames_.push_back(NewLine(std::move(text))); }

    void AppendTo(AnimationScript& script, const std::string& effectName,
                  const EffectHooks& hooks) {
        if (!script.HasRoomFor(static_cast<int>(frames_.size()))) {
            if (hooks.Notify) {
                hooks.Notify(EffectTooLargeText(effectName));
            }
            return;
        }
        for (auto& frame : frames_) {
            script.AppendLine(std::move(frame));
        }
    }

  private:
    std::vector<ScriptLine> frames_;
};

void RunWaveForward(std::string& name, std::string& clanTag, bool reverse, FrameBatch& batch) {
    name = ExpandColorCodes(name);
    const size_t n = name.size();
    const int visible = VisibleLength(name);
    int k = 1;
    for (size_t i = 0; i < n; ++i, ++k) {
        std::string piece;
        if (CodeAt(name, i)) {
            piece = name.substr(i, 3);
            i += 2;
        } else {
            piece = name.substr(i, 1);
        }
        if (reverse) {
            GuardClanTag(clanTag);
            batch.Add(Spaces(k - 1) + piece + Spaces(visible - k) + clanTag);
        } else {
            batch.Add(clanTag + Spaces(k - 1) + piece);
        }
    }
}

void RunWave2(const std::string& name, std::string& clanTag, bool reverse, FrameBatch& batch) {
    const size_t n = name.size();
    std::string prev;
    for (size_t i = 0; i < n; ++i) {
        if (CodeAt(name, i)) {
            ++i; // onto the code's digit
        }
        std::string candidate;
        if (reverse) {
            GuardClanTag(clanTag);
            candidate = Left(name, i + 1) + clanTag;
        } else {
            candidate = clanTag + Left(name, i + 1);
        }
        if (candidate.size() >= 3 && candidate[0] == '^' && candidate[2] == '^') {
            candidate.erase(0, 2);
        }
        const bool endsWithBareCode =
            candidate.size() >= 2 && candidate[candidate.size() - 2] == '^';
        if (!candidate.empty() && TrimTrailingBlanks(candidate) != prev && !endsWithBareCode) {
            batch.Add(candidate);
        }
        prev = std::move(candidate);
    }
}

// Lines after n repetitions starting from count lines, or -1 once that passes the limit.
long BounceResultCount(long count, std::string name, long n) {
    for (long r = 0; r < n; ++r) {
        name = StripColorCodes(name);
        count = 2 * (count + VisibleLength(name) + 1) - 1;
        if (count > AnimationScript::MaxLines) {
            return -1;
        }
    }
    return count;
}

void BounceForwardPass(const std::string& name, const std::string& clanTag, bool reverse,
                       AnimationScript& script) {
    const long v = VisibleLength(name);
    const long l = static_cast<long>(name.size());
    const auto add = [&script](std::string text) { script.AppendLine({std::move(text), "", ""}); };
    if (!reverse) {
        for (long p = 0; p <= v; ++p) {
            if (p == 0) {
                add(clanTag + name);
            } else if (v - p > 0) {
                add(Left(name, static_cast<size_t>(p)) + clanTag + Right(name, v - p));
            } else {
                add(Left(name, static_cast<size_t>(p)) + clanTag);
            }
        }
    } else {
        for (long p = v; p >= 0; --p) {
            if (p == l) {
                add(name + clanTag);
            } else {
                add(Left(name, static_cast<size_t>(p)) + clanTag + Right(name, l - p));
            }
        }
    }
}

void BounceMirrorPass(AnimationScript& script) {
    const int c = script.LineCount();
    for (int q = c - 1; q >= 1; --q) {
        script.AppendLine({script.LineAt(q).Text, "", ""});
    }
}

void RunBounce(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
               AnimationScript& script, const EffectHooks& hooks) {
    const auto repeat = FloorOfNumericText(effect.Parameter1);
    if (!repeat || *repeat < 1) {
        return;
    }
    const long total = BounceResultCount(script.LineCount(), name, *repeat);
    if (total < 0) {
        if (hooks.Notify) {
            hooks.Notify(BounceTooLargeText(effect.Parameter1));
        }
        return;
    }
    if (*repeat >= 5 &&
        !(hooks.ConfirmRepeat && hooks.ConfirmRepeat(BounceConfirmationText(effect.Parameter1),
                                                     BounceConfirmationTitle))) {
        return;
    }
    for (long r = 0; r < *repeat; ++r) {
        clanTag = StripColorCodes(clanTag);
        name = StripColorCodes(name);
        BounceForwardPass(name, clanTag, reverse, script);
        BounceMirrorPass(script);
    }
}

} // namespace

std::string BounceConfirmationText(std::string_view parameter1) {
    return "Are you sure you want to repeat the BOUNCE EFFECT " + std::string(parameter1) +
           " times?";
}

std::string BounceTooLargeText(std::string_view parameter1) {
    return "The BOUNCE EFFECT cannot be repeated " + std::string(parameter1) +
           " times: the script would pass 32767 lines.";
}

std::string EffectTooLargeText(std::string_view effectName) {
    return "The effect \"" + std::string(effectName) +
           "\" cannot be added: the script would pass 32767 lines.";
}

void RunEffectList(const std::string& name, const std::string& clanTag, bool reverse,
                   const std::vector<EffectSpec>& effects, AnimationScript& script,
                   const EffectHooks& hooks) {
    std::string workingName = name;
    std::string workingClanTag = clanTag;
    for (const auto& effect : effects) {
        ApplyEffect(effect, workingName, workingClanTag, reverse, script, hooks);
    }
}

void ApplyEffect(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
                 bool reverse, AnimationScript& script, const EffectHooks& hooks) {
    if (effect.EffectName == Bounce) {
        RunBounce(effect, workingName, workingClanTag, reverse, script, hooks);
        return;
    }
    FrameBatch batch;
    if (effect.EffectName == WaveForward) {
        RunWaveForward(workingName, workingClanTag, reverse, batch);
    } else if (effect.EffectName == Wave2) {
        RunWave2(workingName, workingClanTag, reverse, batch);
    }
    batch.AppendTo(script, effect.EffectName, hooks);
}

std::string StripColorCodes(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (CodeAt(t, i)) {
            i += 2;
        }
        if (i < t.size()) {
            out += t[i];
        }
    }
    return out;
}

int VisibleLength(std::string_view t) {
    return static_cast<int>(StripColorCodes(t).size());
}

std::string ExpandColorCodes(std::string_view t) {
    std::string current = "^7";
    std::string out;
    out.reserve(t.size() * 3);
    for (size_t i = 0; i < t.size(); ++i) {
        if (CodeAt(t, i)) {
            current = t.substr(i, 2);
            i += 2;
        }
        out += current;
        if (i < t.size()) {
            out += t[i];
        }
    }
    return out;
}

std::string Spaces(int count) {
    return count > 0 ? std::string(static_cast<size_t>(count), ' ') : "";
}

} // namespace cmq
