#pragma once

#include "script_document.h"
#include "services.h"

#include <functional>
#include <memory>
#include <string>

namespace cmq {

inline constexpr int PlayerIntervalMilliseconds = 100;

// Plays the script a line a tick: each tick shows the next line, and the tick after the last
// line stops it, so the last line is shown as long as the others.
class AnimationPlayer {
  public:
    struct Hooks {
        std::function<void(const std::string& text)> ShowFrame;
        std::function<void(bool playing)> StateChanged;
    };

    AnimationPlayer(std::unique_ptr<Timer> timer, const ScriptDocument& document, Hooks hooks);

    bool IsPlaying() const { return playing_; }
    int FrameIndex() const { return frameIndex_; }
    // Starts from the first line, or stops a running player; false when there is nothing to
    // play, and nothing starts.
    bool Toggle();

  private:
    void Tick();
    void SetPlaying(bool playing);

    std::unique_ptr<Timer> timer_;
    const ScriptDocument& document_;
    Hooks hooks_;
    bool playing_ = false;
    int frameIndex_ = 1;
};

} // namespace cmq
