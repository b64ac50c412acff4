#pragma once

#include "services.h"

class QWidget;

namespace cmq {

// "Description|pattern|..." as Qt's name filters, "Description (pattern);;...". Patterns in
// parentheses at the end of a description give way to the entry's own, and "*.*" becomes "*"
// so that names without a dot are listed too.
QString ToQtFileFilter(const QString& filter);

// The least width of a message box whose frame shows its whole title.
int MessageBoxTitleWidth(const QWidget& box);

class QtMessageBoxService : public MessageBoxService {
  public:
    MessageAnswer Show(QWidget* parent, const MessageRequest& request) override;
};

class QtInputBoxService : public InputBoxService {
  public:
    QString Ask(QWidget* parent, const QString& prompt, const QString& title,
                const QString& defaultAnswer) override;
};

class QtFileDialogService : public FileDialogService {
  public:
    std::optional<QString> OpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> SaveFileName(QWidget* parent, const FileDialogRequest& request) override;
};

class QtFolderPickerService : public FolderPickerService {
  public:
    std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                      const QString& startFolder) override;
};

} // namespace cmq
