#pragma once

#include "app_settings.h"
#include "result.h"
#include "services.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace cmq {

// The picked folder, or the empty text when the user cancels.
QString BrowseForFolder(FolderPickerService& folders, const QString& title, QWidget* owner,
                        const QString& startFolder = QString());

// The Options dialog: the six stored settings, read from the store at opening and written on OK.
class OptionsDialog : public QDialog {
    Q_OBJECT

  public:
    // After OK has written the store, with the values written and how the write went: the
    // new values apply at once, from the store or, when it could not be written, from these.
    using Written = std::function<void(const AppSettings& written, const Status& saved)>;
    OptionsDialog(Services& services, Written written, QWidget* parent = nullptr);

  private:
    void Browse(QLineEdit* field, const QString& title);
    void WriteAndClose();

    Services& services_;
    Written written_;
    QCheckBox* editItemBox_ = nullptr;
    QCheckBox* reverseBox_ = nullptr;
    QLineEdit* openDirBox_ = nullptr;
    QLineEdit* saveDirBox_ = nullptr;
    QLineEdit* clantagBox_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
};

// Opens the options dialog modal over parent.
void OpenOptionsDialog(QWidget* parent, Services& services, const OptionsDialog::Written& written);

} // namespace cmq
