/*
 * Builds the small window that asks for a line's wait and writes the answer into the script.
 * EditSelectedLine refuses an empty script, runs the dialog through the context's RunModal and,
 * only on OK, stores the time at the selected position. While the user types, FilterTime keeps the
 * box numeric, so the text read at the end has already passed the test.
 */
#include "edit_line_dialog.h"

#include "game_text.h"
#include "palette.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cmq {
namespace {

QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

EditLineDialog::EditLineDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Edit"));

    timeBox_ = new QLineEdit(QStringLiteral("15"), this);
    timeBox_->setObjectName(QStringLiteral("txtTime"));
    timeBox_->setAccessibleDescription(QStringLiteral("Wait steps: 15 fast, 20 regular, 30 slow"));
    actionChoice_ = new QComboBox(this);
    actionChoice_->setObjectName(QStringLiteral("cmbAction"));
    // Has to come before the edit text and lineEdit() below: a combo box that is not editable has
    // no line edit, and lineEdit() would return null.
    actionChoice_->setEditable(true);
    // Text typed and confirmed with Enter is not added to the list.
    actionChoice_->setInsertPolicy(QComboBox::NoInsert);
    actionChoice_->setEditText(QStringLiteral("Under construction"));
    actionChoice_->lineEdit()->setAccessibleName(QStringLiteral("Action"));
    auto* cmdOK = MakeButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    auto* cmdCancel = MakeButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    // Enter in the dialog presses OK.
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout(this);
    QLabel* label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("Time"), this);
    label1->setBuddy(timeBox_);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(timeBox_, 1, 0);
    grid->addWidget(MakeLabel(QStringLiteral("lblSpeed"),
                              QStringLiteral("15 = fast\n20 = regular\n30 = slow"), this),
                    1, 1, 2, 1, Qt::AlignTop);
    QLabel* label2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("Action"), this);
    label2->setBuddy(actionChoice_);
    grid->addWidget(label2, 3, 0);
    grid->addWidget(actionChoice_, 4, 0, 1, 2);
    grid->addWidget(cmdOK, 0, 2, 2, 1, Qt::AlignTop);
    grid->addWidget(cmdCancel, 2, 2, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    connect(timeBox_, &QLineEdit::textChanged, this, &EditLineDialog::FilterTime);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString EditLineDialog::Time() const {
    return timeBox_->text();
}

// Runs on each change of the text, its own included: setText emits textChanged again, and that
// nested call ends at once because "20" is numeric.
void EditLineDialog::FilterTime() {
    if (!IsNumericText(FromDisplayText(timeBox_->text()))) {
        timeBox_->setText(QStringLiteral("20"));
    }
}

void EditSelectedLine(const CommandContext& context) {
    if (context.Document.LineCount() == 0) {
        ShowMessage(context, QStringLiteral("No items to edit"), QStringLiteral("Edit"),
                    MessageIcon::Warning);
        return;
    }
    EditLineDialog dialog(context.Parent);
    if (context.RunModal(dialog) == QDialog::Accepted) {
        // The dialog is a local, so its text is read here, before it is destroyed, and turned from
        // display text into the script's own form.
        context.Document.SetLineTime(context.Document.SelectedPosition(),
                                     FromDisplayText(dialog.Time()));
    }
}

} // namespace cmq
