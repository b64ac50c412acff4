/*
 * Shows coded name frames one at a time as pictures and plays them in a loop on a timer.
 * SetFrames, Toggle and Tick choose the frame in shown_, and ShowFrame draws it, shortened to what
 * the engine keeps, and updates the accessible description. Whenever frames_ is not empty, shown_
 * must be a valid index into it.
 */
#include "effect_preview.h"

#include "effect_engine.h"
#include "export_options.h"
#include "game_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace cmq {
namespace {

// The cut's mark: a red and white bar the height of the frame, where the game stops.
void MarkCut(QImage& image, int at) {
    // The stripes repeat every 4 pixels, two red and two white; whatever passes the bottom edge is
    // clipped.
    QPainter painter(&image);
    const int width = 3;
    for (int y = 0; y < image.height(); y += 4) {
        painter.fillRect(at, y, width, 2, Qt::red);
        painter.fillRect(at, y + 2, width, 2, Qt::white);
    }
}

} // namespace

QString FrameDescription(int index, int count, const std::string& frame, bool cut) {
    if (count == 0) {
        return QStringLiteral("No frame");
    }
    // The index counts from 0, so index 0 of 12 reads "Frame 1 of 12". The frame's text is
    // inserted last, so a "%1" inside it is not taken for a placeholder.
    QString text = QStringLiteral("Frame %1 of %2: %3")
                       .arg(index + 1)
                       .arg(count)
                       .arg(ToDisplayText(StripColorCodes(frame)));
    if (cut) {
        text += QStringLiteral(" (cut by the game at %1 bytes)").arg(NameByteLimit);
    }
    return text;
}

EffectPreview::EffectPreview(Services& services, QWidget* parent)
    : QLabel(parent), timer_(services.MakeTimer(this, QStringLiteral("tmrEffectPreview"))) {
    setObjectName(QStringLiteral("picEffectPreview"));
    setAccessibleName(QStringLiteral("Effect preview"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(renderer_.Height());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(true);
    QPalette gray = palette();
    gray.setColor(QPalette::Window,
                  QColor(PreviewBackground.Red, PreviewBackground.Green, PreviewBackground.Blue));
    setPalette(gray);
    timer_->OnTick = [this] { Tick(); };
    ShowFrame();
}

void EffectPreview::SetFrames(std::vector<std::string> frames, Engine engine) {
    frames_ = std::move(frames);
    engine_ = engine;
    // The new list may be shorter than the old one, so the index is reset before drawing. A
    // running timer goes on with the new frames.
    shown_ = 0;
    if (frames_.empty()) {
        Stop();
    }
    ShowFrame();
}

bool EffectPreview::IsPlaying() const {
    return timer_->IsActive();
}

// Returns false only when there is nothing to play.
bool EffectPreview::Toggle() {
    if (IsPlaying()) {
        Stop();
        return true;
    }
    if (frames_.empty()) {
        return false;
    }
    shown_ = 0;
    ShowFrame();
    timer_->Start(EditorFrameMilliseconds);
    return true;
}

void EffectPreview::Stop() {
    timer_->Stop();
}

void EffectPreview::Tick() {
    if (frames_.empty()) {
        Stop();
        return;
    }
    // Wraps from the last frame to the first: with 3 frames, 2 is followed by 0. The check above
    // also prevents a division by zero.
    shown_ = (shown_ + 1) % frames_.size();
    ShowFrame();
}

void EffectPreview::ShowFrame() {
    if (frames_.empty()) {
        setPixmap(QPixmap());
        setAccessibleDescription(FrameDescription(0, 0, {}, false));
        return;
    }
    const std::string& frame = frames_[shown_];
    const CleanedName cleaned = CleanName(engine_, frame);
    // As the game would show it: cut where its bytes end.
    const std::string& shown = cleaned.Cut ? cleaned.Kept : frame;
    const int textWidth = renderer_.WidthFor(shown);
    // The 4 extra pixels leave room for the 3-pixel mark behind the text.
    QImage image = renderer_.Render(shown, std::max(textWidth + 4, width()));
    if (cleaned.Cut) {
        MarkCut(image, textWidth);
    }
    setPixmap(QPixmap::fromImage(image));
    setAccessibleDescription(FrameDescription(FrameIndex(), FrameCount(), shown, cleaned.Cut));
}

void EffectPreview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        Toggle();
        return;
    }
    QLabel::keyPressEvent(event);
}

} // namespace cmq
