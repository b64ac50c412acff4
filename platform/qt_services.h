#pragma once

#include "services.h"

namespace cmq {

// The window system's services; the settings live in settingsFilePath, or in the user's
// configuration folder when it is empty.
Services MakeQtServices(const QString& settingsFilePath = {});

} // namespace cmq
