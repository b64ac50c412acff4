/*
 * Shows the program's message, input, file and folder requests as modal Qt dialogs and turns the
 * outcome back into the program's own answers. Message boxes go through a pair of mappings, from
 * button set to Qt buttons and from the clicked button to an answer, which must be changed
 * together. Both file dialogs run through RunFileDialog and differ only in their accept mode.
 * Message and input boxes share the line break conversion and the width rule that keeps a title
 * whole.
 */
#include "qt_dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

namespace cmq {
namespace {

// The program's texts break lines with CR LF; a label shows a lone CR as a glyph.
QString ForLabel(QString text) {
    // The pair must go first: replacing CR alone beforehand would turn each CR LF into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Default is the button that Enter presses; Last is the one that Escape or closing the box stands
// for.
struct ButtonSet {
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
    QMessageBox::StandardButton Last;
};

ButtonSet ToQtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel};
    case MessageButtons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No};
    case MessageButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                QMessageBox::Cancel};
    case MessageButtons::SaveQuitCancel:
        return {QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save,
                QMessageBox::Cancel};
    // Ok shares the return below the switch, which also serves a value outside the enumeration.
    case MessageButtons::Ok:
        break;
    }
    return {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
}

MessageAnswer ToAnswer(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Save:
        return MessageAnswer::Save;
    // Discard carries the "Quit" choice: ToQtButtons offers it for SaveQuitCancel and Show gives
    // it that label.
    case QMessageBox::Discard:
        return MessageAnswer::Quit;
    default:
        return MessageAnswer::Ok;
    }
}

// Entry and pattern of one filter pair, in Qt's form.
QString ToQtNameFilter(QString description, QString pattern) {
    // Matches a closing group in parentheses only if it holds a * or ?: "Pictures (*.bmp)" loses
    // it, while "Pictures (old)" stays as it is.
    static const QRegularExpression trailingPatterns(
        QStringLiteral("\\s*\\([^()]*[*?][^()]*\\)\\s*$"));
    description.remove(trailingPatterns);
    description = description.trimmed();
    // The program separates patterns with semicolons, Qt with blanks: "*.a; *.b" becomes "(*.a
    // *.b)". Empty parts are skipped, so a semicolon at the end adds no empty pattern.
    QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
        p = p.trimmed();
        if (p == QLatin1String("*.*")) {
            p = QStringLiteral("*");
        }
    }
    const QString qtPatterns =
        QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return description.isEmpty() ? qtPatterns : description + QLatin1Char(' ') + qtPatterns;
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.Title);
    dialog.setAcceptMode(mode);
    // The commands test for existence and ask before overwriting themselves.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filter = ToQtFileFilter(request.Filter);
    if (!filter.isEmpty()) {
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    }
    if (!request.InitialFolder.isEmpty()) {
        // The folder is set before the name, so that a name with a folder of its own is applied
        // last.
        dialog.setDirectory(request.InitialFolder);
    }
    if (!request.FileName.isEmpty()) {
        dialog.selectFile(request.FileName);
    }
    // The list is tested as well as the result, because constFirst needs at least one element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Measured in the box's own font: a title 200 pixels wide with a font height of 16 gives 200 + 8 *
// 16 = 328.
int MessageBoxTitleWidth(const QWidget& box) {
    // Room beside the title for the frame's icon and buttons: eight lines' height.
    const QFontMetrics metrics = box.fontMetrics();
    return metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
}

// Takes the parts two at a time: "A|*.a|B|*.b|C" gives "A (*.a);;B (*.b)" and drops C. An empty
// filter splits into a single part, so the result is empty and RunFileDialog sets no filters.
QString ToQtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // An entry without its pattern at the end is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        entries.append(ToQtNameFilter(parts[i], parts[i + 1]));
    }
    return entries.join(QStringLiteral(";;"));
}

MessageAnswer QtMessageBoxService::Show(QWidget* parent, const MessageRequest& request) {
    const ButtonSet buttons = ToQtButtons(request.Buttons);
    QMessageBox box(ToQtIcon(request.Icon), request.Title, ForLabel(request.Text), buttons.Buttons,
                    parent);
    // Without this Qt guesses the format, and a text that looks like markup would lose its tags.
    box.setTextFormat(Qt::PlainText);
    // A box of short lines would be narrower than its title, which the frame then cuts.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // A spacer without height in a new row across all columns widens the box through its
        // layout. The layout takes ownership of it.
        grid->addItem(new QSpacerItem(MessageBoxTitleWidth(box), 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    // The pointer is null for the sets without Discard, which keep their labels.
    if (QAbstractButton* quit = box.button(QMessageBox::Discard)) {
        quit->setText(QStringLiteral("Quit"));
    }
    box.setDefaultButton(buttons.Default);
    box.setEscapeButton(buttons.Last);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button the answer is the set's last one, the same as for Escape.
    return ToAnswer(clicked ? box.standardButton(clicked) : buttons.Last);
}

// Cancelling gives a null string. A caller that tests only for emptiness can't tell it from an
// empty text that was accepted.
QString QtInputBoxService::Ask(QWidget* parent, const QString& prompt, const QString& title,
                               const QString& defaultAnswer) {
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(ForLabel(prompt));
    dialog.setTextValue(defaultAnswer);
    // As a message box: never narrower than its title, which the frame would cut.
    const QSize hint = dialog.sizeHint();
    const int least = MessageBoxTitleWidth(dialog);
    // The minimum keeps the user from narrowing the dialog below its title; the resize below only
    // sets the first size.
    dialog.setMinimumWidth(least);
    dialog.resize(std::max(least, hint.width()), hint.height());
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

std::optional<QString> QtFileDialogService::OpenFileName(QWidget* parent,
                                                         const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileDialogService::SaveFileName(QWidget* parent,
                                                         const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<QString> QtFolderPickerService::PickFolder(QWidget* parent, const QString& title,
                                                         const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, startFolder);
    // Qt reports a cancelled picker as a null string, which becomes nullopt here.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

} // namespace cmq
