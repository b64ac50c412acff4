#pragma once

#include <QString>

#include <string>

namespace cmq {

// The one file dialog state that Open, Save As and Import share: the name last chosen and
// the initial folder last set stay for the next use.
struct FileDialogState {
    QString FileName;
    QString InitialFolder;
};

// OpenDir and SaveDir hold paths in UTF-8, not in the code page of the names.
inline QString FolderText(const std::string& folderSetting) {
    return QString::fromStdString(folderSetting);
}
inline std::string FolderSetting(const QString& folder) {
    return folder.toStdString();
}

} // namespace cmq
