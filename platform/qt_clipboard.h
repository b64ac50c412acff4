#pragma once

#include "services.h"

namespace cmq {

// The system clipboard's plain text.
class QtClipboardService : public ClipboardService {
  public:
    QString Text() const override;
    void SetText(const QString& text) override;
};

} // namespace cmq
