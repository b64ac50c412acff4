#include "qt_timer.h"

namespace cmq {

QtTimer::QtTimer(QObject* parent, const QString& objectName) : timer_(new QTimer(parent)) {
    timer_->setObjectName(objectName);
    // A coarse timer may fire 5 % late each time; the player restarts it every frame, so a long
    // animation played at the game's pace would fall behind.
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
        if (OnTick) {
            OnTick();
        }
    });
}

QtTimer::~QtTimer() {
    delete timer_.data();
}

void QtTimer::Start(int intervalMilliseconds) {
    if (timer_) {
        timer_->start(intervalMilliseconds);
    }
}

void QtTimer::Stop() {
    if (timer_) {
        timer_->stop();
    }
}

bool QtTimer::IsActive() const {
    return timer_ && timer_->isActive();
}

} // namespace cmq
