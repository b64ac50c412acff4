/*
 * Lets the user type and color several lines and turns them into an animation script, one script
 * line for each line that is not blank. The palette colors text in the display; saving reads the
 * display block by block into characters with colors, rebuilds each line as coded text and hands
 * the finished script to the caller's callback. White links both ends: the display is prepared
 * with it and each line is rebuilt from it, so the two must stay the same. Saving does not close
 * the window, so it can be repeated.
 */
#include "simple_edit.h"

#include "coded_text_view.h"
#include "color_editor.h"
#include "game_text.h"
#include "guarded_text_edit.h"
#include "palette_panel.h"
#include "twips.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <string_view>

namespace cmq {
namespace {

// An empty text counts as blank too, since the search then finds nothing. Only the space character
// is skipped; a tab makes the line count as filled.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

constexpr int ButtonGap = 105;
// The display shows at least this many lines at the window's least height.
constexpr int LeastLines = 2;

// At its design place, or right of the button before it where that one had to grow.
QPushButton* AddPanelButton(QWidget* panel, const char* name, const char* caption, int left,
                            const QWidget* before = nullptr) {
    auto* button = new QPushButton(QString::fromLatin1(caption), panel);
    button->setObjectName(QString::fromLatin1(name));
    QRect place = TwipsRect(panel, left, 50, 975, 375);
    // QRect's right edge is its last pixel, so 1 is added to reach the first free one: a button
    // ending at pixel 164 with a gap of 7 puts this one at 172 or later.
    if (before != nullptr) {
        place.moveLeft(std::max(place.left(),
                                before->geometry().right() + 1 + TwipsToPixelsX(ButtonGap, panel)));
    }
    // Only the right and bottom edges move, so a button grows to its size hint but never shrinks
    // below its design size: 65 wide with a hint of 80 gains 15.
    button->setGeometry(place.adjusted(0, 0,
                                       std::max(0, button->sizeHint().width() - place.width()),
                                       std::max(0, button->sizeHint().height() - place.height())));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press one.
    button->setAutoDefault(false);
    return button;
}

} // namespace

std::vector<ColoredText> ReadColoredLines(const QTextEdit* display) {
    // Characters without a foreground of their own are painted in the palette's text color, so
    // that is the color reported for them.
    const RgbColor defaultColor = FromQColor(display->palette().color(QPalette::Text));
    std::vector<ColoredText> lines;
    const QTextDocument* document = display->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Added before any fragment is read, so an empty block still counts as a line and
        // lines.back() below has something to refer to.
        lines.emplace_back();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const RgbColor color = format.hasProperty(QTextFormat::ForegroundBrush)
                                       ? FromQColor(format.foreground().color())
                                       : defaultColor;
            for (QChar c : it.fragment().text()) {
                // Shift+Enter breaks a line inside a block.
                if (c == QChar::LineSeparator) {
                    // The separator itself is dropped: "ab", a separator and "c" in one block give
                    // two lines, of two characters and one.
                    lines.emplace_back();
                } else {
                    lines.back().push_back({FromDisplayChar(c), color});
                }
            }
        }
    }
    return lines;
}

std::optional<AnimationScript> ScriptFromColoredLines(const std::vector<ColoredText>& lines) {
    AnimationScript script;
    for (const ColoredText& line : lines) {
        // Every line starts from white again, as each is rendered on its own.
        std::string text = BuildCodedText(line, White);
        // The blank test comes first, so blank lines take no place in the script. The first line
        // refused gives up the whole script instead of returning a shortened one.
        if (!IsBlank(text) && !script.AppendLine(NewLine(std::move(text)))) {
            return std::nullopt;
        }
    }
    return script;
}

SimpleEdit::SimpleEdit(Services& services, std::function<void(AnimationScript)> replaceScript,
                       QWidget* parent)
    : QDialog(parent), services_(services), replaceScript_(std::move(replaceScript)) {
    setObjectName(QStringLiteral("frmSimpleEdit"));
    setWindowTitle(QStringLiteral("Simple edit"));
    setSizeGripEnabled(true);

    // The local pointer keeps the panel's own type for ConnectPaletteToDisplay, while the member
    // is a plain QWidget. Both palette_ and textBox_ must be set before the window is sized, since
    // resizeEvent uses them unchecked.
    auto* palette = new PalettePanel(MainPaletteSize, this);
    palette_ = palette;

    textBox_ = new GuardedTextEdit(this);
    textBox_->setObjectName(QStringLiteral("txtPreview"));
    textBox_->setAccessibleName(QStringLiteral("Lines to color, one frame a line"));
    textBox_->setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"), 18, QFont::Bold);
    font.setStyleHint(QFont::TypeWriter);
    // Each line is built from white, so what is typed before a color is chosen gets no code.
    PrepareColoringDisplay(textBox_, font, ToQColor(White));

    ConnectPaletteToDisplay(palette, textBox_);
    QPushButton* cmdSave = AddPanelButton(palette_, "cmdSave", "Save", 3840);
    connect(cmdSave, &QPushButton::clicked, this, &SimpleEdit::Save);
    // Save's place plus its width and the gap is 3840 + 975 + 105 = 4920, so, rounding aside,
    // Close leaves its design place only when Save had to grow.
    QPushButton* cmdClose = AddPanelButton(palette_, "cmdClose", "Close", 4920, cmdSave);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // Never so small that the buttons or the first lines of the display are cut.
    const int gap = TwipsToPixelsX(ButtonGap, this);
    const QRect buttons = palette_->childrenRect();
    // The height is the panel, the least lines, and the frame and document margin counted twice,
    // for top and bottom. With a line spacing of 27, a frame of 1 and a margin of 4, the display
    // adds 54 + 2 + 8 = 64 pixels.
    setMinimumSize(buttons.right() + 1 + gap,
                   PanelPixels() + textBox_->fontMetrics().lineSpacing() * LeastLines +
                       2 * textBox_->frameWidth() +
                       2 * static_cast<int>(textBox_->document()->documentMargin()));
    resize(TwipsSize(this, 6345, 4590).expandedTo(minimumSize()));
    textBox_->installEventFilter(this);
    textBox_->setFocus();
}

// A new line takes the color in use at the caret, even after an empty line, where the text
// display would fall back to its own color.
bool SimpleEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // With a modifier held the key goes on to the text box, so Shift+Enter still breaks the
        // line inside its block, which ReadColoredLines splits.
        if (enter && key->modifiers() == Qt::NoModifier) {
            // Taken before the new block exists and set again after the cursor is placed, because
            // placing it makes the display choose its typing format anew. Returning true then
            // keeps the text box from adding a second line for the same key.
            const QTextCharFormat typing = textBox_->currentCharFormat();
            QTextCursor cursor = textBox_->textCursor();
            cursor.insertBlock(cursor.blockFormat(), typing);
            textBox_->setTextCursor(cursor);
            textBox_->setCurrentCharFormat(typing);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SimpleEdit::Save() {
    std::optional<AnimationScript> script = ScriptFromColoredLines(ReadColoredLines(textBox_));
    if (!script) {
        services_.Messages->Show(this, {QStringLiteral("The script cannot hold more than %1 lines.")
                                            .arg(AnimationScript::MaxLines),
                                        QStringLiteral("Chromamarquee"), MessageIcon::Warning,
                                        MessageButtons::Ok});
        // The callback is not called and the text stays in the display, so the user can shorten it
        // and save again.
        return;
    }
    replaceScript_(std::move(*script));
}

void SimpleEdit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimized window keeps its last layout; its size then says nothing about the room for the
    // children.
    if (isMinimized()) {
        return;
    }
    const int width = event->size().width();
    const int panelHeight = PanelPixels();
    palette_->setGeometry(0, 0, width, panelHeight);
    textBox_->setGeometry(0, panelHeight - TwipsToPixelsY(PalettePanel::DesignHeight - 480, this),
                          width, event->size().height() - panelHeight);
}

// The design's height, or the buttons' with their margins where a larger font needs more.
int SimpleEdit::PanelPixels() const {
    // Needs the buttons on the panel already, as their lowest edge counts. The 50 twips below them
    // match the 50 above them in AddPanelButton: buttons ending at pixel 29 with a margin of 3
    // need 33.
    return std::max(TwipsToPixelsY(PalettePanel::DesignHeight, this),
                    palette_->childrenRect().bottom() + 1 + TwipsToPixelsY(50, this));
}

void OpenSimpleEdit(QWidget* parent, Services& services,
                    const std::function<void(AnimationScript)>& replaceScript) {
    // The window keeps a reference to services, which therefore has to outlive exec; that call
    // returns only once the window is closed.
    SimpleEdit window(services, replaceScript, parent);
    window.exec();
}

} // namespace cmq
