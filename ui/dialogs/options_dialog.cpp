/*
 * Lets the user edit the stored editor and wizard settings in one modal form. The constructor
 * builds the controls first and then fills them from the settings store. Browse buttons change
 * only the text of their field; nothing reaches the store before OK. OK gathers the controls into
 * one settings value, saves it and reports both the value and the save's status through the
 * callback, while Cancel closes without either. The services are held by reference and must
 * outlive the dialog.
 */
#include "options_dialog.h"

#include "app_settings.h"
#include "button_keys.h"
#include "file_dialog_state.h"
#include "game_text.h"
#include "twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace cmq {
namespace {

// A control with its design name, as wide and high as the design's size in twips or as its
// content needs.
template <class Control> Control* Named(Control* control, const char* name, QSize twipsSize) {
    // A zero in the size sets no minimum in that direction, so the layout goes by the control's
    // own hint there. Returning the control's own type lets a new control be named and kept in one
    // expression.
    control->setObjectName(QString::fromLatin1(name));
    control->setMinimumSize(TwipsSize(control, twipsSize.width(), twipsSize.height()));
    return control;
}

QLineEdit* AddField(QWidget* frame, const char* name, int twipsWidth) {
    return Named(new QLineEdit(frame), name, {twipsWidth, 350});
}

QLabel* AddLabel(QWidget* frame, const char* name, const char* caption) {
    return Named(new QLabel(QString::fromLatin1(caption), frame), name, {0, 0});
}

QPushButton* AddBrowseButton(QWidget* frame, const char* name) {
    auto* button = Named(new QPushButton(frame), name, {375, 350});
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setIcon(frame->style()->standardIcon(QStyle::SP_DirIcon));
    button->setToolTip(QStringLiteral("Browse"));
    // Keeps the button from becoming the dialog's default when it gets the focus, which would take
    // Enter from OK.
    button->setAutoDefault(false);
    PressOnEnter(button);
    return button;
}

std::string Setting(const SettingsStore& store, const char* valueName) {
    return ReadSetting(store, SettingsKey, valueName, "");
}

} // namespace

// Returns an empty string when the picker is cancelled, so a caller can't tell that from an empty
// choice.
QString BrowseForFolder(FolderPickerService& folders, const QString& title, QWidget* owner,
                        const QString& startFolder) {
    const std::optional<QString> folder = folders.PickFolder(owner, title, startFolder);
    if (!folder) {
        return QString();
    }
    // Cuts the path at its first null character: "ab\0\0" has it at index 2 and gives "ab".
    // Without one, indexOf returns -1, and left with a negative count returns the whole string.
    return folder->left(folder->indexOf(QChar(u'\0')));
}

// The callback may be empty; it is tested before it is called.
OptionsDialog::OptionsDialog(Services& services, Written written, QWidget* parent)
    : QDialog(parent), services_(services), written_(std::move(written)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    auto* fraMain = Named(new QGroupBox(QStringLiteral("Editor"), this), "fraMain", {4935, 0});
    editItemBox_ =
        Named(new QCheckBox(QStringLiteral("Selected item edit"), fraMain), "chkEditItem", {0, 0});
    editItemBox_->setToolTip(QStringLiteral("Edit item by clicking on the selected item"));
    QLabel* lblOpenDir = AddLabel(fraMain, "lblOpenDir", "Default Open directory");
    openDirBox_ = AddField(fraMain, "txtOpen", 4215);
    // The caption has no ampersand, so the buddy gives no shortcut key, but it does name the field
    // for a screen reader.
    lblOpenDir->setBuddy(openDirBox_);
    QPushButton* cmdBrowse1 = AddBrowseButton(fraMain, "cmdBrowse1");
    cmdBrowse1->setAccessibleName(QStringLiteral("Browse for the default Open directory"));
    QLabel* lblSave = AddLabel(fraMain, "lblSave", "Default Save directory");
    saveDirBox_ = AddField(fraMain, "txtSave", 4215);
    lblSave->setBuddy(saveDirBox_);
    QPushButton* cmdBrowse2 = AddBrowseButton(fraMain, "cmdBrowse2");
    cmdBrowse2->setAccessibleName(QStringLiteral("Browse for the default Save directory"));
    auto* editor = new QGridLayout(fraMain);
    editor->addWidget(editItemBox_, 0, 0, 1, 2);
    editor->addWidget(lblOpenDir, 1, 0, 1, 2);
    editor->addWidget(openDirBox_, 2, 0);
    editor->addWidget(cmdBrowse1, 2, 1);
    editor->addWidget(lblSave, 3, 0, 1, 2);
    editor->addWidget(saveDirBox_, 4, 0);
    editor->addWidget(cmdBrowse2, 4, 1);

    auto* fraWizardDefaults = Named(new QGroupBox(QStringLiteral("Wizard Defaults"), this),
                                    "fraWizardDefaults", {4935, 0});
    QLabel* lblClanTag = AddLabel(fraWizardDefaults, "lblClanTag", "Clantag");
    clantagBox_ = AddField(fraWizardDefaults, "txtClan", 1335);
    lblClanTag->setBuddy(clantagBox_);
    QLabel* lblName = AddLabel(fraWizardDefaults, "lblName", "Name");
    nameBox_ = AddField(fraWizardDefaults, "txtName", 3015);
    lblName->setBuddy(nameBox_);
    reverseBox_ = Named(new QCheckBox(QStringLiteral("Reverse clantag"), fraWizardDefaults),
                        "chkReverse", {0, 0});
    auto* wizard = new QGridLayout(fraWizardDefaults);
    wizard->addWidget(lblClanTag, 0, 0);
    wizard->addWidget(lblName, 0, 1);
    wizard->addWidget(clantagBox_, 1, 0);
    wizard->addWidget(nameBox_, 1, 1);
    wizard->addWidget(reverseBox_, 2, 0, 1, 2);
    wizard->setColumnStretch(1, 1);

    auto* cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {1455, 350});
    auto* command2 =
        Named(new QPushButton(QStringLiteral("Cancel"), this), "Command2", {1455, 350});
    // Enter in a text field presses OK. Cancel is not auto-default, so it does not take over as
    // the default button when focused.
    cmdOK->setDefault(true);
    command2->setAutoDefault(false);

    auto* frames = new QVBoxLayout;
    frames->addWidget(fraMain);
    frames->addWidget(fraWizardDefaults);
    frames->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(command2);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    // The frames take all the spare width; the button column keeps the width it needs.
    layout->addLayout(frames, 1);
    layout->addLayout(buttons);
    // The design's size, or larger where the captions or the font need more; not resizable.
    setFixedSize(TwipsSize(this, 6855, 4095).expandedTo(layout->totalSizeHint()));

    connect(cmdBrowse1, &QPushButton::clicked, this, [this] {
        Browse(openDirBox_, QStringLiteral("Select default 'Open script' directory"));
    });
    connect(cmdBrowse2, &QPushButton::clicked, this, [this] {
        Browse(saveDirBox_, QStringLiteral("Select default 'Save script' directory"));
    });
    connect(cmdOK, &QPushButton::clicked, this, &OptionsDialog::WriteAndClose);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);

    // From the store itself, so the dialog shows what is stored now.
    const SettingsStore& store = *services_.Settings;
    // Each conversion here has its counterpart in WriteAndClose: names go through the display text
    // pair, folders through the folder pair. Change both sides together, or opening the dialog and
    // pressing OK could alter a value nobody edited.
    nameBox_->setText(ToDisplayText(Setting(store, "Name")));
    clantagBox_->setText(ToDisplayText(Setting(store, "Clantag")));
    openDirBox_->setText(FolderText(Setting(store, "OpenDir")));
    saveDirBox_->setText(FolderText(Setting(store, "SaveDir")));
    // Only the exact text "1" ticks a box; an empty value or any other text leaves it clear.
    reverseBox_->setChecked(Setting(store, "Reverse") == "1");
    editItemBox_->setChecked(Setting(store, "EditItem") == "1");
}

// The picker starts from what the field holds now, including text typed but not yet saved.
void OptionsDialog::Browse(QLineEdit* field, const QString& title) {
    // A cancelled picker empties the field.
    field->setText(BrowseForFolder(*services_.Folders, title, this, field->text()));
}

void OptionsDialog::WriteAndClose() {
    // Starts from a fresh value, not from the store, so a field not set below would be saved with
    // its default. A new option needs a line here as well as a control and a read in the
    // constructor.
    AppSettings settings;
    settings.EditItem = editItemBox_->isChecked();
    settings.Name = FromDisplayText(nameBox_->text());
    settings.Clantag = FromDisplayText(clantagBox_->text());
    settings.Reverse = reverseBox_->isChecked();
    settings.OpenDir = FolderSetting(openDirBox_->text());
    settings.SaveDir = FolderSetting(saveDirBox_->text());
    // The status is not judged here: the dialog closes whether or not the save succeeded, and the
    // callback is the only way a failure gets out.
    const Status saved = SaveSettings(*services_.Settings, settings);
    if (written_) {
        // Runs before accept, so the dialog is still open while the callback works. It gets the
        // settings as entered even when saving them failed.
        written_(settings, saved);
    }
    accept();
}

// Blocks until the dialog closes and drops its result. A caller learns of new settings only
// through the callback, which is not called on Cancel.
void OpenOptionsDialog(QWidget* parent, Services& services, const OptionsDialog::Written& written) {
    OptionsDialog dialog(services, written, parent);
    dialog.exec();
}

} // namespace cmq
