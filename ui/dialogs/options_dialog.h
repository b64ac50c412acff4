#pragma once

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

// frmOptions: the six stored settings, read from the store at opening and written on OK.
class OptionsDialog : public QDialog {
    Q_OBJECT

  public:
    // reloadSettings runs after OK has written the store, so the new values apply at once.
    OptionsDialog(Services& services, std::function<void()> reloadSettings,
                  QWidget* parent = nullptr);

  private:
    void Browse(QLineEdit* field, const QString& title);
    void WriteAndClose();

    Services& services_;
    std::function<void()> reloadSettings_;
    QCheckBox* chkEditItem_ = nullptr;
    QCheckBox* chkReverse_ = nullptr;
    QLineEdit* txtOpen_ = nullptr;
    QLineEdit* txtSave_ = nullptr;
    QLineEdit* txtClan_ = nullptr;
    QLineEdit* txtName_ = nullptr;
};

// Opens the options dialog modal over parent.
void OpenOptionsDialog(QWidget* parent, Services& services,
                       const std::function<void()>& reloadSettings);

} // namespace cmq
