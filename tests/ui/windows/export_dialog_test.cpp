/*
 * Exports a five-frame script through ExportDialog into a temporary folder, then checks the
 * decoded image, the questions asked and the state of the controls. Tests queue the answers for
 * file dialogs and message boxes first, because the whole export runs inside the click on OK; the
 * results can be compared as soon as PressOK returns. Tests that act during an export do so from
 * the progress bar's valueChanged signal. A new dialog, folder and set of services is made for
 * each data row.
 */
#include "export_dialog.h"

#include "frame_renderer.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace cmq;
using namespace cmq::testing;
using namespace Qt::StringLiterals;

namespace {

// Five frames whose Times are multiples of 20 steps, so that their delays at the game's pace
// are whole hundredths of a second in proportion to them.
AnimationScript FiveLines() {
    AnimationScript script;
    const char* times[] = {"20", "60", "40", "80", "40"};
    int n = 0;
    for (const char* time : times) {
        // The number at the end makes each frame's text different. The ^2 before it is a color
        // code, so the first line shows "frame1" in two colors.
        script.AppendLine({"^1frame^2" + std::to_string(++n), time, "[none]"});
    }
    return script;
}

// Sizes and Delays run in parallel, with one entry for each frame that could be read.
struct Decoded {
    QByteArray Format;
    QList<int> Delays;
    QList<QSize> Sizes;
};

Decoded Decode(const QString& path) {
    QImageReader reader(path);
    Decoded decoded{reader.format(), {}, {}};
    // read() moves on by one frame per call and returns a null image after the last, or at once
    // for a file it can't read, which leaves both lists empty.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        decoded.Sizes << frame.size();
        // Asked after read(), so the value is the time the frame just read stays on screen, in
        // milliseconds.
        decoded.Delays << reader.nextImageDelay();
    }
    return decoded;
}

// Selects by the item's data, so the tests depend neither on the order of the entries nor on their
// wording. A missing value fails the test, but returns only from this helper.
void Choose(QComboBox* box, int data) {
    const int index = box->findData(data);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

} // namespace

using CancelAction = std::function<void(QDialog&)>;

// QTest's data columns carry their values by meta type. The macro specializes a template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(CancelAction)
Q_DECLARE_METATYPE(cmq::MessageAnswer)
Q_DECLARE_METATYPE(cmq::ExportFormat)
Q_DECLARE_METATYPE(cmq::ExportPace)
Q_DECLARE_METATYPE(cmq::Engine)

class ExportDialogTest : public QObject {
    Q_OBJECT

  private slots:
    // A failure here makes QtTest skip all the tests, so a missing plugin is reported once instead
    // of as many puzzling decode errors.
    void initTestCase() {
        QVERIFY2(QImageReader::supportedImageFormats().contains("webp"),
                 "Qt's WebP plugin is missing (scripts/install-deps)");
    }
    // The order matters: the dialog is built last, from the services of this row. Replacing
    // folder_ also deletes the previous row's folder with its files.
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        dialog_ = std::make_unique<ExportDialog>(FiveLines(), services_, ExportSetup{});
    }
    void cleanup() {
        // The dialog goes first, so that anything it asks of the services while being destroyed is
        // still counted by the check below.
        dialog_.reset();
        QVERIFY(!scripted_->Unexpected());
    }

    void exportsEveryFrameAtTheChosenPace_data() {
        QTest::addColumn<ExportFormat>("format");
        QTest::addColumn<ExportPace>("pace");
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("decodedAs");
        QTest::addColumn<QList<int>>("delays");
        // At the editor's pace every frame lasts 100 ms, whatever its Time says.
        const QList<int> editor = {100, 100, 100, 100, 100};
        using enum ExportFormat;
        using enum ExportPace;
        QTest::newRow("GIF at the editor's pace") << Gif << Editor << Engine::Retail << 1 << "wave"
                                                  << "wave.gif" << QByteArray("gif") << editor;
        QTest::newRow("WebP at the editor's pace")
            << WebP << Editor << Engine::Retail << 1 << "wave"
            << "wave.webp" << QByteArray("webp") << editor;
        // 11 ms frames at retail's 85 fps, half a frame a wait step.
        QTest::newRow("GIF at retail's pace")
            << Gif << Game << Engine::Retail << 1 << "wave.gif"
            << "wave.gif" << QByteArray("gif") << QList<int>{110, 330, 220, 440, 220};
        // 13 ms frames at iortcw's 76 fps.
        QTest::newRow("WebP at iortcw's pace")
            << WebP << Game << Engine::IoRtcw << 1 << "wave.webp"
            << "wave.webp" << QByteArray("webp") << QList<int>{130, 390, 260, 520, 260};
        // The extension is matched without regard to case, and the name is written just as it was
        // typed.
        QTest::newRow("the name's extension beats the chosen format")
            << Gif << Editor << Engine::Retail << 1 << "wave.WebP"
            << "wave.WebP" << QByteArray("webp") << editor;
        // An extension that is not an export format counts as part of the name, so the right one
        // is added and not swapped in.
        QTest::newRow("another extension gets the format's")
            << WebP << Editor << Engine::Retail << 1 << "wave.png"
            << "wave.png.webp" << QByteArray("webp") << editor;
        QTest::newRow("twice the size") << Gif << Editor << Engine::Retail << 2 << "big"
                                        << "big.gif" << QByteArray("gif") << editor;
    }

    void exportsEveryFrameAtTheChosenPace() {
        QFETCH(ExportFormat, format);
        QFETCH(ExportPace, pace);
        QFETCH(Engine, engine);
        QFETCH(int, scale);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, decodedAs);
        QFETCH(QList<int>, delays);
        Choose(Control<QComboBox>("cmbFormat"), int(format));
        Choose(Control<QComboBox>("cmbPace"), int(pace));
        Choose(Control<QComboBox>("cmbEngine"), int(engine));
        Choose(Control<QComboBox>("cmbScale"), scale);
        // Has to be queued before OK is pressed, since the file dialog is answered during the
        // click.
        scripted_->Files->QueueFileName(InFolder(typed));

        PressOK();

        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QCOMPARE(dialog_->WrittenPath(), InFolder(written));
        // Also shows that the export leaves no second file beside the image.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{written});
        const Decoded decoded = Decode(InFolder(written));
        QCOMPARE(decoded.Format, decodedAs);
        QCOMPARE(decoded.Delays, delays);
        QCOMPARE(decoded.Sizes.size(), 5);
        // The expected height comes from a renderer of the same scale, so the test holds no pixel
        // sizes of its own.
        QCOMPARE(decoded.Sizes.first().height(), FrameRenderer(scale).Height());
        QVERIFY(dialog_->OutcomeText().contains(InFolder(written)));
        QVERIFY(scripted_->Messages->Requests().empty());
    }

    void theSaveDialogOffersTheFormatBesideTheScriptsFile() {
        // Replaces the dialog from init, because the folder and file name come in with the setup.
        // Both file dialogs are cancelled, so nothing is written to these paths.
        dialog_ = std::make_unique<ExportDialog>(
            FiveLines(), services_,
            ExportSetup{Engine::Retail, QStringLiteral("/saves"), QStringLiteral("/anims/wave")});
        Choose(Control<QComboBox>("cmbFormat"), int(ExportFormat::WebP));
        scripted_->Files->QueueCancel();

        PressOK();

        QCOMPARE(scripted_->Files->Calls().size(), size_t(1));
        const FileDialogCall& call = scripted_->Files->Calls().front();
        QVERIFY(call.Save);
        QCOMPARE(call.Request.Title, QStringLiteral("Export Animation"));
        QCOMPARE(call.Request.Filter, QStringLiteral("WebP image (*.webp)|*.webp"));
        QCOMPARE(call.Request.InitialFolder, QStringLiteral("/saves"));
        QCOMPARE(call.Request.FileName, QStringLiteral("/anims/wave.webp"));
        // A cancelled file dialog leaves the choices open for another try.
        QCOMPARE(dialog_->result(), 0);
        // An enabled OK button is the stronger sign that the dialog is still in use, as a result
        // of 0 is also what Rejected would give.
        QVERIFY(Control<QPushButton>("cmdOK")->isEnabled());
        QVERIFY(dialog_->OutcomeText().isEmpty());
        // Another format offers the same name with its own extension.
        Choose(Control<QComboBox>("cmbFormat"), int(ExportFormat::Gif));
        scripted_->Files->QueueCancel();
        PressOK();
        QCOMPARE(scripted_->Files->Calls().size(), size_t(2));
        QCOMPARE(scripted_->Files->Calls().back().Request.FileName,
                 QStringLiteral("/anims/wave.gif"));
        QCOMPARE(scripted_->Files->Calls().back().Request.Filter,
                 QStringLiteral("GIF image (*.gif)|*.gif"));
    }

    void anExistingFileIsReplacedOnlyOnYes_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("replaced");
        // Counts how often a file name is asked for. After No the user may pick another name,
        // which makes two.
        QTest::addColumn<size_t>("fileDialogs");
        QTest::newRow("Yes") << MessageAnswer::Yes << true << size_t(1);
        QTest::newRow("No asks again") << MessageAnswer::No << false << size_t(2);
        QTest::newRow("Cancel") << MessageAnswer::Cancel << false << size_t(1);
    }

    void anExistingFileIsReplacedOnlyOnYes() {
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, replaced);
        QFETCH(size_t, fileDialogs);
        const QString path = InFolder(QStringLiteral("wave.gif"));
        QVERIFY(WriteBytes(path, "old"));
        scripted_->Files->QueueFileName(path);
        scripted_->Messages->QueueAnswer(answer);
        // Only this answer opens the file dialog a second time. Cancelling it there ends the
        // attempt with the old file in place.
        if (answer == MessageAnswer::No) {
            scripted_->Files->QueueCancel();
        }

        PressOK();

        const auto& asked = scripted_->Messages->Requests();
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked.front().Text, QStringLiteral("File exists! Overwrite?\r\n") + path);
        QCOMPARE(asked.front().Buttons, MessageButtons::YesNoCancel);
        QCOMPARE(scripted_->Files->Calls().size(), fileDialogs);
        // Compares against the old bytes only; whether the new image is right is checked by the
        // export test above.
        QCOMPARE(ReadBytes(path) != "old", replaced);
        QCOMPARE(dialog_->result() == QDialog::Accepted, replaced);
    }

    void aCancelDuringTheExportLeavesTheOldFile_data() {
        QTest::addColumn<CancelAction>("cancel");
        // The progress value at which the cancel comes. There are five frames, so 5 means that
        // even after the last one is shown the old file can still be kept.
        QTest::addColumn<int>("atFrame");
        const CancelAction press([](QDialog& dialog) {
            QTest::mouseClick(Child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
        });
        QTest::newRow("Cancel pressed") << press << 1;
        QTest::newRow("Escape") << CancelAction([](QDialog& dialog) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }) << 1;
        QTest::newRow("window closed")
            << CancelAction([](QDialog& dialog) { dialog.close(); }) << 1;
        QTest::newRow("Cancel pressed at the middle frame") << press << 3;
        QTest::newRow("Cancel pressed at the last frame") << press << 5;
    }

    // The cancel is sent from inside the progress signal, while PressOK is still running. The Yes
    // queued below gets past the overwrite question, so only the cancel can save the old file.
    void aCancelDuringTheExportLeavesTheOldFile() {
        QFETCH(CancelAction, cancel);
        QFETCH(int, atFrame);
        const QString path = InFolder(QStringLiteral("wave.gif"));
        QVERIFY(WriteBytes(path, "old"));
        scripted_->Files->QueueFileName(path);
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        dialog_->show();
        // The dialog must really be on screen, because the checks during the export ask whether it
        // and its bar are visible.
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.get()));
        auto* bar = Control<QProgressBar>("prgExport");
        // Collects all values of the bar. The check after the export uses the largest, so
        // resetting the bar to a lower value afterwards does no harm.
        QList<int> shown;
        connect(bar, &QProgressBar::valueChanged, this, [&](int done) {
            shown << done;
            if (done == atFrame) {
                QVERIFY(bar->isVisible());
                QVERIFY(!Control<QPushButton>("cmdOK")->isEnabled());
                QVERIFY(!Control<QComboBox>("cmbFormat")->isEnabled());
                // This only asks for the stop. The dialog closes later, once the export has
                // noticed the request.
                cancel(*dialog_);
                // The export stops at its next frame; until then the dialog stays.
                QVERIFY(dialog_->isVisible());
            }
        });

        PressOK();

        // Each frame waits until it is shown, so the cancel stops the export at the next one.
        QCOMPARE(*std::max_element(shown.begin(), shown.end()), atFrame);
        QCOMPARE(ReadBytes(path), QByteArray("old"));
        // Hidden files are listed too, so that a leftover temporary file with a leading dot would
        // be found.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("wave.gif")});
        // Tells a stopped export from a dialog that was simply dismissed, since both end as
        // Rejected.
        QVERIFY(dialog_->WasCancelled());
        QVERIFY(dialog_->WrittenPath().isEmpty());
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->OutcomeText(), QStringLiteral("The export was cancelled."));
        QCOMPARE(scripted_->Messages->Requests().size(), size_t(1)); // the overwrite question
    }

    void theBarShowsEachFrameAndCancelStaysToTheLast() {
        scripted_->Files->QueueFileName(InFolder(QStringLiteral("wave.gif")));
        auto* bar = Control<QProgressBar>("prgExport");
        auto* cmdCancel = Control<QPushButton>("cmdCancel");
        QStringList shown;
        connect(bar, &QProgressBar::valueChanged, this, [&](int done) {
            // Leaves out the reset to zero, which shows no frame.
            if (done > 0) {
                // Adds a mark when Cancel is disabled, so the one list comparison below checks
                // both the text and the button for each frame.
                shown << bar->text() + (cmdCancel->isEnabled() ? QString() : u" (no cancel)"_s);
            }
        });

        PressOK();

        QCOMPARE(shown, (QStringList{"Frame 1 of 5", "Frame 2 of 5", "Frame 3 of 5", "Frame 4 of 5",
                                     "Frame 5 of 5"}));
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QVERIFY(cmdCancel->isEnabled());
        // isHidden() and not isVisible(): this test never shows the dialog, so the bar would count
        // as not visible in any case.
        QVERIFY(bar->isHidden());
    }

    void aFolderThatCannotBeWrittenShowsTheError() {
        // A plain file used as if it were a folder makes the save fail whatever rights the test
        // runs with.
        const QString notFolder = InFolder(QStringLiteral("plain.txt"));
        QVERIFY(WriteBytes(notFolder, "text"));
        const QString path = notFolder + QStringLiteral("/wave.gif");
        scripted_->Files->QueueFileName(path);
        dialog_->show();

        PressOK();

        const auto& told = scripted_->Messages->Requests();
        QCOMPARE(told.size(), size_t(1));
        QCOMPARE(told.front().Icon, MessageIcon::Error);
        QCOMPARE(told.front().Title, QStringLiteral("Error"));
        const QStringList lines = told.front().Text.split(QStringLiteral("\r\n"));
        // Must come before the lines are read by index, because a shorter message would put
        // lines[3] out of range.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("Error saving script!"));
        QCOMPARE(lines[1], path);
        // The reason for the failure may differ between systems, so it only has to be there.
        QVERIFY(!lines[3].trimmed().isEmpty());
        // The dialog stays for another folder, its choices usable again.
        QVERIFY(dialog_->isVisible());
        QVERIFY(Control<QPushButton>("cmdOK")->isEnabled());
        QVERIFY(!Control<QProgressBar>("prgExport")->isVisible());
        QVERIFY(dialog_->OutcomeText().isEmpty());
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("plain.txt")});
    }

    void theGameMattersOnlyAtItsPace_data() {
        QTest::addColumn<Engine>("engine");
        QTest::newRow("retail") << Engine::Retail;
        QTest::newRow("iortcw") << Engine::IoRtcw;
        QTest::newRow("rtcwpro") << Engine::RtcwPro;
    }

    // The engine from the setup is selected from the start, even while its box is disabled.
    // Changing the pace only enables the box and leaves the choice alone.
    void theGameMattersOnlyAtItsPace() {
        QFETCH(Engine, engine);
        dialog_ =
            std::make_unique<ExportDialog>(FiveLines(), services_, ExportSetup{engine, {}, {}});
        auto* cmbEngine = Control<QComboBox>("cmbEngine");
        QCOMPARE(cmbEngine->currentData().toInt(), int(engine));
        QCOMPARE(cmbEngine->currentText(), QString::fromLatin1(ProfileOf(engine).Title));
        QCOMPARE(dialog_->Options().Pace, ExportPace::Editor);
        QVERIFY(!cmbEngine->isEnabled());
        Choose(Control<QComboBox>("cmbPace"), int(ExportPace::Game));
        QVERIFY(cmbEngine->isEnabled());
        QCOMPARE(dialog_->Options().Game.Id, engine);
        QCOMPARE(dialog_->Options().Scale, 1);
        QCOMPARE(dialog_->Format(), ExportFormat::Gif);
    }

    void tabReachesEveryControlAndEnterPressesOK() {
        // Keyboard focus works only in an active window, so showing the dialog is not enough.
        ShowActive();
        // Tab passes over disabled controls, and at the editor's pace cmbEngine is one of them.
        Choose(Control<QComboBox>("cmbPace"), int(ExportPace::Game));
        const QStringList order = {"cmbFormat", "cmbPace", "cmbEngine", "txtMaxFps",
                                   "cmbScale",  "cmdOK",   "cmdCancel"};
        QWidget* focused = Control<QWidget>("cmbFormat");
        focused->setFocus();
        QStringList reached;
        // Runs one round more than there are controls, eight for seven, to see Tab come back to
        // the first.
        for (qsizetype i = 0; i <= order.size(); ++i) {
            focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            reached << focused->objectName();
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QCOMPARE(reached, order + QStringList{"cmbFormat"});
        // The first five names are the choices, without the two buttons. Each Enter opens a file
        // dialog, and cancelling it keeps the export dialog open for the next control.
        for (const QString& name : order.mid(0, 5)) {
            scripted_->Files->QueueCancel();
            QTest::keyClick(Control<QWidget>(qPrintable(name)), Qt::Key_Return);
        }
        QCOMPARE(scripted_->Files->Calls().size(), size_t(5));
    }

    void enterOnCancelCancels() {
        ShowActive();
        auto* cmdCancel = Control<QPushButton>("cmdCancel");
        cmdCancel->setFocus();
        // With the focus on Cancel, Enter must press that button and not OK, so no file dialog may
        // open.
        QTest::keyClick(cmdCancel, Qt::Key_Return);
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
        QVERIFY(scripted_->Files->Calls().empty());
        // No export was running, so there was nothing to cancel and there is no outcome to report.
        QVERIFY(!dialog_->WasCancelled());
        QVERIFY(dialog_->OutcomeText().isEmpty());
    }

  private:
    // Looks in the current dialog_, so it also works after a test has replaced the one from init.
    // Pointers fetched before that are no longer valid.
    template <class T> T* Control(const char* name) const { return Child<T>(dialog_.get(), name); }

    QString InFolder(const QString& name) const { return folder_->filePath(name); }

    // click() needs no mouse event, so it works on a dialog that was never shown, but does nothing
    // while the button is disabled. It returns only after the export has ended.
    void PressOK() const { Control<QPushButton>("cmdOK")->click(); }

    void ShowActive() const {
        dialog_->show();
        dialog_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    }

    // Members are destroyed in reverse order: the dialog first, then the folder, and the scripted
    // services last.
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ExportDialog> dialog_;
};

QTEST_MAIN(ExportDialogTest)
#include "export_dialog_test.moc"
