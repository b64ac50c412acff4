#pragma once

#include "command_context.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace cmq {

// The Edit Line dialog: sets the Time of the selected line. Its Action box is not in use yet.
class EditLineDialog : public QDialog {
    Q_OBJECT

  public:
    explicit EditLineDialog(QWidget* parent = nullptr);

    QString Time() const;

  private:
    // Keeps the time box numeric: anything that fails the numeric test becomes "20".
    void FilterTime();

    QLineEdit* timeBox_ = nullptr;
    QComboBox* actionChoice_ = nullptr;
};

// The toolbar's Edit: the dialog over the main window, and on OK the selected line's Time.
void EditSelectedLine(const CommandContext& context);

} // namespace cmq
