/*
 * Builds a four-page dialog that collects a name, an optional clan tag and a list of effects, then
 * turns them into a new animation script. The constructor makes every page up front, fills in the
 * stored defaults and leaves page 1 showing; Next and Back change currentPage_ by one and ShowPage
 * brings the widgets in line with it. The widgets themselves hold the user's input until Finish
 * reads them, runs the effects and hands the script to the replaceScript_ callback. WizardHost
 * keeps at most one such window open and brings it forward when asked again.
 */
#include "wizard.h"

#include "coded_text_view.h"
#include "color_editor.h"
#include "game_text.h"
#include "palette.h"
#include "twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace cmq {
namespace {

// A pasted line break would end the name early in the animation file: it becomes a blank.
class LineBreaksAsBlanks : public QValidator {
  public:
    using QValidator::QValidator;
    // Edits the input in place, and the line edit takes over the changed text. Each break becomes
    // exactly one blank, so "A\r\nB" turns into A, two blanks and B; the length stays the same and
    // the cursor position needs no correction. The answer is Acceptable in every case, so no
    // typing is refused.
    State validate(QString& input, int&) const override {
        input.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        return Acceptable;
    }
};

constexpr const char* WelcomeText =
    "With this wizard, you can create cool animation effects in just "
    "a few minutes.\n\nClick Next to continue or Cancel to exit.";

// The values are the column numbers of lvwEffects_. They must agree with the order of its header
// labels and of the three texts AddEffect gives a new row.
enum EffectColumn { NameColumn = 0, Parameter1Column = 1, Parameter2Column = 2 };

struct ParameterLabels {
    const char* EffectName;
    const char* Parameter1;
    const char* Parameter2;
};

// EffectName is compared with the text in a row's name column, which comes from the combo box of
// page 4. An effect offered there without an entry here gets the general labels below.
constexpr ParameterLabels KnownParameterLabels[] = {
    {Wave2, "No options", "No options"},
    {Bounce, "Repeat", "No options"},
};
constexpr ParameterLabels OtherParameterLabels{"", "Parameter 1", "Parameter 2"};

// The match is exact, including case. The result refers to one of the constant tables, so it stays
// valid after the call.
const ParameterLabels& LabelsFor(const QString& effectName) {
    for (const ParameterLabels& labels : KnownParameterLabels) {
        if (effectName == QLatin1String(labels.EffectName)) {
            return labels;
        }
    }
    return OtherParameterLabels;
}

// A marquee of colored carets and letters, drawn rather than shipped as a file.
QPixmap MarqueePicture(QSize size, int letterSize) {
    // A new pixmap has undefined content; the gradient fill below covers the whole of it before
    // any letter is drawn.
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(20, 30, 70));
    gradient.setColorAt(1, QColor(0, 0, 0));
    painter.fillRect(picture.rect(), gradient);
    QFont font(QStringLiteral("Courier New"), 1, QFont::Bold);
    // The pixel size replaces the point size of 1 given above, so the letters keep their height
    // relative to the picture at any screen resolution.
    font.setPixelSize(letterSize);
    painter.setFont(font);
    const QString letters = QStringLiteral("^CMQ");
    // Each row takes the letter height plus 4 pixels. A picture 40 high with letters of 9 gets 40
    // / 13 = 3 rows, starting at 2, 15 and 28. At least one row is drawn even when the height is
    // too small for it.
    const int rows = std::max(1, size.height() / (letterSize + 4));
    // Black would vanish on the dark ground, so the rows take the first seven colors.
    for (int row = 0; row < rows; ++row) {
        const PaletteButton& entry = PaletteButtons[static_cast<size_t>(row % 7)];
        painter.setPen(ToQColor(entry.Fill));
        const QRect band(0, row * (letterSize + 4) + 2, size.width(), letterSize + 2);
        // Each row starts one letter later than the row above and wraps around: row 0 reads ^CMQ,
        // row 1 CMQ^, row 2 MQ^C, and row 4 is ^CMQ again.
        painter.drawText(band, Qt::AlignCenter,
                         letters.mid(row % letters.size()) + letters.left(row % letters.size()));
    }
    return picture;
}

// The parent owns the label, so callers may drop the returned pointer.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The white band at the top of pages 2 to 4, with a bold title, a line and a picture.
QWidget* MakeHeader(QWidget* page, int number, const char* titleName, const char* title,
                    const char* line) {
    auto* band = new QWidget(page);
    band->setObjectName(QStringLiteral("picHeader%1").arg(number));
    // Without this the band would not paint its own background and the white set in the palette
    // would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
    QLabel* titleLabel = AddLabel(band, titleName, QString::fromLatin1(title));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    // The byte array made by toLatin1() lives until the end of this statement, which is long
    // enough because AddLabel copies the name into a QString. Keeping the constData() pointer for
    // later would leave it dangling.
    QLabel* lineLabel =
        AddLabel(band, QStringLiteral("lblPage%1Text").arg(number).toLatin1().constData(),
                 QString::fromLatin1(line));
    QLabel* picture =
        AddLabel(band, QStringLiteral("imgPage%1").arg(number).toLatin1().constData(), QString());
    picture->setPixmap(MarqueePicture({40, 40}, 9));

    auto* texts = new QVBoxLayout;
    texts->addWidget(titleLabel);
    texts->addWidget(lineLabel);
    texts->setContentsMargins(16, 0, 0, 0);
    // Comes on top of the layout's left margin of 16, so the line is set in further than the title
    // above it.
    lineLabel->setIndent(16);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(8, 6, 8, 6);
    // The stretch gives the texts all the spare width and so pushes the picture to the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(picture);
    return band;
}

// A page of the wizard: header band, separator, then its frame.
QVBoxLayout* MakeHeaderPage(QWidget* page, QWidget* header) {
    auto* separator = new QFrame(page);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(separator);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 8);
    layout->addLayout(body, 1);
    return body;
}

} // namespace

// The order of the steps matters: the pages create the text boxes and radio buttons that the
// defaults are written to, and ShowPage needs the pages as well as both navigation buttons.
Wizard::Wizard(const AppSettings& settings, Services& services,
               std::function<void(AnimationScript)> replaceScript, QWidget* parent)
    : QDialog(parent), services_(services), replaceScript_(std::move(replaceScript)) {
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Animation Script Wizard"));
    // The main window stays usable while the wizard is open.
    setModal(false);
    // At 96 dots per inch this is 502 by 386 pixels.
    setFixedSize(TwipsSize(this, 7530, 5790));

    pages_ = {MakePage1(), MakePage2(), MakePage3(), MakePage4()};
    // All pages share one grid cell and lie on top of each other, so only one of them may be
    // visible at a time.
    auto* pageArea = new QGridLayout;
    for (QWidget* page : pages_) {
        pageArea->addWidget(page, 0, 0);
        // As designed: ShowPage then uncovers one page at a time.
        page->hide();
    }

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    cmdBack_ = MakeButton(this, "cmdBack", "< Back");
    cmdNext_ = MakeButton(this, "cmdNext", "Next >");
    QPushButton* cmdCancel = MakeButton(this, "cmdCancel", "Cancel");
    // No default button: Enter in a parameter box must not run Finish and replace the script.
    cmdNext_->setAutoDefault(false);
    cmdBack_->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdBack_, &QPushButton::clicked, this, &Wizard::Back);
    connect(cmdNext_, &QPushButton::clicked, this, &Wizard::Next);
    connect(cmdCancel, &QPushButton::clicked, this, &Wizard::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(cmdBack_);
    buttons->addWidget(cmdNext_);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(pageArea, 1);
    layout->addWidget(separator);
    layout->addLayout(buttons);

    // Defaults: a stored clan tag means the clan tag row is the one in use.
    txtClanTag_->setText(ToDisplayText(settings.Clantag));
    // Row 0 is the name alone, row 1 the clan tag with a name. The stored name goes only into the
    // box of the chosen row: with a stored tag it lands in txtNameOnly_[1] and txtNameOnly_[0]
    // stays empty.
    const int nameRow = txtClanTag_->text().isEmpty() ? 0 : 1;
    txtNameOnly_[static_cast<size_t>(nameRow)]->setText(ToDisplayText(settings.Name));
    optNameOnly_[static_cast<size_t>(nameRow)]->setChecked(true);
    chkClanTag_->setChecked(settings.Reverse);

    // Every page is still hidden here, so the case for page 1 in ShowPage only has to uncover its
    // own.
    currentPage_ = 1;
    lblText_->setText(QString::fromLatin1(WelcomeText));
    ShowPage();
}

// Sets imgPage1_, which ShowPage shows and hides, and lblText_, which stays empty until the
// constructor gives it the welcome text.
QWidget* Wizard::MakePage1() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("picPage1"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(palette);

    imgPage1_ = AddLabel(page, "imgPage1", QString());
    // At 96 dots per inch the picture is 165 by 324 pixels, which holds 324 / 26 = 12 rows of
    // letters.
    imgPage1_->setPixmap(MarqueePicture(TwipsSize(page, 2475, 4860), 22));
    QLabel* lblWelcome =
        AddLabel(page, "lblWelcome", QStringLiteral("Welcome to the Animation Script Wizard"));
    QFont large = lblWelcome->font();
    // The floating-point setter is needed to keep the half point.
    large.setPointSizeF(13.5);
    large.setBold(true);
    lblWelcome->setFont(large);
    lblWelcome->setWordWrap(true);
    lblText_ = AddLabel(page, "lblText", QString());
    lblText_->setWordWrap(true);
    lblText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 16, 16, 16);
    texts->setSpacing(16);
    texts->addWidget(lblWelcome);
    texts->addWidget(lblText_, 1);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imgPage1_);
    layout->addLayout(texts, 1);
    return page;
}

// The title label is named lblPage1 although this is page 2; the band, text and picture names take
// the number 2.
QWidget* Wizard::MakePage2() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("picPage2"));
    QVBoxLayout* body =
        MakeHeaderPage(page, MakeHeader(page, 2, "lblPage1", "Select wizard type",
                                        "Select the wizard style (simple/advanced)"));
    auto* frame = new QGroupBox(QStringLiteral("Animation wizard style"), page);
    frame->setObjectName(QStringLiteral("fraWizStyle"));
    auto* simple = new QRadioButton(QStringLiteral("Simple"), frame);
    simple->setObjectName(QStringLiteral("optWizStyle0"));
    simple->setChecked(true);
    auto* advanced = new QRadioButton(QStringLiteral("Advanced"), frame);
    advanced->setObjectName(QStringLiteral("optWizStyle1"));
    // Nothing reads the style, so only the one that works can be chosen.
    advanced->setEnabled(false);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(simple);
    frameLayout->addWidget(advanced);
    body->addWidget(frame);
    body->addStretch(1);
    return page;
}

// Index 0 of optNameOnly_ and txtNameOnly_ is the row for the name alone, index 1 the row with the
// clan tag. The constructor, Finish and eventFilter all rely on this.
QWidget* Wizard::MakePage3() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("picPage3"));
    QVBoxLayout* body =
        MakeHeaderPage(page, MakeHeader(page, 3, "lblPage3", "Type: Simple - Set name",
                                        "Fill in your Clantag and name"));
    auto* frame = new QGroupBox(QStringLiteral("Your name"), page);
    frame->setObjectName(QStringLiteral("fraName"));

    optNameOnly_[0] = new QRadioButton(QStringLiteral("Name Only"), frame);
    optNameOnly_[1] = new QRadioButton(QStringLiteral("Clantag and Name"), frame);
    for (int i = 0; i < 2; ++i) {
        optNameOnly_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optNameOnly%1").arg(i));
        txtNameOnly_[static_cast<size_t>(i)] = new QLineEdit(frame);
        txtNameOnly_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("txtNameOnly%1").arg(i));
        // Lets eventFilter select a box's row as soon as the box gets the focus.
        txtNameOnly_[static_cast<size_t>(i)]->installEventFilter(this);
        // A line edit does not own its validator, so the frame is made its parent and deletes it.
        txtNameOnly_[static_cast<size_t>(i)]->setValidator(new LineBreaksAsBlanks(frame));
    }
    txtClanTag_ = new QLineEdit(frame);
    txtClanTag_->setObjectName(QStringLiteral("txtClanTag"));
    txtClanTag_->installEventFilter(this);
    txtClanTag_->setValidator(new LineBreaksAsBlanks(frame));
    chkClanTag_ = new QCheckBox(
        QStringLiteral("Reverse clantag-name (e.g. [QRX]Quillon -> Quillon[QRX]   )"), frame);
    chkClanTag_->setObjectName(QStringLiteral("chkClanTag"));
    QPushButton* cmdColor = MakeButton(frame, "cmdColor", "Color editor");
    // As with the buttons at the bottom: Enter in a name box must not open the color editor.
    cmdColor->setAutoDefault(false);
    connect(cmdColor, &QPushButton::clicked, this, [this] { OpenColorEditor(this, services_); });

    auto* grid = new QGridLayout(frame);
    grid->addWidget(optNameOnly_[0], 0, 0, 1, 2);
    grid->addWidget(txtNameOnly_[0], 1, 0, 1, 2);
    grid->addWidget(optNameOnly_[1], 2, 0, 1, 2);
    grid->addWidget(txtClanTag_, 3, 0);
    grid->addWidget(txtNameOnly_[1], 3, 1);
    grid->addWidget(chkClanTag_, 4, 0, 1, 2);
    grid->addWidget(cmdColor, 5, 0, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    // Tab would otherwise follow the order of creation, in which both radio buttons come first and
    // the second name box comes before the clan tag. This puts the widgets in the order they are
    // read on the page.
    const std::array<QWidget*, 7> tabOrder{optNameOnly_[0], txtNameOnly_[0], optNameOnly_[1],
                                           txtClanTag_,     txtNameOnly_[1], chkClanTag_,
                                           cmdColor};
    // Each call places one widget directly after the previous one, so the pairs must be linked
    // from front to back.
    for (size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    body->addWidget(frame);
    body->addStretch(1);
    return page;
}

// The rows of lvwEffects_ are the only store of the chosen effects and their parameters. The two
// text boxes just edit the selected row, and EffectList reads the rows when the wizard finishes.
QWidget* Wizard::MakePage4() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("picPage4"));
    QVBoxLayout* body =
        MakeHeaderPage(page, MakeHeader(page, 4, "lblPage4", "Type: Simple - Select effects",
                                        "Select the animation effects"));
    auto* frame = new QGroupBox(QStringLiteral("Effects"), page);
    frame->setObjectName(QStringLiteral("fraEffects"));

    cmbEffects_ = new QComboBox(frame);
    cmbEffects_->setObjectName(QStringLiteral("cmbEffects"));
    cmbEffects_->addItems({QString::fromLatin1(Wave2), QString::fromLatin1(Bounce)});
    // Adding items to an empty combo box selects the first one; this clears that choice, so the
    // user has to pick an effect before Add does anything.
    cmbEffects_->setCurrentIndex(-1);
    QPushButton* cmdAddEffect = MakeButton(frame, "cmdAddEffect", "Add");
    QPushButton* cmdPreview = MakeButton(frame, "cmdPreview", "Preview");
    // Enter in a parameter box must not add another effect or open the preview message.
    cmdAddEffect->setAutoDefault(false);
    cmdPreview->setAutoDefault(false);
    connect(cmdAddEffect, &QPushButton::clicked, this, &Wizard::AddEffect);
    connect(cmdPreview, &QPushButton::clicked, this, [this] {
        services_.Messages->Show(this, {QStringLiteral("Preview not available yet!"),
                                        QStringLiteral("Effect - Preview"),
                                        MessageIcon::Information, MessageButtons::Ok});
    });

    QLabel* lblEffectList = AddLabel(frame, "lblEffectList", QStringLiteral("Effect list"));
    lvwEffects_ = new QTreeWidget(frame);
    lvwEffects_->setObjectName(QStringLiteral("lvwEffects"));
    lvwEffects_->setHeaderLabels({QStringLiteral("Effect name"), QStringLiteral("Parameter 1"),
                                  QStringLiteral("Parameter 2")});
    lvwEffects_->setRootIsDecorated(false);
    lvwEffects_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwEffects_->setAllColumnsShowFocus(true);
    lvwEffects_->header()->setStretchLastSection(false);
    lvwEffects_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(lvwEffects_, &QTreeWidget::itemSelectionChanged, this, &Wizard::ShowSelectedEffect);

    lblParam1_ = AddLabel(frame, "lblParam1", QStringLiteral("Parameter 1"));
    lblParam2_ = AddLabel(frame, "lblParam2", QStringLiteral("Parameter 2"));
    txtParam1_ = new QLineEdit(frame);
    txtParam1_->setObjectName(QStringLiteral("txtParam1"));
    txtParam2_ = new QLineEdit(frame);
    txtParam2_->setObjectName(QStringLiteral("txtParam2"));
    // textChanged also fires when ShowSelectedEffect fills the box. StoreParameter then writes to
    // the selected row the same value that was just read from it.
    connect(txtParam1_, &QLineEdit::textChanged, this,
            [this](const QString& text) { StoreParameter(Parameter1Column, text); });
    connect(txtParam2_, &QLineEdit::textChanged, this,
            [this](const QString& text) { StoreParameter(Parameter2Column, text); });

    auto* top = new QHBoxLayout;
    top->addWidget(cmbEffects_, 1);
    top->addWidget(cmdAddEffect);
    top->addWidget(cmdPreview);
    auto* parameters = new QVBoxLayout;
    parameters->addWidget(lblParam1_);
    parameters->addWidget(txtParam1_);
    parameters->addWidget(lblParam2_);
    parameters->addWidget(txtParam2_);
    parameters->addStretch(1);
    auto* grid = new QGridLayout(frame);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(lblEffectList, 1, 0);
    grid->addWidget(lvwEffects_, 2, 0);
    grid->addLayout(parameters, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    body->addWidget(frame, 1);
    return page;
}

// Each case hides only the neighboring pages, which is enough because currentPage_ moves by one
// step at a time. A direct jump from page 1 to page 3 would leave page 1 visible.
void Wizard::ShowPage() {
    QWidget* page1 = pages_[0];
    QWidget* page2 = pages_[1];
    QWidget* page3 = pages_[2];
    QWidget* page4 = pages_[3];
    switch (currentPage_) {
    case 1:
        cmdBack_->setEnabled(false);
        imgPage1_->show();
        page1->show();
        page2->hide();
        break;
    case 2:
        // Pages 3 and 4 do not set this again: they are reached through page 2, so the button is
        // already enabled there.
        cmdBack_->setEnabled(true);
        imgPage1_->hide();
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
        break;
    default:
        cmdBack_->setEnabled(true);
        break;
    }
    // Set on every call, so going back from the last page turns Finish into Next again.
    cmdNext_->setText(currentPage_ == LastPage ? QStringLiteral("Finish")
                                               : QStringLiteral("Next >"));
}

// On the last page the same button finishes the wizard, so currentPage_ never moves past LastPage.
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

// Serves both the Cancel button and the Escape key. Any answer but Yes leaves the wizard open with
// its input, and replaceScript_ is not called on this path.
void Wizard::Cancel() {
    const MessageAnswer answer = services_.Messages->Show(
        this, {QStringLiteral("Are you sure you want to exit the wizard?"),
               QStringLiteral("Exit wizard?"), MessageIcon::Question, MessageButtons::YesNo});
    if (answer == MessageAnswer::Yes) {
        close();
    }
}

// Keeps the rows in their order from top to bottom. The parameters are passed on as the text the
// user typed; nothing here checks that they are numbers.
std::vector<EffectSpec> Wizard::EffectList() const {
    std::vector<EffectSpec> effects;
    const int rows = lvwEffects_->topLevelItemCount();
    for (int row = 0; row < rows; ++row) {
        const QTreeWidgetItem* item = lvwEffects_->topLevelItem(row);
        effects.push_back({FromDisplayText(item->text(NameColumn)),
                           FromDisplayText(item->text(Parameter1Column)),
                           FromDisplayText(item->text(Parameter2Column))});
    }
    return effects;
}

// Only the selected row of page 3 counts: for the name alone the clan tag is passed as empty, even
// if its box still holds text. The reverse setting is passed on in both cases.
void Wizard::Finish() {
    const bool nameOnly = optNameOnly_[0]->isChecked();
    const std::string name = FromDisplayText(txtNameOnly_[nameOnly ? 0 : 1]->text());
    const std::string clanTag = nameOnly ? std::string() : FromDisplayText(txtClanTag_->text());
    const bool reverse = chkClanTag_->isChecked();

    // The hooks let the effect code ask and tell the user things through the message service. They
    // capture this, so they must not be used after the wizard is gone.
    EffectHooks hooks;
    // Only Yes counts as consent to repeat.
    hooks.ConfirmRepeat = [this](const std::string& text, const std::string& title) {
        return services_.Messages->Show(this, {ToDisplayText(text), ToDisplayText(title),
                                               MessageIcon::Question, MessageButtons::YesNo}) ==
               MessageAnswer::Yes;
    };
    hooks.Notify = [this](const std::string& text) {
        services_.Messages->Show(this, {ToDisplayText(text), QStringLiteral("Chromamarquee"),
                                        MessageIcon::Warning, MessageButtons::Ok});
    };
    AnimationScript script;
    RunEffectList(name, clanTag, reverse, EffectList(), script, hooks);
    // The script is moved out, so it must not be read after this call. Closing comes last because
    // a window made by WizardHost is deleted once it closes.
    replaceScript_(std::move(script));
    close();
}

// Does nothing while no effect is chosen. The same effect may be added several times, each with
// its own row and parameters, both starting at 0.
void Wizard::AddEffect() {
    if (cmbEffects_->currentIndex() < 0) {
        return;
    }
    auto* item =
        new QTreeWidgetItem({cmbEffects_->currentText(), QStringLiteral("0"), QStringLiteral("0")});
    // The tree takes ownership of the row. Adding does not select it, so the parameter boxes keep
    // editing the row selected before.
    lvwEffects_->addTopLevelItem(item);
}

// The list allows a single selection, so the first entry is the only one. Callers must expect null
// when nothing is selected.
QTreeWidgetItem* Wizard::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = lvwEffects_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

// Runs when the selection changes. If it becomes empty, the boxes and labels keep what they last
// showed.
void Wizard::ShowSelectedEffect() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        return;
    }
    txtParam1_->setText(row->text(Parameter1Column));
    txtParam2_->setText(row->text(Parameter2Column));
    // For Bounce the labels read "Repeat" and "No options". Only the captions depend on the
    // effect; both boxes stay editable.
    const ParameterLabels& labels = LabelsFor(row->text(NameColumn));
    lblParam1_->setText(QString::fromLatin1(labels.Parameter1));
    lblParam2_->setText(QString::fromLatin1(labels.Parameter2));
}

// Text typed while no row is selected is stored nowhere.
void Wizard::StoreParameter(int column, const QString& text) {
    if (QTreeWidgetItem* row = SelectedRow()) {
        row->setText(column, text);
    }
}

void Wizard::keyPressEvent(QKeyEvent* event) {
    // Escape asks, as Cancel does, instead of dropping the user's input.
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    // Escape must not get here, because QDialog would reject the dialog without asking.
    QDialog::keyPressEvent(event);
}

// Clicking or tabbing into a name or tag box selects the radio button of its row, so Finish uses
// the row the user last entered. The event itself is passed on, since the box still needs it to
// show its cursor.
bool Wizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtNameOnly_[0]) {
            optNameOnly_[0]->setChecked(true);
        } else if (watched == txtNameOnly_[1] || watched == txtClanTag_) {
            optNameOnly_[1]->setChecked(true);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// While a wizard is open, the settings and the callback given here are ignored and the open window
// keeps its input and its first callback.
Wizard* WizardHost::Show(QWidget* parent, const AppSettings& settings, Services& services,
                         std::function<void(AnimationScript)> replaceScript) {
    if (!wizard_) {
        wizard_ = new Wizard(settings, services, std::move(replaceScript), parent);
        // The window deletes itself on closing, so wizard_ has to be null again by then for the
        // test above to work. The next call then starts with a fresh wizard.
        wizard_->setAttribute(Qt::WA_DeleteOnClose);
    }
    wizard_->show();
    wizard_->raise();
    wizard_->activateWindow();
    return wizard_;
}

// Closes the window directly instead of going through Cancel, so that question is not asked.
void WizardHost::Close() {
    if (wizard_) {
        wizard_->close();
    }
}

} // namespace cmq
