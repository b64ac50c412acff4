#pragma once

#include "engine_profile.h"
#include "frame_renderer.h"
#include "services.h"

#include <QLabel>

#include <memory>
#include <string>
#include <vector>

namespace cmq {

// The wizard's preview: the frames its effect list makes, drawn as the export draws them and
// played at the editor's pace, round and round. A frame the game would cut is shown as
// cut, with a mark where the cut falls. Space starts and stops it.
class EffectPreview : public QLabel {
  public:
    EffectPreview(Services& services, QWidget* parent);

    // Shows the first of the frames, still playing if it was.
    void SetFrames(std::vector<std::string> frames, Engine engine);
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int FrameIndex() const { return static_cast<int>(shown_); }
    bool IsPlaying() const;
    // Starts from the first frame, or stops; false when there is nothing to play.
    bool Toggle();
    void Stop();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Tick();
    void ShowFrame();

    std::unique_ptr<Timer> timer_;
    FrameRenderer renderer_;
    std::vector<std::string> frames_;
    Engine engine_ = Engine::Retail;
    size_t shown_ = 0;
};

// "Frame 3 of 13: Qui", the text alternative of a frame; the cut is said after it.
QString FrameDescription(int index, int count, const std::string& frame, bool cut);

} // namespace cmq
