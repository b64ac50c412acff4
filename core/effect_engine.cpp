/*
 * Turns a name and a clan tag into the frames of Wave forward, Wave 2 and Bounce, and runs a list
 * of effects by looking each one up in the table. The effects of a list share one working name and
 * one working tag, so codes that one effect adds or strips are what the next one sees. Frames are
 * counted before the first is appended: the waves walk the name twice with the same walker, while
 * Bounce works out its count by formula.
 */
#include "effect_engine.h"

#include "blanks.h"
#include "effect_table.h"
#include "palette.h"

#include <algorithm>

namespace cmq {
namespace {

std::string Left(std::string_view t, size_t n) {
    return std::string(t.substr(0, n));
}

std::string Right(std::string_view t, long n) {
    if (n <= 0) {
        return {};
    }
    // Without this clamp t.size() - count would wrap around for an n larger than the text.
    const auto count = std::min(static_cast<size_t>(n), t.size());
    return std::string(t.substr(t.size() - count));
}

// Calls frame(k, piece) for each frame of Wave forward on an expanded name, guarding the tag
// as the frames do; k counts from 1.
template <class OnFrame>
void WalkWaveForward(const std::string& name, std::string& clanTag, bool reverse, OnFrame&& frame) {
    int k = 1;
    for (size_t i = 0; i < name.size(); ++i, ++k) {
        const size_t start = i;
        // Steps from the caret to the character its code colors, so a piece is three bytes, as
        // "^7a". After a code at the very end i passes the end, and substr cuts the piece to two
        // bytes.
        i += CodeAt(name, i) ? 2 : 0;
        if (reverse) {
            GuardClanTag(clanTag);
        }
        frame(k, std::string_view(name).substr(start, i - start + 1));
    }
}

// A Wave 2 candidate left unbuilt: Head + Tail without its first Drop bytes.
struct Wave2Candidate {
    // Views into the name and the clan tag, good only while neither changes. GuardClanTag rewrites
    // the tag at most once, before the first view of it is taken, so prev stays valid.
    std::string_view Head;
    std::string_view Tail;
    size_t Drop = 0;
    size_t Common = 0; // bytes it shares, from the start, with the previous candidate

    size_t Size() const { return Head.size() + Tail.size() - Drop; }
    char At(size_t k) const {
        k += Drop;
        return k < Head.size() ? Head[k] : Tail[k - Head.size()];
    }
    std::string Text() const { return (std::string(Head) + std::string(Tail)).substr(Drop); }
};

// Whether text, cut to size, equals prev; both share their first `common` bytes.
bool SameStart(const Wave2Candidate& text, size_t size, const Wave2Candidate& prev, size_t common) {
    if (size != prev.Size()) {
        return false;
    }
    for (size_t k = std::min(common, size); k < size; ++k) {
        if (text.At(k) != prev.At(k)) {
            return false;
        }
    }
    return true;
}

// Calls frame(candidate) for each candidate of Wave 2 that becomes a frame, without building
// the others: a long name has as many candidates as bytes.
template <class OnFrame>
void WalkWave2(const std::string& name, std::string& clanTag, bool reverse, OnFrame&& frame) {
    const std::string_view n(name);
    Wave2Candidate prev;
    // Normal layout: the bytes of tag and name looked at so far, and the end of the last
    // non-blank among them.
    size_t scanned = 0;
    size_t lastKept = 0;
    for (size_t i = 0; i < n.size(); ++i) {
        const size_t prevEnd = i; // of the name part the previous step took
        if (CodeAt(n, i)) {
            ++i; // onto the code's digit
        }
        Wave2Candidate c;
        if (reverse) {
            GuardClanTag(clanTag);
            c.Head = n.substr(0, i + 1);
            c.Tail = clanTag;
        } else {
            c.Head = clanTag;
            c.Tail = n.substr(0, i + 1);
        }
        const size_t raw = c.Head.size() + c.Tail.size();
        // Drop is still 0, so At reads the raw text. Of two codes in a row at the start the first
        // colors nothing: "^1" in front of the tag "^0T" becomes "^0T".
        if (raw >= 3 && c.At(0) == '^' && c.At(2) == '^') {
            c.Drop = 2;
        }
        size_t trimmed = 0;
        size_t common = 0;
        if (reverse) {
            // The guarded tag starts with a code, so only its own blanks can trail.
            trimmed = raw - (clanTag.size() - TrimTrailingBlanks(clanTag).size()) - c.Drop;
            // The tag follows the name part here, so both candidates surely agree only up to where
            // the previous name part ended.
            common = c.Drop == prev.Drop && prevEnd > c.Drop ? prevEnd - c.Drop : 0;
        } else {
            // Both counters carry over between steps, so each byte is read once in all. With tag
            // "T" and name "a b", the blank brings raw to 3 and leaves lastKept at 2.
            for (; scanned < raw; ++scanned) {
                const char byte =
                    scanned < clanTag.size() ? clanTag[scanned] : n[scanned - clanTag.size()];
                lastKept = byte != ' ' ? scanned + 1 : lastKept;
            }
            trimmed = lastKept > c.Drop ? lastKept - c.Drop : 0;
            // Both are the tag and a start of the name, from the same byte.
            common = c.Drop == prev.Drop ? prev.Size() : 0;
        }
        const size_t size = c.Size();
        const bool endsWithBareCode = size >= 2 && c.At(size - 2) == '^';
        // A first blank after a letter shows nothing new: tag "T" and name "a b" give "Ta", skip
        // "Ta " and give "Ta b". A text ending in a code waits for the character it colors.
        if (size > 0 && !SameStart(c, trimmed, prev, common) && !endsWithBareCode) {
            frame(c);
        }
        // Kept even when no frame came of it, trailing blanks included: the next candidate is
        // compared with the step before it, not with the last frame.
        prev = c;
    }
}

// Lines after n repetitions starting from count lines, or -1 once that passes the limit.
long BounceResultCount(long count, std::string name, long n) {
    for (long r = 0; r < n; ++r) {
        // Stripped every round, as RunBounce does, since one pass can uncover another code:
        // "^1^2a" gives "^2a", and only then "a".
        name = StripColorCodes(name);
        // The forward pass adds the visible length + 1 lines, the mirror pass all lines but one
        // again. From an empty script a three-letter name gives 2 * (0 + 3 + 1) - 1 = 7 lines,
        // then 2 * (7 + 3 + 1) - 1 = 21.
        count = 2 * (count + VisibleLength(name) + 1) - 1;
        // The count more than doubles each round, so testing it here ends the loop early for a
        // huge n, before anything can overflow.
        if (count > AnimationScript::MaxLines) {
            return -1;
        }
    }
    return count;
}

// Moves the tag through the name: "ab" and "T" give "Tab", "aTb", "abT", and in reverse the same
// lines from last to first. An empty name gives one line, the tag alone.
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
    // Taken before anything is appended, so the pass does not mirror its own lines. It covers the
    // whole script, earlier effects included, which is why BounceResultCount starts from the
    // script's line count.
    const int c = script.LineCount();
    for (int q = c - 1; q >= 1; --q) {
        script.AppendLine({script.LineAt(q).Text, "", ""});
    }
}

} // namespace

void RunWaveForward(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
                    AnimationScript& script, const EffectHooks& hooks) {
    name = ExpandColorCodes(name);
    long frames = 0;
    // In reverse this counting walk already guards the tag; the second walk finds it guarded and
    // changes nothing.
    WalkWaveForward(name, clanTag, reverse, [&frames](int, std::string_view) { ++frames; });
    if (!HasRoomOrSays(script, frames, effect.EffectName, hooks)) {
        return;
    }
    const int visible = VisibleLength(name);
    // For "ab" and tag "T" the frames are "T^7a" and "T ^7b". In reverse they are "^7a ^0T" and "
    // ^7b^0T", the blanks after the piece holding the tag in its column.
    WalkWaveForward(name, clanTag, reverse, [&](int k, std::string_view piece) {
        script.AppendLine(
            NewLine(reverse ? Spaces(k - 1) + std::string(piece) + Spaces(visible - k) + clanTag
                            : clanTag + Spaces(k - 1) + std::string(piece)));
    });
}

void RunWave2(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
              AnimationScript& script, const EffectHooks& hooks) {
    long frames = 0;
    WalkWave2(name, clanTag, reverse, [&frames](const Wave2Candidate&) { ++frames; });
    if (!HasRoomOrSays(script, frames, effect.EffectName, hooks)) {
        return;
    }
    WalkWave2(name, clanTag, reverse,
              [&script](const Wave2Candidate& c) { script.AppendLine(NewLine(c.Text())); });
}

void RunBounce(const EffectSpec& effect, std::string& name, std::string& clanTag, bool reverse,
               AnimationScript& script, const EffectHooks& hooks) {
    const auto repeat = FloorOfNumericText(effect.Parameter1);
    if (!repeat || *repeat < 1) {
        return;
    }
    // Settled before the question is asked and before any text changes, so a refused or declined
    // Bounce leaves the script and both working texts as they were.
    const long total = BounceResultCount(script.LineCount(), name, *repeat);
    if (total < 0) {
        if (hooks.Notify) {
            hooks.Notify(BounceTooLargeText(effect.Parameter1));
        }
        return;
    }
    if (*repeat >= BounceConfirmationFrom &&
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

bool HasRoomOrSays(const AnimationScript& script, long frames, const std::string& effectName,
                   const EffectHooks& hooks) {
    // The first test also keeps the cast to int in range.
    if (frames <= AnimationScript::MaxLines && script.HasRoomFor(static_cast<int>(frames))) {
        return true;
    }
    if (hooks.Notify) {
        hooks.Notify(EffectTooLargeText(effectName));
    }
    return false;
}

std::string BounceConfirmationText(std::string_view parameter1) {
    return "Are you sure you want to repeat the BOUNCE EFFECT " + std::string(parameter1) +
           " times?";
}

std::string BounceTooLargeText(std::string_view parameter1) {
    // The limit is written out in this text and in EffectTooLargeText, so a change to
    // AnimationScript::MaxLines must be made in both.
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
    // Copies, so the caller's texts stay as they are while the effects rewrite these.
    std::string workingName = name;
    std::string workingClanTag = clanTag;
    for (const auto& effect : effects) {
        ApplyEffect(effect, workingName, workingClanTag, reverse, script, hooks);
    }
}

void ApplyEffect(const EffectSpec& effect, std::string& workingName, std::string& workingClanTag,
                 bool reverse, AnimationScript& script, const EffectHooks& hooks) {
    if (const EffectInfo* info = FindEffect(effect.EffectName)) {
        info->Run(effect, workingName, workingClanTag, reverse, script, hooks);
    }
}

bool CodeAt(std::string_view t, size_t i) {
    return i + 1 < t.size() && t[i] == '^' && IsNumericText(t.substr(i + 1, 1));
}

void GuardClanTag(std::string& clanTag) {
    if (!CodeAt(clanTag, 0)) {
        clanTag = "^0" + clanTag;
    }
}

std::string StripColorCodes(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        // The byte after a code is taken as text without a look, even a caret. A code at the end
        // leaves i past the text, hence the test below.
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
    // The color of characters before the first code: "a^1bc" becomes "^7a^1b^1c". A code at the
    // end is still written, with no character after it.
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
    // Wave forward can ask for -1: "a^1" expands to "^7a^1", which has one visible character but
    // two frames.
    return count > 0 ? std::string(static_cast<size_t>(count), ' ') : "";
}

} // namespace cmq
