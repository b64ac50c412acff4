/*
 * Carries a name, an optional clan tag and a list of effects through a modeless dialog of four
 * pages and hands the resulting script to a callback. The rows of the effect list hold the chosen
 * effects and their parameters: adding, editing or removing one changes the rows, then
 * RefreshPreview makes the script again from them. The preview and Finish both go through
 * BuildScript and differ in the hooks they pass. The constructor calls BuildControls before it
 * touches a widget, as the widget pointers are null until then.
 */
#include "wizard.h"

#include "color_editor.h"
#include "effect_preview.h"
#include "effect_table.h"
#include "game_text.h"
#include "twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>

namespace cmq {
namespace {

constexpr const char* WelcomeText =
    "With this wizard, you can create cool animation effects in just "
    "a few minutes.\n\nClick Next to continue or Cancel to exit.";

// An effect the drop-down list offers; any other name keeps the general labels.
const EffectInfo* OfferedEffect(const QString& name) {
    const EffectInfo* effect = FindEffect(FromDisplayText(name));
    return effect && effect->InWizard ? effect : nullptr;
}

// The screen line below a main window's menus and toolbar.
int MenusBottom(const QWidget* window) {
    // A plain widget and a main window without a central widget both fall back to the top of the
    // frame, so window itself must not be null.
    const auto* main = qobject_cast<const QMainWindow*>(window);
    const QWidget* client = main != nullptr ? main->centralWidget() : nullptr;
    return client != nullptr ? client->mapToGlobal(QPoint(0, 0)).y()
                             : window->frameGeometry().top();
}

} // namespace

QPoint BesideWindow(const QRect& mainFrame, int menusBottom, QSize size, const QRect& screen) {
    const int top = std::clamp(mainFrame.top(), screen.top(), screen.bottom() + 1 - size.height());
    // QRect::right() is the last column inside, hence the + 1. A frame at x 100, 800 wide, has
    // right() 899, so a wizard 500 wide goes to x 900 and ends at 1400: that fits a screen 1920
    // wide, but not one 1366 wide.
    if (mainFrame.right() + 1 + size.width() <= screen.right() + 1) {
        return {mainFrame.right() + 1, top};
    }
    // On the 1366 screen the same frame would put the wizard at 100 - 500 = -400, left of the
    // screen, so this side is refused too.
    if (mainFrame.left() - size.width() >= screen.left()) {
        return {mainFrame.left() - size.width(), top};
    }
    // No room at either side: at the screen's right edge, below the menus and the toolbar.
    const int below =
        std::min(menusBottom, std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {std::max(screen.left(), screen.right() + 1 - size.width()), below};
}

Wizard::Wizard(const AppSettings& settings, Services& services,
               std::function<void(AnimationScript)> replaceScript, QWidget* parent,
               Engine nameEngine)
    : QDialog(parent), services_(services), replaceScript_(std::move(replaceScript)),
      nameEngine_(nameEngine) {
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Animation Script Wizard"));
    setModal(false);

    BuildControls();
    // The design's size, or larger where a page or the font needs more; the pages are
    // hidden, so the layout alone would leave them out.
    QSize pages;
    for (const QWidget* page : pages_) {
        pages = pages.expandedTo(page->sizeHint());
    }
    const QSize rest = layout()->totalSizeHint();
    // The pages share one place, so the height needed is the tallest page plus the separator and
    // the buttons. With pages of at most 480 by 300 and a rest of 260 by 45, the dialog gets no
    // less than 480 by 345.
    setFixedSize(
        TwipsSize(this, 7530, 5790)
            .expandedTo({std::max(pages.width(), rest.width()), pages.height() + rest.height()}));

    // Defaults: a stored clan tag means the clan tag row is the one in use.
    clanTagBox_->setText(ToDisplayText(settings.Clantag));
    const int nameRow = clanTagBox_->text().isEmpty() ? 0 : 1;
    nameBoxes_[static_cast<size_t>(nameRow)]->setText(ToDisplayText(settings.Name));
    nameChoices_[static_cast<size_t>(nameRow)]->setChecked(true);
    reverseClanTagBox_->setChecked(settings.Reverse);

    currentPage_ = 1;
    pageText_->setText(QString::fromLatin1(WelcomeText));
    ShowPage();
}

// Each case hides just the pages one step away, which is enough because Next and Back move by one.
// A jump from page 1 to page 4 would leave page 1 showing in the same place.
void Wizard::ShowPage() {
    QWidget* page1 = pages_[0];
    QWidget* page2 = pages_[1];
    QWidget* page3 = pages_[2];
    QWidget* page4 = pages_[3];
    switch (currentPage_) {
    case 1:
        backButton_->setEnabled(false);
        welcomePicture_->show();
        page1->show();
        page2->hide();
        break;
    case 2:
        backButton_->setEnabled(true);
        welcomePicture_->hide();
        page1->hide();
        page2->show();
        page3->hide();
        break;
    case 3:
        page2->hide();
        page3->show();
        page4->hide();
        break;
    case 4:
        page3->hide();
        page4->show();
        // Edits on page 3 do not refresh the preview, so a changed name or clan tag reaches it
        // here.
        RefreshPreview();
        break;
    default:
        backButton_->setEnabled(true);
        break;
    }
    nextButton_->setText(currentPage_ == LastPage ? QStringLiteral("Finish")
                                                  : QStringLiteral("Next >"));
}

void Wizard::Next() {
    if (currentPage_ == LastPage) {
        Finish();
        return;
    }
    ++currentPage_;
    ShowPage();
}

void Wizard::Back() {
    if (currentPage_ > 1) {
        --currentPage_;
        ShowPage();
    }
}

// The question is asked here and not on closing, so Finish and WizardHost::Close end the wizard
// without it.
void Wizard::Cancel() {
    const MessageAnswer answer = services_.Messages->Show(
        this, {QStringLiteral("Are you sure you want to exit the wizard?"),
               QStringLiteral("Exit wizard?"), MessageIcon::Question, MessageButtons::YesNo});
    if (answer == MessageAnswer::Yes) {
        close();
    }
}

std::vector<EffectSpec> Wizard::EffectList() const {
    std::vector<EffectSpec> effects;
    const int rows = effectList_->topLevelItemCount();
    for (int row = 0; row < rows; ++row) {
        const QTreeWidgetItem* item = effectList_->topLevelItem(row);
        effects.push_back({FromDisplayText(item->text(NameColumn)),
                           FromDisplayText(item->text(Parameter1Column)),
                           FromDisplayText(item->text(Parameter2Column))});
    }
    return effects;
}

AnimationScript Wizard::BuildScript(EffectHooks hooks) const {
    const bool nameOnly = nameChoices_[0]->isChecked();
    const std::string name = FromDisplayText(nameBoxes_[nameOnly ? 0 : 1]->text());
    // Text left in the clan tag box does not count while "Name Only" is chosen: the effects then
    // get box 0 as the name and an empty tag.
    const std::string clanTag = nameOnly ? std::string() : FromDisplayText(clanTagBox_->text());
    const bool reverse = reverseClanTagBox_->isChecked();
    hooks.NameEngine = nameEngine_;
    AnimationScript script;
    RunEffectList(name, clanTag, reverse, EffectList(), script, hooks);
    return script;
}

void Wizard::Finish() {
    EffectHooks hooks;
    hooks.ConfirmRepeat = [this](const std::string& text, const std::string& title) {
        return services_.Messages->Show(this, {ToDisplayText(text), ToDisplayText(title),
                                               MessageIcon::Question, MessageButtons::YesNo}) ==
               MessageAnswer::Yes;
    };
    bool refused = false;
    // BuildScript takes a copy of the hooks, but the copied lambda still sets this local through
    // its reference, so the flag can be read once the script is built.
    hooks.Notify = [this, &refused](const std::string& text) {
        refused = true;
        services_.Messages->Show(this, {ToDisplayText(text), QStringLiteral("Chromamarquee"),
                                        MessageIcon::Warning, MessageButtons::Ok});
    };
    AnimationScript script = BuildScript(hooks);
    // A refused effect leaves the script and the wizard's entries for the user to change.
    if (refused) {
        return;
    }
    // Nothing made would replace the user's script with nothing.
    if (script.LineCount() == 0) {
        services_.Messages->Show(this, {QString::fromLatin1(WizardNoLineText), windowTitle(),
                                        MessageIcon::Warning, MessageButtons::Ok});
        return;
    }
    replaceScript_(std::move(script));
    close();
}

void Wizard::TogglePreview() {
    preview_->Toggle();
}

// The preview answers yes to a Bounce's question: it shows what Finish makes on yes.
void Wizard::RefreshPreview() {
    QStringList said;
    EffectHooks hooks;
    hooks.ConfirmRepeat = [](const std::string&, const std::string&) { return true; };
    hooks.Notify = [&said](const std::string& text) { said.append(ToDisplayText(text)); };
    // Refusals and notes both become lines under the preview, so refreshing while the user types
    // opens no message box.
    hooks.Note = hooks.Notify;
    const AnimationScript script = BuildScript(hooks);
    std::vector<std::string> frames;
    frames.reserve(static_cast<size_t>(script.LineCount()));
    for (const ScriptLine& line : script.Lines()) {
        frames.push_back(line.Text);
    }
    if (frames.empty() && said.isEmpty()) {
        said.append(QString::fromLatin1(WizardNoLineText));
    }
    preview_->SetFrames(std::move(frames), nameEngine_);
    previewNote_->setText(said.join(QLatin1Char('\n')));
}

void Wizard::ShowColorEditor() {
    cmq::OpenColorEditor(this, services_);
}

void Wizard::AddEffect() {
    if (effectChoice_->currentIndex() < 0) {
        return;
    }
    // "0" for the first effects; the coloring effects start from a value they take.
    const EffectInfo* effect = OfferedEffect(effectChoice_->currentText());
    const QString parameter1 =
        effect ? ToDisplayText(effect->Parameter1.Initial) : QStringLiteral("0");
    auto* item =
        new QTreeWidgetItem({effectChoice_->currentText(), parameter1, QStringLiteral("0")});
    effectList_->addTopLevelItem(item);
    RefreshPreview();
}

QTreeWidgetItem* Wizard::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = effectList_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

// Filling a box with new text fires textChanged, so StoreParameter writes that text back to the
// row it came from and refreshes the preview. The selection has already moved by then, so the row
// selected before keeps its values. With no selection the boxes keep their text.
void Wizard::ShowSelectedEffect() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        return;
    }
    parameter1Box_->setText(row->text(Parameter1Column));
    parameter2Box_->setText(row->text(Parameter2Column));
    const EffectInfo* effect = OfferedEffect(row->text(NameColumn));
    parameter1Label_->setText(effect ? ToDisplayText(effect->Parameter1Label)
                                     : QStringLiteral("Parameter 1"));
    parameter2Label_->setText(effect ? ToDisplayText(effect->Parameter2Label)
                                     : QStringLiteral("Parameter 2"));
}

void Wizard::StoreParameter(int column, const QString& text) {
    if (QTreeWidgetItem* row = SelectedRow()) {
        row->setText(column, text);
        RefreshPreview();
    }
}

void Wizard::keyPressEvent(QKeyEvent* event) {
    // Escape asks, as Cancel does, instead of dropping the user's input.
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Wizard::RemoveSelectedEffect() {
    // Deleting an item also takes it out of its tree, and deleting null does nothing, so no
    // selection needs no test.
    delete SelectedRow();
    RefreshPreview();
}

void Wizard::hideEvent(QHideEvent* event) {
    // Runs when the whole dialog hides, as on closing; turning back to page 3 does not come here.
    preview_->Stop();
    QDialog::hideEvent(event);
}

bool Wizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == effectList_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveSelectedEffect();
        return true;
    }
    // Entering a box by click, Tab or its label's shortcut chooses its row, so BuildScript reads
    // the box the user typed in. The event still goes on to the box.
    if (event->type() == QEvent::FocusIn) {
        if (watched == nameBoxes_[0]) {
            nameChoices_[0]->setChecked(true);
        } else if (watched == nameBoxes_[1] || watched == clanTagBox_) {
            nameChoices_[1]->setChecked(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

Wizard* WizardHost::Show(QWidget* parent, const AppSettings& settings, Services& services,
                         std::function<void(AnimationScript)> replaceScript, Engine nameEngine) {
    if (!wizard_) {
        // Settings, callback and engine count only here: while a wizard is open, a further call
        // ignores its arguments and raises the open one. The QPointer turns null when the closed
        // wizard is deleted, so a later call makes a new one.
        wizard_ = new Wizard(settings, services, std::move(replaceScript), parent, nameEngine);
        wizard_->setAttribute(Qt::WA_DeleteOnClose);
        if (parent != nullptr && parent->screen() != nullptr) {
            // The wizard has no frame before it shows; it gets one as wide as the main window's.
            const QSize frame = wizard_->size() + parent->frameSize() - parent->size();
            // move() places the corner of the frame, so the size given includes it. A main window
            // of 800 by 600 in a frame of 816 by 639 adds 16 by 39, and a wizard of 502 by 386
            // counts as 518 by 425.
            wizard_->move(BesideWindow(parent->frameGeometry(), MenusBottom(parent), frame,
                                       parent->screen()->availableGeometry()));
        }
    }
    wizard_->show();
    wizard_->raise();
    wizard_->activateWindow();
    return wizard_;
}

void WizardHost::Close() {
    if (wizard_) {
        wizard_->close();
    }
}

} // namespace cmq
