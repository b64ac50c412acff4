/*
 * Makes the widgets, lays them out and connects them to the wizard's handlers, once for each
 * wizard, from BuildControls. Pages 2 to 4 get their band and frame from MakeFramedPage and then
 * fill the frame themselves. The page makers also set the member pointers that the handlers and
 * BuildScript read later, so these are valid only after BuildControls. Qt parents own the widgets,
 * and nothing here deletes them. The welcome text and the preview note start empty: the
 * constructor fills the one, RefreshPreview the other.
 */
#include "wizard.h"

#include "button_keys.h"
#include "coded_text_view.h"
#include "effect_preview.h"
#include "effect_table.h"
#include "game_text.h"
#include "palette.h"
#include "twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

// The wizard's controls: its four pages and the buttons below them.

namespace cmq {
namespace {

// A pasted line break would end the name early in the animation file: it becomes a blank.
class LineBreaksAsBlanks : public QValidator {
  public:
    using QValidator::QValidator;
    // Changes the text in place and accepts it, so no input is turned away. Each character gives
    // one blank, which keeps the length and the cursor position right: "a\r\nb" becomes "a", two
    // blanks and "b".
    State validate(QString& input, int&) const override {
        input.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        return Acceptable;
    }
};

// A marquee of colored carets and letters, drawn rather than shipped as a file.
QPixmap MarqueePicture(QSize size, int letterSize) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(20, 30, 70));
    gradient.setColorAt(1, QColor(0, 0, 0));
    painter.fillRect(picture.rect(), gradient);
    QFont font(QStringLiteral("Courier New"), 1, QFont::Bold);
    // Replaces the point size of 1 given above, so the letters keep their size in pixels whatever
    // the screen's resolution.
    font.setPixelSize(letterSize);
    painter.setFont(font);
    const QString letters = QStringLiteral("^CMQ");
    // A row takes the letters and 4 pixels: a height of 40 with letters of 9 gives 40 / 13 = 3
    // rows. A picture lower than one row still gets one.
    const int rows = std::max(1, size.height() / (letterSize + 4));
    // Black would vanish on the dark ground, so the rows take the first seven colors.
    for (int row = 0; row < rows; ++row) {
        const PaletteButton& entry = PaletteButtons[static_cast<size_t>(row % 7)];
        painter.setPen(ToQColor(entry.Fill));
        // With letters of 9 the bands start at 2, 15 and 28 and are 11 high, so the third ends at
        // 39, inside a picture of 40.
        const QRect band(0, row * (letterSize + 4) + 2, size.width(), letterSize + 2);
        // Each row starts one letter further on and wraps round: row 0 is "^CMQ", row 1 "CMQ^",
        // row 3 "Q^CM", and row 4 is "^CMQ" again.
        painter.drawText(band, Qt::AlignCenter,
                         letters.mid(row % letters.size()) + letters.left(row % letters.size()));
    }
    return picture;
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// No button is a default one: Enter in a parameter box must not run Finish and replace the
// script. Enter on a focused button presses that button.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    PressOnEnter(button);
    return button;
}

QFrame* MakeSeparator(QWidget* parent) {
    auto* separator = new QFrame(parent);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    return separator;
}

// The white band at the top of pages 2 to 4, with a bold title, a line and a picture.
QWidget* MakeHeader(QWidget* page, int number, const char* titleName, const char* title,
                    const char* line) {
    auto* band = new QWidget(page);
    band->setObjectName(QStringLiteral("picHeader%1").arg(number));
    // A child widget paints no background of its own by default, so without this the white set
    // below would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // Set together with the white: under a dark theme the inherited text color could be a light
    // one, hard to read on it.
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
    QLabel* titleLabel = AddLabel(band, titleName, QString::fromLatin1(title));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    // The byte array from toLatin1() lives until the end of this statement, and AddLabel copies
    // the name into a QString before that, so no pointer to it is kept.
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
    lineLabel->setIndent(16);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(texts, 1);
    layout->addWidget(picture);
    return band;
}

// The pages fill this in by position, so a field added or moved in the middle shifts the texts in
// each MakeFramedPage call. The strings are borrowed, not owned.
struct FramedPageTexts {
    const char* TitleName;
    const char* Title;
    const char* Line;
    const char* FrameName;
    const char* FrameTitle;
    bool FrameFills; // the frame takes the page's whole height
};

// Both halves of a new page: Page goes into the wizard's layout, Frame is its child and takes the
// page's own controls.
struct FramedPage {
    QWidget* Page;
    QGroupBox* Frame;
};

// Pages 2 to 4: the header band, a separator, then the frame that holds the page's controls.
FramedPage MakeFramedPage(QWidget* wizard, int number, const FramedPageTexts& texts) {
    auto* page = new QWidget(wizard);
    page->setObjectName(QStringLiteral("picPage%1").arg(number));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // No margin and no spacing here, so the white band reaches the page's edges and the separator
    // touches it; the body below brings its own margins.
    layout->setSpacing(0);
    layout->addWidget(MakeHeader(page, number, texts.TitleName, texts.Title, texts.Line));
    layout->addWidget(MakeSeparator(page));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 8);
    layout->addLayout(body, 1);

    auto* frame = new QGroupBox(QString::fromLatin1(texts.FrameTitle), page);
    frame->setObjectName(QString::fromLatin1(texts.FrameName));
    // With FrameFills the frame takes all the height the band leaves, as the effect list on page 4
    // needs. Without it the frame keeps its own height and the stretch below takes the rest, which
    // holds the frame at the top.
    body->addWidget(frame, texts.FrameFills ? 1 : 0);
    if (!texts.FrameFills) {
        body->addStretch(1);
    }
    return {page, frame};
}

} // namespace

void Wizard::BuildControls() {
    // The order matters twice. ShowPage finds page 1 at index 0, and Tab follows the order of
    // creation unless told otherwise, so it goes through a page's controls before it reaches the
    // buttons made below.
    pages_ = {MakePage1(), MakePage2(), MakePage3(), MakePage4()};
    auto* pageArea = new QGridLayout;
    for (QWidget* page : pages_) {
        // All pages share one cell, so the page shown takes the whole area and the buttons stay
        // where they are.
        pageArea->addWidget(page, 0, 0);
        // As designed: ShowPage then uncovers one page at a time.
        page->hide();
    }

    backButton_ = MakeButton(this, "cmdBack", "< Back");
    nextButton_ = MakeButton(this, "cmdNext", "Next >");
    QPushButton* cmdCancel = MakeButton(this, "cmdCancel", "Cancel");
    connect(backButton_, &QPushButton::clicked, this, &Wizard::Back);
    connect(nextButton_, &QPushButton::clicked, this, &Wizard::Next);
    connect(cmdCancel, &QPushButton::clicked, this, &Wizard::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(backButton_);
    buttons->addWidget(nextButton_);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);

    // Becomes the dialog's own layout, which the constructor measures right after this method;
    // without it layout() would be null there.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(pageArea, 1);
    layout->addWidget(MakeSeparator(this));
    layout->addLayout(buttons);
}

QWidget* Wizard::MakePage1() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("picPage1"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(palette);

    welcomePicture_ = AddLabel(page, "imgPage1", QString());
    welcomePicture_->setPixmap(MarqueePicture(TwipsSize(page, 2475, 4860), 22));
    QLabel* lblWelcome =
        AddLabel(page, "lblWelcome", QStringLiteral("Welcome to the Animation Script Wizard"));
    QFont large = lblWelcome->font();
    large.setPointSizeF(13.5);
    large.setBold(true);
    lblWelcome->setFont(large);
    lblWelcome->setWordWrap(true);
    pageText_ = AddLabel(page, "lblText", QString());
    // Without wrapping, the label would ask for the width of its longest line, and the constructor
    // makes the dialog as wide as the widest page asks for.
    pageText_->setWordWrap(true);
    pageText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 16, 16, 16);
    texts->setSpacing(16);
    texts->addWidget(lblWelcome);
    // Takes the spare height of the column; the top alignment set above keeps the text under the
    // title instead of in the middle.
    texts->addWidget(pageText_, 1);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(welcomePicture_);
    layout->addLayout(texts, 1);
    return page;
}

QWidget* Wizard::MakePage2() {
    const auto [page, frame] = MakeFramedPage(this, 2,
                                              {"lblPage1", "Select wizard type",
                                               "Select the wizard style (simple/advanced)",
                                               "fraWizStyle", "Animation wizard style", false});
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
    return page;
}

QWidget* Wizard::MakePage3() {
    const auto [page, frame] =
        MakeFramedPage(this, 3,
                       {"lblPage3", "Type: Simple - Set name", "Fill in your Clantag and name",
                        "fraName", "Your name", false});

    // Radio buttons with the same parent exclude each other, so checking one clears the other and
    // BuildScript needs to look at index 0 only. The index also ties each choice to its name box.
    nameChoices_[0] = new QRadioButton(QStringLiteral("Name Only"), frame);
    nameChoices_[1] = new QRadioButton(QStringLiteral("Clantag and Name"), frame);
    for (int i = 0; i < 2; ++i) {
        nameChoices_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optNameOnly%1").arg(i));
        nameBoxes_[static_cast<size_t>(i)] = new QLineEdit(frame);
        nameBoxes_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("txtNameOnly%1").arg(i));
        nameBoxes_[static_cast<size_t>(i)]->installEventFilter(this);
        // A line edit does not own its validator; the frame does, and deletes it with the page.
        nameBoxes_[static_cast<size_t>(i)]->setValidator(new LineBreaksAsBlanks(frame));
    }
    // The frame's title would name all three boxes alike.
    nameBoxes_[0]->setAccessibleName(QStringLiteral("Name only"));
    nameBoxes_[1]->setAccessibleName(QStringLiteral("Name after the clan tag"));
    clanTagBox_ = new QLineEdit(frame);
    clanTagBox_->setObjectName(QStringLiteral("txtClanTag"));
    clanTagBox_->setAccessibleName(QStringLiteral("Clan tag"));
    clanTagBox_->installEventFilter(this);
    clanTagBox_->setValidator(new LineBreaksAsBlanks(frame));
    reverseClanTagBox_ = new QCheckBox(
        QStringLiteral("Reverse clantag-name (e.g. [QRX]Quillon -> Quillon[QRX]   )"), frame);
    reverseClanTagBox_->setObjectName(QStringLiteral("chkClanTag"));
    QPushButton* cmdColor = MakeButton(frame, "cmdColor", "Color editor");
    connect(cmdColor, &QPushButton::clicked, this, &Wizard::ShowColorEditor);

    // Visible names for the three boxes; Enter in any of them goes on, as Next does.
    QLabel* lblNameOnly0 = AddLabel(frame, "lblNameOnly0", QStringLiteral("&Name:"));
    QLabel* lblClanTag = AddLabel(frame, "lblClanTag", QStringLiteral("Clan &tag:"));
    QLabel* lblNameOnly1 = AddLabel(frame, "lblNameOnly1", QStringLiteral("Na&me:"));
    lblNameOnly0->setBuddy(nameBoxes_[0]);
    lblClanTag->setBuddy(clanTagBox_);
    lblNameOnly1->setBuddy(nameBoxes_[1]);
    for (QLineEdit* box : {nameBoxes_[0], clanTagBox_, nameBoxes_[1]}) {
        // A line edit with a validator sends returnPressed only for text it accepts.
        // LineBreaksAsBlanks accepts everything, so Enter goes on to page 4 even from an empty
        // box.
        connect(box, &QLineEdit::returnPressed, this, &Wizard::Next);
    }

    auto* grid = new QGridLayout(frame);
    grid->addWidget(nameChoices_[0], 0, 0, 1, 2);
    grid->addWidget(lblNameOnly0, 1, 0, 1, 2);
    grid->addWidget(nameBoxes_[0], 2, 0, 1, 2);
    grid->addWidget(nameChoices_[1], 3, 0, 1, 2);
    grid->addWidget(lblClanTag, 4, 0);
    grid->addWidget(lblNameOnly1, 4, 1);
    grid->addWidget(clanTagBox_, 5, 0);
    grid->addWidget(nameBoxes_[1], 5, 1);
    grid->addWidget(reverseClanTagBox_, 6, 0, 1, 2);
    grid->addWidget(cmdColor, 7, 0, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    // Left alone, Tab would follow creation: both choices, both name boxes, then the clan tag.
    // This order follows the rows on the page, so each choice comes right before its boxes.
    const std::array<QWidget*, 7> tabOrder{nameChoices_[0], nameBoxes_[0], nameChoices_[1],
                                           clanTagBox_,     nameBoxes_[1], reverseClanTagBox_,
                                           cmdColor};
    // Each call links a widget to the one before it, so the loop starts at 1 and the seven widgets
    // take six calls.
    for (size_t i = 1; i < tabOrder.size(); ++i) {
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    return page;
}

QWidget* Wizard::MakePage4() {
    const auto [page, frame] =
        MakeFramedPage(this, 4,
                       {"lblPage4", "Type: Simple - Select effects", "Select the animation effects",
                        "fraEffects", "Effects", true});

    effectChoice_ = new QComboBox(frame);
    effectChoice_->setObjectName(QStringLiteral("cmbEffects"));
    for (const EffectInfo& effect : Effects()) {
        // The same flag OfferedEffect tests, so the list and the parameter labels agree on which
        // effects are offered.
        if (effect.InWizard) {
            effectChoice_->addItem(ToDisplayText(effect.Name));
        }
    }
    // A combo box selects its first item when it is filled. Clearing that makes the user choose,
    // and AddEffect does nothing until then.
    effectChoice_->setCurrentIndex(-1);
    QPushButton* cmdAddEffect = MakeButton(frame, "cmdAddEffect", "Add");
    QPushButton* cmdPreview = MakeButton(frame, "cmdPreview", "Preview");
    connect(cmdAddEffect, &QPushButton::clicked, this, &Wizard::AddEffect);
    connect(cmdPreview, &QPushButton::clicked, this, &Wizard::TogglePreview);

    QLabel* lblEffectList = AddLabel(frame, "lblEffectList", QStringLiteral("Effect list"));
    effectList_ = new QTreeWidget(frame);
    effectList_->setObjectName(QStringLiteral("lvwEffects"));
    effectList_->setHeaderLabels({QStringLiteral("Effect name"), QStringLiteral("Parameter 1"),
                                  QStringLiteral("Parameter 2")});
    effectList_->setRootIsDecorated(false);
    // SelectedRow takes the first selected row as the only one; with more allowed, edits and
    // Delete would reach just one of them.
    effectList_->setSelectionMode(QAbstractItemView::SingleSelection);
    effectList_->setAllColumnsShowFocus(true);
    effectList_->header()->setStretchLastSection(false);
    effectList_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The handler writes to labels and boxes that are made further down. It cannot run before
    // them, as the list has no rows to select yet.
    connect(effectList_, &QTreeWidget::itemSelectionChanged, this, &Wizard::ShowSelectedEffect);

    parameter1Label_ = AddLabel(frame, "lblParam1", QStringLiteral("Parameter 1"));
    parameter2Label_ = AddLabel(frame, "lblParam2", QStringLiteral("Parameter 2"));
    parameter1Box_ = new QLineEdit(frame);
    parameter1Box_->setObjectName(QStringLiteral("txtParam1"));
    parameter2Box_ = new QLineEdit(frame);
    parameter2Box_->setObjectName(QStringLiteral("txtParam2"));
    // The labels name the boxes, and follow the clicked effect.
    parameter1Label_->setBuddy(parameter1Box_);
    parameter2Label_->setBuddy(parameter2Box_);
    effectList_->setAccessibleName(lblEffectList->text());
    effectList_->setAccessibleDescription(QStringLiteral("Delete removes the selected effect"));
    // Delete removes the selected row.
    effectList_->installEventFilter(this);
    // textChanged also fires when the program sets the text, so ShowSelectedEffect comes through
    // here as well as the user's typing. With no row selected, StoreParameter drops the text.
    connect(parameter1Box_, &QLineEdit::textChanged, this,
            [this](const QString& text) { StoreParameter(Parameter1Column, text); });
    connect(parameter2Box_, &QLineEdit::textChanged, this,
            [this](const QString& text) { StoreParameter(Parameter2Column, text); });

    auto* top = new QHBoxLayout;
    top->addWidget(effectChoice_, 1);
    top->addWidget(cmdAddEffect);
    top->addWidget(cmdPreview);
    auto* parameters = new QVBoxLayout;
    parameters->addWidget(parameter1Label_);
    parameters->addWidget(parameter1Box_);
    parameters->addWidget(parameter2Label_);
    parameters->addWidget(parameter2Box_);
    parameters->addStretch(1);
    // The animation of the list, as Finish would make it.
    QLabel* lblPreview = AddLabel(frame, "lblPreview", QStringLiteral("Animation"));
    preview_ = new EffectPreview(services_, frame);
    lblPreview->setBuddy(preview_);
    previewNote_ = AddLabel(frame, "lblPreviewNote", QString());
    // The dialog's size is fixed while this label is still empty, so a long note has to wrap
    // within the width there is.
    previewNote_->setWordWrap(true);
    cmdPreview->setAccessibleDescription(QStringLiteral("Starts and stops the animation"));

    auto* grid = new QGridLayout(frame);
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(lblEffectList, 1, 0);
    grid->addWidget(effectList_, 2, 0);
    grid->addLayout(parameters, 2, 1);
    grid->addWidget(lblPreview, 3, 0, 1, 2);
    grid->addWidget(preview_, 4, 0, 1, 2);
    grid->addWidget(previewNote_, 5, 0, 1, 2);
    // Spare width is shared three to one: of 400 extra pixels the list gets 300 and the parameters
    // 100.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    return page;
}

} // namespace cmq
