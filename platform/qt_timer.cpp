#include "qt_timer.h"

namespace cmq {

QtTimer::QtTimer(QObject* parent, const QString& objectName) : timer_(new QTimer(parent)) {
    timer_->setObjectName(objectName);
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
