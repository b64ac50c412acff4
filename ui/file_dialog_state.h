#pragma once

#include <QString>

namespace cmq {

// The one file dialog state that Open, Save As and Import share: the name last chosen and
// the initial folder last set stay for the next use.
struct FileDialogState {
    QString FileName;
    QString InitialFolder;
};

} // namespace cmq
