/*
 * Generates the game script once, shows it in an editable text box and saves what the box then
 * holds. The constructor collects the generator's notices, reports them together and fills the
 * editor. Save asks for a path, confirms an overwrite and passes the path to WriteScript, which
 * reads the text back from the editor, so changes made by hand reach the file.
 */
#include "script_window.h"

#include "file_io.h"
#include "game_script.h"
#include "game_text.h"
#include "twips.h"

#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace cmq {
namespace {

constexpr const char* SaveDialogTitle = "Save Script";
constexpr const char* SaveDialogFilter = "RtCW Script (*.cfg)|*.cfg|All Files(*.*)|*.*";

// The raw text keeps no-break spaces, which names use and plain text would turn into blanks.
std::string ToFileBytes(QString rawText) {
    rawText.replace(QChar::ParagraphSeparator, QLatin1String(LineEnd));
    rawText.replace(QChar::LineSeparator, QLatin1String(LineEnd));
    // Separators stand between paragraphs and not after the last, so the final line end is added
    // here; an empty editor gives a file of one line end.
    return FromDisplayText(rawText) + LineEnd;
}

} // namespace

QString NoticesMessage(const std::vector<std::string>& notices) {
    QStringList lines;
    const size_t shown = std::min(notices.size(), static_cast<size_t>(MaxNoticesShown));
    for (size_t i = 0; i < shown; ++i) {
        lines.append(ToDisplayText(notices[i]));
    }
    // With two notices over the limit, the extra last line reads "... and 2 more".
    if (notices.size() > shown) {
        lines.append(QStringLiteral("... and %1 more").arg(notices.size() - shown));
    }
    return lines.join(QLatin1String(LineEnd));
}

ScriptWindow::ScriptWindow(const AnimationScript& script, const AppSettings& settings,
                           Services& services, QWidget* parent)
    : QDialog(parent), settings_(settings), services_(services) {
    setObjectName(QStringLiteral("frmScript"));
    setWindowTitle(QStringLiteral("Generate RtCW Script"));
    setSizeGripEnabled(true);

    auto* menuBar = new QMenuBar(this);
    QAction* mnuSave = menuBar->addAction(QStringLiteral("Save"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    connect(mnuSave, &QAction::triggered, this, &ScriptWindow::SaveGameScript);

    txtScript_ = new QPlainTextEdit(this);
    txtScript_->setObjectName(QStringLiteral("txtScript"));
    txtScript_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    font.setStyleHint(QFont::TypeWriter);
    txtScript_->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(txtScript_);
    resize(TwipsSize(this, 9600, 7200));

    std::vector<std::string> notices;
    const std::string text = GenerateGameScript(
        script, [&notices](const std::string& notice) { notices.push_back(notice); });
    ShowNotices(notices);
    // One call, so the editor lays out the whole text once.
    txtScript_->setPlainText(ToDisplayText(text));
}

void ScriptWindow::ShowNotices(const std::vector<std::string>& notices) {
    if (notices.empty()) {
        return;
    }
    // The parent serves as the box's owner because this window is not on screen yet while its
    // constructor runs.
    services_.Messages->Show(parentWidget(),
                             {NoticesMessage(notices), QStringLiteral("Chromamarquee"),
                              MessageIcon::None, MessageButtons::Ok});
}

// Each pass asks for one path. Answering No to the overwrite question returns to the file dialog,
// Yes writes, and any other answer gives up, as does cancelling the file dialog.
void ScriptWindow::SaveGameScript() {
    for (;;) {
        FileDialogRequest request{QString::fromLatin1(SaveDialogTitle),
                                  QString::fromLatin1(SaveDialogFilter), QString(), lastFileName_};
        if (!settings_.SaveDir.empty()) {
            request.InitialFolder = ToDisplayText(settings_.SaveDir);
        }
        const std::optional<QString> path = services_.Files->SaveFileName(this, request);
        if (!path) {
            return;
        }
        // Kept before the overwrite question, so the next request carries this name even after a
        // No, and so does a later Save.
        lastFileName_ = *path;
        if (FileExists(QFile::encodeName(*path).toStdString())) {
            const MessageAnswer answer = services_.Messages->Show(
                this, {QStringLiteral("File Exists! Overwrite?"), QStringLiteral("Save script"),
                       MessageIcon::Question, MessageButtons::YesNoCancel});
            if (answer == MessageAnswer::No) {
                continue;
            }
            if (answer != MessageAnswer::Yes) {
                return;
            }
        }
        WriteScript(*path);
        return;
    }
}

// On failure the box shows the error number and description, and the window stays open with its
// text, so the user can try again with another path.
void ScriptWindow::WriteScript(const QString& path) {
    const Status written = WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                               ToFileBytes(txtScript_->document()->toRawText()));
    if (written) {
        return;
    }
    const QString text = QStringLiteral("Error saving script!") + QLatin1String(LineEnd) +
                         QString::number(written.error().Number) + QLatin1String(LineEnd) +
                         QString::fromStdString(written.error().Description);
    services_.Messages->Show(
        this, {text, QStringLiteral("Error"), MessageIcon::Error, MessageButtons::Ok});
}

// Runs the window modally from the stack and returns when it is closed; text not saved by then is
// gone with it.
void OpenScriptWindow(QWidget* parent, const AnimationScript& script, const AppSettings& settings,
                      Services& services) {
    ScriptWindow window(script, settings, services, parent);
    window.exec();
}

} // namespace cmq
