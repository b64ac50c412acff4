/*
 * Runs the main window's mnuFileExport command with RunModal replaced by callbacks that read the
 * dialog, change it or press its OK button. The tests cover the refusal of an empty script, the
 * values the dialog starts with and one export that writes a real GIF. The engine and frame rate
 * of the script check are set through free functions and not through the fixture, so they outlast
 * a single test and cleanup() puts the engine back.
 */
#include "main_window_fixture.h"

#include "export_dialog.h"
#include "script_window.h"

#include <QComboBox>
#include <QImageReader>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>

// Lets an Engine travel in a QVariant, which the data column and QFETCH below need. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(cmq::Engine)

namespace cmq {

// File > Export Animation... from the main window: what it starts from and what it tells.
class ExportCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
        QVERIFY(folder_.isValid());
    }
    void cleanup() {
        // Destroying the fixture would not undo this setting. Cleanup also runs after a failed
        // check, so a test that stopped halfway does not pass its engine on.
        SetScriptCheckEngine(Engine::Retail);
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    void anEmptyScriptHasNothingToExport() {
        bool opened = false;
        f->window->RunModal = [&opened](QDialog&) {
            opened = true;
            return int(QDialog::Rejected);
        };
        f->Trigger("mnuFileExport");
        QVERIFY(!opened);
        QCOMPARE(f->MessageCount(), size_t(1));
        QCOMPARE(f->LastMessage().Text, QStringLiteral("There is no animation to export!"));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Export Animation"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Warning);
        // The command gives up before asking for a file name, not after.
        QVERIFY(f->services.Files->Calls().empty());
    }

    // The next export, in this run or the next, offers the choices of the last one.
    void theLastChoicesAreOfferedAgain() {
        f->LoadLines({"^1one", "^2two"});
        // What the dialog offers: format, timing, game, com_maxfps and scale.
        QStringList offered;
        // The first run reads and then chooses; the second only reads, so what it finds comes from
        // the first.
        const auto readAndChoose = [&offered](QDialog& dialog, bool choose) {
            const QList<QComboBox*> boxes{
                dialog.findChild<QComboBox*>(QStringLiteral("cmbFormat")),
                dialog.findChild<QComboBox*>(QStringLiteral("cmbPace")),
                dialog.findChild<QComboBox*>(QStringLiteral("cmbEngine"))};
            auto* maxFps = dialog.findChild<QSpinBox*>(QStringLiteral("txtMaxFps"));
            auto* scale = dialog.findChild<QComboBox*>(QStringLiteral("cmbScale"));
            for (QComboBox* box : boxes) {
                offered.append(box->currentText());
            }
            offered.append(QString::number(maxFps->value()));
            offered.append(scale->currentText());
            if (choose) {
                for (QComboBox* box : boxes) {
                    // Index 1 is the second entry of each box: WebP, the game's timing and iortcw.
                    box->setCurrentIndex(1);
                }
                // Set after the engine box, so that 125 is the last word whatever a change of
                // engine does to this value.
                maxFps->setValue(125);
                scale->setCurrentIndex(1);
            }
        };
        f->window->RunModal = [&readAndChoose](QDialog& dialog) {
            readAndChoose(dialog, true);
            // The dialog is declined, yet its choices must still be offered next time: remembering
            // them does not depend on an export.
            return int(QDialog::Rejected);
        };
        f->Trigger("mnuFileExport");
        QCOMPARE(offered.mid(0, 2), (QStringList{QStringLiteral("GIF"),
                                                 QStringLiteral("The editor's: 100 ms a frame")}));
        QCOMPARE(offered.last(), QStringLiteral("1×"));

        // The new window stands for the next run, so the choices have to be kept somewhere that
        // outlives the old one. The script is loaded again because an empty one gets no dialog.
        f->window.reset();
        f->Open();
        f->LoadLines({"^1one"});
        // The callback appends, so the values of the first run must go before the second is read.
        offered.clear();
        f->window->RunModal = [&readAndChoose](QDialog& dialog) {
            readAndChoose(dialog, false);
            return int(QDialog::Rejected);
        };
        f->Trigger("mnuFileExport");
        QCOMPARE(
            offered,
            (QStringList{QStringLiteral("WebP"), QStringLiteral("The game's: each line's Time"),
                         QStringLiteral("iortcw"), QStringLiteral("125"), QStringLiteral("2×")}));
    }

    void theExportStartsBesideTheScriptsFileAndTellsTheStatusBar() {
        f->LoadLines({"^1one", "^2two", "^3three", "^4four", "^5five"});
        // Gives the script a file of its own, from which the suggested export name follows:
        // wave.cmq leads to wave.gif in the same folder.
        f->window->Document().MarkSaved(folder_.filePath(QStringLiteral("wave.cmq")));
        const QString path = folder_.filePath(QStringLiteral("shared.gif"));
        // Queued before the command runs, as the answer to its question for a file name. It
        // differs from the suggestion, so the checks can tell the two apart.
        f->services.Files->QueueFileName(path);
        f->window->RunModal = [](QDialog& dialog) {
            // click() runs the connected slots before it returns, so the result read next is
            // already the outcome.
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return dialog.result();
        };
        f->Trigger("mnuFileExport");
        QCOMPARE(f->services.Files->Calls().size(), size_t(1));
        QCOMPARE(f->services.Files->Calls().front().Request.FileName,
                 folder_.filePath(QStringLiteral("wave.gif")));
        // The file is written under the chosen name with one frame a line, five for five lines.
        QCOMPARE(QImageReader(path).imageCount(), 5);
        QCOMPARE(f->window->statusBar()->currentMessage(),
                 QStringLiteral("The animation was exported to %1.").arg(path));
        // The export reads the script; it changes nothing in it.
        QVERIFY(!f->window->Document().IsModified());
        QCOMPARE(f->Script().LineCount(), 5);
    }

    void theDialogStartsWithTheScriptWindowsEngine_data() {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("retail") << Engine::Retail;
        QTest::newRow("iortcw") << Engine::IoRtcw;
        QTest::newRow("rtcwpro") << Engine::RtcwPro;
    }

    void theDialogStartsWithTheScriptWindowsEngine() {
        QFETCH(Engine, engine);
        f->LoadLines({"abc"});
        // Has to come before the command, since the dialog takes its starting engine when it
        // opens.
        SetScriptCheckEngine(engine);
        QString shown;
        f->window->RunModal = [&shown](QDialog& dialog) {
            shown = dialog.findChild<QComboBox*>(QStringLiteral("cmbEngine"))->currentText();
            return int(QDialog::Rejected);
        };
        f->Trigger("mnuFileExport");
        QCOMPARE(shown, QString::fromLatin1(ProfileOf(engine).Title));
        // A declined dialog exports nothing, so the status bar must not report anything.
        QVERIFY(f->window->statusBar()->currentMessage().isEmpty());
    }

    void theDialogStartsWithTheScriptWindowsFrameRate() {
        f->LoadLines({"abc"});
        SetScriptCheckEngine(Engine::IoRtcw);
        // 125 is set for the script check and has to arrive in the dialog's own box without anyone
        // typing it there.
        SetScriptCheckMaxFps(125);
        int shown = 0;
        f->window->RunModal = [&shown](QDialog& dialog) {
            shown = dialog.findChild<QSpinBox*>(QStringLiteral("txtMaxFps"))->value();
            return int(QDialog::Rejected);
        };
        f->Trigger("mnuFileExport");
        QCOMPARE(shown, 125);
        SetScriptCheckEngine(Engine::Retail);
    }

  private:
    std::unique_ptr<MainWindowFixture> f;
    // Created once with the test object and shared by its tests, so files written there need names
    // that do not clash; the folder is removed when the object goes.
    QTemporaryDir folder_;
};

} // namespace cmq

QTEST_MAIN(cmq::ExportCommandTest)
#include "export_command_test.moc"
