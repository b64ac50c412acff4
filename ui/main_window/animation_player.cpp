/*
 * Plays the document's lines on a timer, ending one tick after the last line. Toggle adds up the
 * whole script's time and starts the timer; Tick shows one line, moves on and, at the game's pace,
 * starts the timer again with that line's own wait. Starting and stopping both go through
 * SetPlaying, which reports the change through StateChanged.
 */
#include "animation_player.h"

#include "game_script.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace cmq {

AnimationPlayer::AnimationPlayer(std::unique_ptr<Timer> timer, const ScriptDocument& document,
                                 Hooks hooks)
    : timer_(std::move(timer)), document_(document), hooks_(std::move(hooks)) {
    timer_->OnTick = [this] { Tick(); };
}

bool AnimationPlayer::Toggle() {
    frameIndex_ = 1;
    if (playing_) {
        SetPlaying(false);
        return true;
    }
    const AnimationScript& script = document_.Script();
    if (script.LineCount() == 0) {
        return false;
    }
    elapsedHalves_ = shownHalves_ = totalHalves_ = 0;
    for (int p = 1; p <= script.LineCount(); ++p) {
        totalHalves_ += HalvesOf(script.LineAt(p));
    }
    SetPlaying(true);
    // At the game's pace the first line shows now and sets its own wait; otherwise it shows when
    // the first 100 ms are over.
    if (game_) {
        Tick();
    }
    return true;
}

// As long as the game waits after the line: its wait as the generator writes it, each wait
// step half a game frame.
long AnimationPlayer::HalvesOf(const ScriptLine& line) const {
    if (!game_) {
        return 2L * PlayerIntervalMilliseconds;
    }
    return WaitHalfMilliseconds(line.Time, game_->FrameMilliseconds());
}

void AnimationPlayer::Tick() {
    const AnimationScript& script = document_.Script();
    if (script.LineCount() == 0 || frameIndex_ > script.LineCount()) {
        Toggle();
        return;
    }
    const ScriptLine& line = script.LineAt(frameIndex_);
    elapsedHalves_ = shownHalves_;
    shownHalves_ += HalvesOf(line);
    hooks_.ShowFrame(line.Text);
    ++frameIndex_;
    if (game_) {
        // Two waits of 25 halves give 12 ms, then 25 - 12 = 13 ms, so the half cut from the first
        // returns in the second.
        timer_->Start(static_cast<int>(shownHalves_ / 2 - elapsedHalves_ / 2));
    }
}

void AnimationPlayer::SetPlaying(bool playing) {
    playing_ = playing;
    if (playing) {
        timer_->Start(PlayerIntervalMilliseconds);
    } else {
        timer_->Stop();
    }
    hooks_.StateChanged(playing);
}

std::string PlayTimeText(long elapsedMilliseconds, long totalMilliseconds) {
    const auto clock = [](long milliseconds) {
        // Rounded before it is split, so 59960 ms becomes 600 tenths and reads 1:00.0.
        const long tenths = (milliseconds + 50) / 100;
        char text[32];
        std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60,
                      tenths % 10);
        return std::string(text);
    };
    return clock(elapsedMilliseconds) + " / " + clock(totalMilliseconds);
}

} // namespace cmq
