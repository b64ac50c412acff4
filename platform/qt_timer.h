#pragma once

#include "services.h"

#include <QPointer>
#include <QTimer>

namespace cmq {

// A QTimer child of the parent, carrying the objectName; it goes when this object goes.
class QtTimer : public Timer {
  public:
    QtTimer(QObject* parent, const QString& objectName);
    ~QtTimer() override;
    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void Start(int intervalMilliseconds) override;
    void Stop() override;
    bool IsActive() const override;

  private:
    QPointer<QTimer> timer_;
};

} // namespace cmq
