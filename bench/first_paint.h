#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace cmq::bench {

// The most memory the process has held so far, in KiB (Linux); 0 when it cannot be read.
inline long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

[[noreturn]] inline void PrintPeakAndExit() {
    std::printf("peak_kib %ld\n", PeakMemoryKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

// Ends the process once the first frame that paints window has been drawn, printing the peak
// memory. Teardown is left out so the timing stops at the first paint.
class ExitAfterFirstPaint : public QObject {
  public:
    explicit ExitAfterFirstPaint(QWidget* window) : window_(window) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_ && !seen_) {
            seen_ = true;
            // Queued, so the rest of this frame is drawn and flushed first.
            QTimer::singleShot(0, [] { PrintPeakAndExit(); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window_;
    bool seen_ = false;
};

} // namespace cmq::bench
