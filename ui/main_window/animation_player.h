#pragma once

#include "engine_profile.h"
#include "script_document.h"
#include "services.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cmq {

inline constexpr int PlayerIntervalMilliseconds = 100;

// Plays the script a line a tick: each tick shows the next line, and the tick after the last
// line stops it, so the last line is shown as long as the others. At the game's pace the
// first line shows at once, as exec runs it, and each line stays for its wait.
class AnimationPlayer {
  public:
    struct Hooks {
        std::function<void(const std::string& text)> ShowFrame;
        std::function<void(bool playing)> StateChanged;
    };

    AnimationPlayer(std::unique_ptr<Timer> timer, const ScriptDocument& document, Hooks hooks);

    bool IsPlaying() const { return playing_; }
    int FrameIndex() const { return frameIndex_; }
    // The game's pace at this game's frame rate from the next start; nothing: the editor's.
    void SetGamePace(std::optional<GameSetup> game) { game_ = game; }
    // Starts from the first line, or stops a running player; false when there is nothing to
    // play, and nothing starts.
    bool Toggle();
    // Where the frame shown starts in the animation, and how long all of it lasts, as it
    // stood at the start.
    long ElapsedMilliseconds() const { return elapsedHalves_ / 2; }
    long TotalMilliseconds() const { return totalHalves_ / 2; }

  private:
    void Tick();
    void SetPlaying(bool playing);
    long HalvesOf(const ScriptLine& line) const;

    std::unique_ptr<Timer> timer_;
    const ScriptDocument& document_;
    Hooks hooks_;
    std::optional<GameSetup> game_;
    bool playing_ = false;
    int frameIndex_ = 1;
    // In half milliseconds: a wait step lasts half a game frame, and the timer's whole
    // milliseconds are cut from the running sum so that they never drift.
    long elapsedHalves_ = 0;
    long shownHalves_ = 0;
    long totalHalves_ = 0;
};

// "0:03.2 / 0:12.0": minutes, seconds and tenths played, then of the whole animation.
std::string PlayTimeText(long elapsedMilliseconds, long totalMilliseconds);

} // namespace cmq
