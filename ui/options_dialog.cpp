/*
 * Builds the modal dialog that edits the stored settings and writes them back. The constructor
 * lays out the controls from fixed twips rectangles and then fills them from the settings store.
 * Edits stay in the controls until OK, when WriteAndClose gathers them into one AppSettings, saves
 * it, runs the caller's reload callback and closes; Cancel closes without touching the store. The
 * browse buttons change just the text of their field, so a picked folder too is stored by OK
 * alone.
 */
#include "options_dialog.h"

#include "app_settings.h"
#include "button_keys.h"
#include "file_dialog_state.h"
#include "game_text.h"
#include "twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace cmq {
namespace {

// Returns the control it was given, so creating, naming and placing fit in one expression that
// keeps the concrete type. The rectangle is relative to the control's parent: a field placed at
// 120, 960 in fraMain lies that far inside the frame, not the dialog.
template <class Control> Control* Place(Control* control, const char* name, QRect twipsRect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(twipsRect);
    return control;
}

QLineEdit* AddField(QWidget* frame, const char* name, QRect twipsRect) {
    return Place(new QLineEdit(frame), name, twipsRect);
}

QLabel* AddLabel(QWidget* frame, const char* name, const char* caption, QRect twipsRect) {
    return Place(new QLabel(QString::fromLatin1(caption), frame), name, twipsRect);
}

QPushButton* AddBrowseButton(QWidget* frame, const char* name, QRect twipsRect) {
    auto* button = Place(new QPushButton(frame), name, twipsRect);
    button->setIcon(frame->style()->standardIcon(QStyle::SP_DirIcon));
    button->setToolTip(QStringLiteral("Browse"));
    // A QDialog makes its push buttons auto-default, and one with the focus would then take the
    // default role from OK.
    button->setAutoDefault(false);
    PressOnEnter(button);
    return button;
}

std::string Setting(const SettingsStore& store, const char* valueName) {
    return ReadSetting(store, SettingsKey, valueName, "");
}

} // namespace

QString BrowseForFolder(FolderPickerService& folders, const QString& title, QWidget* owner,
                        const QString& startFolder) {
    const std::optional<QString> folder = folders.PickFolder(owner, title, startFolder);
    if (!folder) {
        return QString();
    }
    // Cuts the path at the first NUL. Without one, indexOf gives -1 and left() returns the whole
    // string for a negative length, so an ordinary path comes back unchanged.
    return folder->left(folder->indexOf(QChar(u'\0')));
}

// The controls belong to their frame or to the dialog through Qt's parent links, so the member
// pointers own nothing. The rectangles keep small fixed gaps: a folder field starts at 120 and is
// 4215 wide, so it ends at 4335, 105 before its browse button at 4440. No layout moves anything,
// so a control that grows needs its neighbours, and perhaps the dialog size, adjusted by hand.
OptionsDialog::OptionsDialog(Services& services, std::function<void()> reloadSettings,
                             QWidget* parent)
    : QDialog(parent), services_(services), reloadSettings_(std::move(reloadSettings)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(TwipsSize(this, 6855, 4095));

    auto* fraMain = Place(new QGroupBox(QStringLiteral("Editor"), this), "fraMain",
                          TwipsRect(this, 120, 120, 4935, 2055));
    chkEditItem_ = Place(new QCheckBox(QStringLiteral("Selected item edit"), fraMain),
                         "chkEditItem", TwipsRect(this, 120, 360, 3855, 255));
    chkEditItem_->setToolTip(QStringLiteral("Edit item by clicking on the selected item"));
    QLabel* lblOpenDir = AddLabel(fraMain, "lblOpenDir", "Default Open directory",
                                  TwipsRect(this, 120, 720, 2055, 255));
    txtOpen_ = AddField(fraMain, "txtOpen", TwipsRect(this, 120, 960, 4215, 350));
    lblOpenDir->setBuddy(txtOpen_);
    QPushButton* cmdBrowse1 =
        AddBrowseButton(fraMain, "cmdBrowse1", TwipsRect(this, 4440, 960, 375, 350));
    cmdBrowse1->setAccessibleName(QStringLiteral("Browse for the default Open directory"));
    QLabel* lblSave = AddLabel(fraMain, "lblSave", "Default Save directory",
                               TwipsRect(this, 120, 1320, 2055, 255));
    txtSave_ = AddField(fraMain, "txtSave", TwipsRect(this, 120, 1560, 4215, 350));
    lblSave->setBuddy(txtSave_);
    QPushButton* cmdBrowse2 =
        AddBrowseButton(fraMain, "cmdBrowse2", TwipsRect(this, 4440, 1560, 375, 350));
    cmdBrowse2->setAccessibleName(QStringLiteral("Browse for the default Save directory"));

    auto* fraWizardDefaults = Place(new QGroupBox(QStringLiteral("Wizard Defaults"), this),
                                    "fraWizardDefaults", TwipsRect(this, 120, 2280, 4935, 1695));
    QLabel* lblClanTag =
        AddLabel(fraWizardDefaults, "lblClanTag", "Clantag", TwipsRect(this, 120, 360, 1335, 255));
    txtClan_ = AddField(fraWizardDefaults, "txtClan", TwipsRect(this, 120, 600, 1335, 350));
    lblClanTag->setBuddy(txtClan_);
    QLabel* lblName =
        AddLabel(fraWizardDefaults, "lblName", "Name", TwipsRect(this, 1680, 360, 975, 255));
    txtName_ = AddField(fraWizardDefaults, "txtName", TwipsRect(this, 1680, 600, 3015, 350));
    lblName->setBuddy(txtName_);
    chkReverse_ = Place(new QCheckBox(QStringLiteral("Reverse clantag"), fraWizardDefaults),
                        "chkReverse", TwipsRect(this, 120, 1080, 4575, 255));

    auto* cmdOK = Place(new QPushButton(QStringLiteral("OK"), this), "cmdOK",
                        TwipsRect(this, 5280, 120, 1455, 350));
    auto* command2 = Place(new QPushButton(QStringLiteral("Cancel"), this), "Command2",
                           TwipsRect(this, 5280, 600, 1455, 350));
    // Enter in a text field presses the default button, so it saves and closes.
    cmdOK->setDefault(true);
    command2->setAutoDefault(false);

    connect(cmdBrowse1, &QPushButton::clicked, this,
            [this] { Browse(txtOpen_, QStringLiteral("Select default 'Open script' directory")); });
    connect(cmdBrowse2, &QPushButton::clicked, this,
            [this] { Browse(txtSave_, QStringLiteral("Select default 'Save script' directory")); });
    connect(cmdOK, &QPushButton::clicked, this, &OptionsDialog::WriteAndClose);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);

    // From the store itself, so the dialog shows what is stored now.
    const SettingsStore& store = *services_.Settings;
    // Stored text passes through ToDisplayText here and back through FromDisplayText in
    // WriteAndClose; the folders use FolderText and FolderSetting in the same way. A change to one
    // direction needs its counterpart.
    txtName_->setText(ToDisplayText(Setting(store, "Name")));
    txtClan_->setText(ToDisplayText(Setting(store, "Clantag")));
    txtOpen_->setText(FolderText(Setting(store, "OpenDir")));
    txtSave_->setText(FolderText(Setting(store, "SaveDir")));
    // Exactly "1" counts as checked; other stored text, such as "0" or "true", shows as unchecked.
    chkReverse_->setChecked(Setting(store, "Reverse") == "1");
    chkEditItem_->setChecked(Setting(store, "EditItem") == "1");
}

void OptionsDialog::Browse(QLineEdit* field, const QString& title) {
    // A cancelled picker empties the field.
    field->setText(BrowseForFolder(*services_.Folders, title, this, field->text()));
}

// Saves before the callback runs, so a callback that reads the store finds the new values. A
// control added to the dialog must be copied into settings here as well as filled in the
// constructor.
void OptionsDialog::WriteAndClose() {
    AppSettings settings;
    settings.EditItem = chkEditItem_->isChecked();
    settings.Name = FromDisplayText(txtName_->text());
    settings.Clantag = FromDisplayText(txtClan_->text());
    settings.Reverse = chkReverse_->isChecked();
    settings.OpenDir = FolderSetting(txtOpen_->text());
    settings.SaveDir = FolderSetting(txtSave_->text());
    SaveSettings(*services_.Settings, settings);
    // Calling an empty std::function would throw, so a dialog opened without a callback skips this
    // step.
    if (reloadSettings_) {
        reloadSettings_();
    }
    accept();
}

// Blocks until the dialog closes. The result of exec() is not needed, as WriteAndClose has already
// saved by the time it accepts.
void OpenOptionsDialog(QWidget* parent, Services& services,
                       const std::function<void()>& reloadSettings) {
    OptionsDialog dialog(services, reloadSettings, parent);
    dialog.exec();
}

} // namespace cmq
