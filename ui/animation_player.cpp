#include "animation_player.h"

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
    if (document_.Script().LineCount() == 0) {
        return false;
    }
    SetPlaying(true);
    return true;
}

void AnimationPlayer::Tick() {
    const AnimationScript& script = document_.Script();
    if (script.LineCount() == 0 || frameIndex_ > script.LineCount()) {
        Toggle();
        return;
    }
    hooks_.ShowFrame(script.LineAt(frameIndex_).Text);
    ++frameIndex_;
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

} // namespace cmq
