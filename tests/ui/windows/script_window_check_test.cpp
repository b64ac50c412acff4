/*
 * Tests the script window: the findings, size and warnings it shows for a script, and the files
 * its save commands write. A short script is checked by the time the constructor returns; a long
 * one goes to a worker, and tests wait for it with FinishCheck() or the Checked signal. Typing
 * starts a timer that the tests tick by hand. Answers to message boxes, file dialogs and the key
 * question are queued before the action that asks, and the recorded requests are compared
 * afterwards. The chosen engine outlives a window, so init() and cleanup() both set it to Retail.
 */
#include "script_text_edit.h"
#include "script_window.h"

#include "effect_engine.h"
#include "key_stepper.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>

#include <cerrno>
#include <cstring>

using namespace cmq;
using namespace cmq::testing;

namespace {

// The wizard's "Wave 2" then "Bounce" 5 on a 7-character name: too large for the retail game.
AnimationScript WizardAnimation() {
    // The effects run with a hook that agrees to each repeat, so the list goes through to its end.
    // The result is then copied with the empty times filled in.
    AnimationScript script;
    EffectHooks hooks;
    hooks.ConfirmRepeat = [](const std::string&, const std::string&) { return true; };
    RunEffectList("Quillon", "[QRX]", false, {{"Wave 2", "", ""}, {"Bounce", "5", ""}}, script,
                  hooks);
    // Its frames without a Time wait 15 anyway; with one set, the window shows no notices.
    AnimationScript timed;
    // The loop variable is a copy, so it can be changed and moved from while script stays as it
    // was.
    for (ScriptLine line : script.Lines()) {
        line.Time = line.Time.empty() ? DefaultTime : line.Time;
        timed.AppendLine(std::move(line));
    }
    return timed;
}

AnimationScript ScriptOf(const std::vector<ScriptLine>& lines) {
    AnimationScript script;
    for (const ScriptLine& line : lines) {
        script.AppendLine(line);
    }
    return script;
}

// Reads the model and not the view, so it works while the list is hidden or the window has not
// been shown.
QStringList Rows(const ScriptWindow& window) {
    const QAbstractItemModel* model = Child<QListView>(&window, "lstFindings")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        rows.append(model->index(row, 0).data().toString());
    }
    return rows;
}

// What the size label shows, in plain text.
QString Shown(const QLabel* label) {
    // The label holds rich text. Passing it through a document drops the tags and turns line
    // breaks into '\n', which the headline tests rely on.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Whether the piece of the size label that holds part is in bold.
bool IsBold(const QLabel* label, const QString& part) {
    QTextDocument document;
    document.setHtml(label->text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of text in one format, so part has to lie within a single run to be
        // found.
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().text().contains(part)) {
                return fragment.fragment().charFormat().fontWeight() >= QFont::Bold;
            }
        }
    }
    // The missing text is logged because the false returned next is also the answer for text that
    // is there but not bold.
    qWarning("no %s in the label", qPrintable(part));
    return false;
}

// The text box's content as Save writes it: CR LF line ends and one after the last line.
QByteArray SavedBytes(const ScriptWindow& window) {
    // Reads the text box at the time of the call, so edits made before it are included.
    return QByteArray::fromStdString(Child<ScriptTextEdit>(&window, "txtScript")->Text("\r\n")) +
           "\r\n";
}

// Long enough to be checked in the background; its first line shows as blanks in the retail
// game and as "UnnamedPlayer" in iortcw.
AnimationScript LongScriptWithBlankName() {
    AnimationScript script;
    script.AppendLine({"", "15", ""});
    for (int i = 0; i < 5000; ++i) {
        // The number at the end makes the names differ from one another. i = 7 gives "^7Quillon7",
        // the name aLongEditedTextIsCheckedInTheBackground looks for.
        script.AppendLine({"^" + std::to_string(i % 10) + "Quillon" + std::to_string(i), "15", ""});
    }
    return script;
}

// The same blank name gets this row from the retail check and the next one from iortcw's, so the
// row shown tells which engine made the verdict.
const QString BlanksRow = QStringLiteral("Line 1: The name shows as blanks only");
const QString UnnamedRow = QStringLiteral(
    "Line 1: The name has no visible character: the player shows as \"UnnamedPlayer\"");

QString ChainQuestion(qsizetype bytes) {
    return QStringLiteral("The script has %1 bytes, more than the retail game runs (16383). Save "
                          "it as a chain of files that run one after another?")
        .arg(bytes);
}

void DoubleClickRow(QListView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    // A row scrolled out of sight has its rectangle outside the viewport, where a click would miss
    // it. The list must be shown for the rectangle to mean anything.
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    // As the window system sends it: a click, then the double click and its release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Mouse events go to the viewport, not to the list, since visualRect() gives viewport
    // coordinates.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

// Where the quoted name of the set name line that holds name ends, before its quote.
TextPosition EndOfName(const ScriptTextEdit& text, const std::string& name) {
    // The quotes are part of the search so that "^7Quillon7" does not match the start of
    // "^7Quillon77".
    const std::string quoted = "\"" + name + "\"";
    for (size_t line = 0; line < text.Lines().Count(); ++line) {
        const std::string_view shown = text.Lines().Line(line);
        if (const size_t at = shown.find(quoted); at != std::string_view::npos) {
            // For set name "abc" the opening quote is at 9 and the quoted name has 5 characters: 9
            // + 5 - 1 = 13, the closing quote. Text typed there ends up inside the name.
            return {line, at + quoted.size() - 1};
        }
    }
    qWarning("no line holds %s", name.c_str());
    // The start of the text, so a failed search still gives a valid position.
    return {};
}

// The bytes the size label counts: "123/16383 bytes, ...".
int ByteCount(const QString& summary) {
    // The text is cut at the first '/' and then after its last blank, so the count has to begin
    // the label or follow a blank. Anything that is not a number gives 0.
    return summary.section(u'/', 0, 0).section(u' ', -1).toInt();
}

} // namespace

// Lets the enum be a column type in the data tables and be read with QFETCH. The macro has to
// stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(cmq::MessageAnswer)

class ScriptWindowCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        // Set before a window is made, because a new window opens with the engine chosen last.
        SetScriptCheckEngine(Engine::Retail);
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
        QVERIFY(folder_.isValid());
    }

    // A long script's findings arrive later, as the check makes them, and only once.
    void longScriptsFindingsFollow_data() {
        QTest::addColumn<bool>("waitForIt");
        QTest::newRow("delivered by the event loop") << false;
        QTest::newRow("waited for") << true;
    }

    void longScriptsFindingsFollow() {
        QFETCH(bool, waitForIt);
        const AnimationScript script = LongScriptWithBlankName();
        ScriptWindow window(script, AppSettings{}, services_);
        // The spy is attached before the event loop runs again, so a signal that the loop delivers
        // cannot be missed.
        QSignalSpy checked(&window, &ScriptWindow::Checked);
        // The constructor has returned with the check still open; the list stays empty until there
        // is a verdict.
        QVERIFY(window.Checking());
        QVERIFY(Rows(window).isEmpty());

        if (waitForIt) {
            // Ends the check without the event loop, which leaves the question of a second
            // delivery to the lines below.
            window.FinishCheck();
        } else {
            // The minute is an upper bound: wait() returns as soon as the signal comes.
            QVERIFY(checked.wait(60000));
        }
        // Lets the worker end and then handles whatever it has posted. A verdict delivered again
        // after FinishCheck() would raise the count below to 2.
        QVERIFY(QThreadPool::globalInstance()->waitForDone());
        QCoreApplication::processEvents();

        QCOMPARE(checked.count(), 1);
        QVERIFY(!window.Checking());
        const QStringList rows = Rows(window);
        // The same check made directly on the script gives the expected number, so nothing is lost
        // on the way through the worker and the model.
        QCOMPARE(static_cast<size_t>(rows.size()), CheckScript(script).Findings.size());
        QCOMPARE(rows.front(), BlanksRow);
        QVERIFY(Shown(Child<QLabel>(&window, "lblScriptSize")).contains(u"/16383 bytes, "));
    }

    // The engine changed while the first check runs: only the newer verdict is shown.
    void aCheckOverTakenByAnotherIsDropped() {
        ScriptWindow window(LongScriptWithBlankName(), AppSettings{}, services_);
        QSignalSpy checked(&window, &ScriptWindow::Checked);
        QVERIFY(window.Checking());
        auto* engines = Child<QComboBox>(&window, "cmbEngine");
        // Changing the engine starts a second check while the first may still be running on the
        // worker.
        engines->setCurrentIndex(engines->findText(QStringLiteral("iortcw")));

        window.FinishCheck();
        // The overtaken check has to end too: its late result would add a second signal or put the
        // retail row back in the list.
        QVERIFY(QThreadPool::globalInstance()->waitForDone());
        QCoreApplication::processEvents();

        QCOMPARE(checked.count(), 1);
        QCOMPARE(Rows(window).front(), UnnamedRow);
        QVERIFY(Shown(Child<QLabel>(&window, "lblScriptSize")).contains(u"/131071 bytes, "));
    }

    // The check goes on with its own copy of the script after the window and the script
    // it was opened on are gone.
    void closingDuringTheCheckLeavesTheCheckItsScript() {
        {
            // Held by pointer so that the script can be destroyed while the window that was given
            // it still exists.
            auto script = std::make_unique<AnimationScript>(LongScriptWithBlankName());
            ScriptWindow window(*script, AppSettings{}, services_);
            QVERIFY(window.Checking());
            // The script goes first, and the window follows at the end of the block without
            // FinishCheck() having been called.
            script.reset();
        }
        // Waits for a worker that may still be reading its copy, then handles events that might be
        // meant for the closed window.
        QVERIFY(QThreadPool::globalInstance()->waitForDone());
        QCoreApplication::processEvents();
        // A window opened afterwards must still get its own verdict from the same thread pool.
        ScriptWindow next(LongScriptWithBlankName(), AppSettings{}, services_);
        next.FinishCheck();
        QCOMPARE(Rows(next).front(), BlanksRow);
    }

    void cleanScriptShowsItsSizeAndNoFindings() {
        // The waits add up to 20 + 30 = 50 steps, and the expected time counts two steps to a
        // frame: 25 frames of 11 ms are 275 ms, shown as 0.28. 85 frames per second give 1000 / 85
        // = 11 ms in whole milliseconds, and 1000 / 11 = 90.9 is the rate shown.
        ScriptWindow window(ScriptOf({{"^1Quillon", "20", ""}, {"^4[QRX]", "30", ""}}),
                            AppSettings{}, services_);

        QCOMPARE(Rows(window), QStringList());
        auto* label = Child<QLabel>(&window, "lblScriptSize");
        QCOMPARE(Shown(label), QStringLiteral("%1/16383 bytes, 2 frames, 50 wait steps, 0.28 "
                                              "seconds at 90.9 frames per second (11 ms "
                                              "frames); no findings")
                                   .arg(SavedBytes(window).size()));
        QVERIFY(!IsBold(label, QStringLiteral("bytes")));
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // all of them here, as the window is not shown.
        QVERIFY(Child<QLabel>(&window, "imgScriptSize")->isHidden());
        // No empty box where the findings would be.
        QVERIFY(Child<QListView>(&window, "lstFindings")->isHidden());
    }

    void flaggedLinesAreListedWithTheirLine() {
        // The first line has nothing to report; each of the other four has one fault of its own.
        // "\351" is the single byte 0xE9, which the finding shows as the character U+00E9.
        ScriptWindow window(ScriptOf({{"^1Quillon", "15", ""},
                                      {"a;b", "15", ""},
                                      {"^1Q", "1", ""},
                                      {"caf\351", "15", ""},
                                      {"x%", "15", ""}}),
                            AppSettings{}, services_);
        // Checks the model against the rules for item models as it is used, and reports a breach
        // as a failure of this test.
        QAbstractItemModelTester tester(Child<QListView>(&window, "lstFindings")->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(
            Rows(window),
            QStringList({
                QStringLiteral("Line 2: The game refuses a name holding ';': the player shows as "
                               "\"UnnamedPlayer\""),
                QStringLiteral("Line 3: A wait below 2 can keep this frame from reaching "
                               "the other players"),
                QStringLiteral("Line 4: The game deletes every character above 127 (\"") +
                    QChar(0xE9) + QStringLiteral("\")"),
                QStringLiteral("Line 5: Other players see '.' in place of each '%': the server "
                               "reads every name with its '%' turned into '.'"),
            }));
        auto* label = Child<QLabel>(&window, "lblScriptSize");
        // Findings about single lines are counted in the label, but they bring neither bold text
        // nor the warning picture.
        QVERIFY(Shown(label).endsWith(QStringLiteral(" ms frames); 4 findings")));
        QVERIFY(!IsBold(label, QStringLiteral("findings")));
        QVERIFY(Child<QLabel>(&window, "imgScriptSize")->isHidden());
    }

    void scriptTooLargeForRetailIsWarnedAbout() {
        ScriptWindow window(WizardAnimation(), AppSettings{}, services_);
        const qsizetype bytes = SavedBytes(window).size();
        // Makes sure that the animation is past the limit, without which the rest would test
        // nothing.
        QVERIFY(bytes > 16383);

        // The line findings come first, then those of the whole script.
        const QStringList rows = Rows(window);
        // As the line findings come first, their number is also the index of the first finding
        // about the whole script.
        const qsizetype lineRows = std::count_if(rows.begin(), rows.end(), [](const QString& row) {
            return row.startsWith(QStringLiteral("Line "));
        });
        QVERIFY(lineRows > 0);
        QCOMPARE(rows.mid(lineRows).size(), 3);
        QCOMPARE(rows.at(lineRows), QStringLiteral("The script has %1 bytes: the retail game does "
                                                   "not run a script over 16383 bytes")
                                        .arg(bytes));
        QVERIFY(rows.at(lineRows + 1).startsWith(QStringLiteral("Keys and console commands")));
        QVERIFY(rows.at(lineRows + 2).startsWith(QStringLiteral("A player who is loading")));
        auto* label = Child<QLabel>(&window, "lblScriptSize");
        // The headline stands on a line of its own before the usual size text, and it alone is
        // bold.
        QVERIFY2(Shown(label).startsWith(
                     QStringLiteral("Too large for the retail game (over 16383 bytes): Save can "
                                    "write it as a chain of files.\n%1/16383 bytes, ")
                         .arg(bytes)),
                 qPrintable(Shown(label)));
        QVERIFY(IsBold(label, QStringLiteral("Too large")));
        QVERIFY(!IsBold(label, QStringLiteral("frames")));
        QVERIFY(!Child<QLabel>(&window, "imgScriptSize")->isHidden());
    }

    void doubleClickSelectsTheFindingsLine() {
        // Enough clean lines to pass the retail limit, with one short wait at line 5.
        std::vector<ScriptLine> lines;
        // A frame takes about 38 bytes as saved, so 700 of them come to roughly 26600, well over
        // 16383. That adds the two findings about the whole script.
        for (int p = 1; p <= 700; ++p) {
            lines.push_back({"^1Quillon^4[QRX]", p == 5 ? "1" : "15", ""});
        }
        std::vector<int> selected;
        // The last argument is called with the position of the line to select, counted from 1; the
        // test just collects what it gets.
        ScriptWindow window(ScriptOf(lines), AppSettings{}, services_, nullptr,
                            [&selected](int position) { selected.push_back(position); });
        window.show();
        // The clicks need row rectangles, and the list has them once it has been laid out in a
        // shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = Child<QListView>(&window, "lstFindings");
        // All 700 look the same; then the short wait; then the script's size and its chain.
        QCOMPARE(list->model()->rowCount(), 4);

        DoubleClickRow(list, 1);
        QCOMPARE(selected, std::vector<int>{5});
        // The script-wide finding has no line to select.
        DoubleClickRow(list, 2);
        QCOMPARE(selected, std::vector<int>{5});
        DoubleClickRow(list, 0);
        QCOMPARE(selected, (std::vector<int>{5, 1}));
    }

    void doubleClickWithoutSelectLineDoesNothing() {
        // No selection callback is passed here, so a double click has nothing to call. It must
        // neither crash nor put up a message.
        ScriptWindow window(ScriptOf({{"^1Q", "1", ""}}), AppSettings{}, services_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DoubleClickRow(Child<QListView>(&window, "lstFindings"), 0);
        QVERIFY(scripted_->Messages->Requests().empty());
    }

    void theHeadlineComesFirstInBold() {
        // 466 frames of 15 make 6990 wait steps. At two steps to a frame that is 3495 frames of 11
        // ms, or 38.4 seconds, shown as "about 38 s".
        std::vector<ScriptLine> lines(465, {"^1Quillon", "15", ""});
        lines.push_back({"^2[QRX]", "15", ""});
        ScriptWindow window(ScriptOf(lines), AppSettings{}, services_);
        auto* player = Child<QLabel>(&window, "lblPlayer");
        const QString headline =
            QStringLiteral("While it runs (about 38 s), your keys and console commands wait.");
        QVERIFY2(Shown(player).startsWith(headline + u'\n'), qPrintable(Shown(player)));
        QVERIFY(IsBold(player, headline));
        QVERIFY(Shown(player).contains(
            QStringLiteral("The name you keep is the last frame's, \"^2[QRX]\"")));
        QVERIFY(!IsBold(player, QStringLiteral("The name you keep")));
        // A script without frames has no warning to give. The temporary window lives until the end
        // of the statement, so the label can still be asked.
        QVERIFY(ScriptWindow(AnimationScript{}, AppSettings{}, services_)
                    .findChild<QLabel*>(QStringLiteral("lblPlayer"))
                    ->isHidden());
    }

    void theEngineChosenRechecksAndIsKeptForTheRun() {
        const AnimationScript script = ScriptOf({{"", "15", ""}, {"ok", "15", ""}});
        const QString blanks = QStringLiteral("Line 1: The name shows as blanks only");
        const QString unnamed = QStringLiteral("Line 1: The name has no visible character: the "
                                               "player shows as \"UnnamedPlayer\"");
        {
            // The inner block destroys this window before the next is opened, so the second can
            // learn the engine just from what was kept outside the windows.
            ScriptWindow window(script, AppSettings{}, services_);
            auto* engines = Child<QComboBox>(&window, "cmbEngine");
            QCOMPARE(engines->count(), 3);
            QCOMPARE(engines->currentText(), QStringLiteral("Retail 1.4 (and RtcwPub)"));
            QCOMPARE(Rows(window), QStringList{blanks});

            // With a script this short the new verdict is there when setCurrentIndex() returns; no
            // wait is needed.
            engines->setCurrentIndex(engines->findText(QStringLiteral("iortcw")));
            QCOMPARE(Rows(window), QStringList{unnamed});
            QVERIFY(Shown(Child<QLabel>(&window, "lblScriptSize")).contains(u"/131071 bytes, "));
        }
        QCOMPARE(ScriptCheckEngine(), Engine::IoRtcw);
        ScriptWindow again(script, AppSettings{}, services_);
        QCOMPARE(Child<QComboBox>(&again, "cmbEngine")->currentText(), QStringLiteral("iortcw"));
        QCOMPARE(Rows(again), QStringList{unnamed});
    }

    void iortcwRunsWhatRetailWouldChain() {
        // The same animation is too large for retail but within iortcw's 131071 bytes, so the
        // window shows no warning picture.
        SetScriptCheckEngine(Engine::IoRtcw);
        ScriptWindow window(WizardAnimation(), AppSettings{}, services_);
        QVERIFY(SavedBytes(window).size() > 16383);
        QVERIFY(Child<QLabel>(&window, "imgScriptSize")->isHidden());
        scripted_->Files->QueueFileName(folder_.filePath(QStringLiteral("quillon.cfg")));

        window.SaveGameScript();

        // An empty list means that the chain was not offered; the text went into one file, byte
        // for byte.
        QVERIFY(scripted_->Messages->Requests().empty());
        QCOMPARE(ReadBytes(folder_.filePath(QStringLiteral("quillon.cfg"))), SavedBytes(window));
    }

    void keySteppedSaveWritesTheRingForTheKeyGiven() {
        ScriptWindow window(
            ScriptOf({{"^1Quil", "15", ""}, {"a;b", "15", ""}, {"^2lon", "15", ""}}), AppSettings{},
            services_);
        // One answer for each prompt on the way: the key to bind, the notice about the frame left
        // out, and the file name.
        scripted_->Input->QueueAnswer(QStringLiteral("MOUSE2"));
        scripted_->Messages->QueueAnswer(MessageAnswer::Ok);
        const QString path = folder_.filePath(QStringLiteral("step.cfg"));
        scripted_->Files->QueueFileName(path);

        Child<QAction>(&window, "mnuSaveStepper")->trigger();

        // The '&' marks the letter for Alt and is not part of the visible text.
        QCOMPARE(Child<QAction>(&window, "mnuSaveStepper")->text().remove(u'&'),
                 QStringLiteral("Save as key-stepped script"));
        QCOMPARE(scripted_->Input->Requests().size(), size_t{1});
        QCOMPARE(scripted_->Input->Requests()[0].Title,
                 QStringLiteral("Save as key-stepped script"));
        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{1});
        // "a;b" cannot be kept, because a ';' inside the quoted command would end the set name
        // early.
        QCOMPARE(requests[0].Text, QStringLiteral("line 2: a key-stepped frame cannot hold ';', "
                                                  "'\"' or a line break: the frame is left out"));
        QCOMPARE(scripted_->Files->Calls().size(), size_t{1});
        QCOMPARE(scripted_->Files->Calls()[0].Request.Title, QStringLiteral("Save Script"));
        const QByteArray written = ReadBytes(path);
        // The two frames left are numbered without a gap and form a ring. A key press runs cmqn,
        // which sets one name and points cmqn at the other frame, so after cmq2 comes cmq1 again.
        QVERIFY2(written.endsWith("set cmq1 \"set name ^1Quil; set cmqn vstr cmq2\"\r\n"
                                  "set cmq2 \"set name ^2lon; set cmqn vstr cmq1\"\r\n"
                                  "set cmqn \"vstr cmq1\"\r\n"
                                  "bind MOUSE2 \"vstr cmqn\"\r\n"),
                 written.constData());
        // The key sets the pace, so the waits of the script are not written.
        QVERIFY(!written.contains("wait"));
    }

    // A long script's own copy is made after the window shows: the key stepper writes from it
    // what the script gives, with the script the window was opened on gone.
    void keySteppedSaveOfALongScriptAfterItsScriptIsGone() {
        auto script = std::make_unique<AnimationScript>(LongScriptWithBlankName());
        // A change far down the script shows whether the window took all of it, and not just the
        // beginning.
        QVERIFY(script->SetLineText(4000, "^3last"));
        // Built before the window is made, since the script is destroyed before the save.
        const std::string expected = BuildKeyStepper(*script, "F9").value().Text;
        ScriptWindow window(*script, AppSettings{}, services_);
        script.reset();
        scripted_->Input->QueueAnswer(QStringLiteral("F9"));
        // The blank first frame is left out, told in a notice; too long for the retail game,
        // the ring is saved as one file.
        scripted_->Messages->QueueAnswer(MessageAnswer::Ok);
        // The second message is the offer of a chain; No writes the ring to one file, which can
        // then be compared as a whole.
        scripted_->Messages->QueueAnswer(MessageAnswer::No);
        const QString path = folder_.filePath(QStringLiteral("step.cfg"));
        scripted_->Files->QueueFileName(path);

        window.SaveKeyStepper();

        QCOMPARE(ReadBytes(path), QByteArray::fromStdString(expected));
        // The save must not have disturbed the check that was started when the window opened.
        window.FinishCheck();
        QCOMPARE(Rows(window).front(), BlanksRow);
    }

    // A key the game has no name for binds nothing: it is refused, and the box comes back
    // with it so that it can be corrected.
    void keySteppedSaveRefusesAKeyTheGameHasNot() {
        ScriptWindow window(ScriptOf({{"a", "15", ""}}), AppSettings{}, services_);
        // Answers are used in the order they were queued: the refused key, Ok on the error, then a
        // key that is accepted.
        scripted_->Input->QueueAnswer(QStringLiteral("banana"));
        scripted_->Messages->QueueAnswer(MessageAnswer::Ok);
        scripted_->Input->QueueAnswer(QStringLiteral("kp_ins"));
        const QString path = folder_.filePath(QStringLiteral("step.cfg"));
        scripted_->Files->QueueFileName(path);

        window.SaveKeyStepper();

        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{1});
        QCOMPARE(
            requests[0].Text,
            QStringLiteral("The game has no key \"banana\". Give a key name such as F9, KP_INS "
                           "or MOUSE4, a single character such as k, or a key number such as "
                           "0x8f."));
        QCOMPARE(requests[0].Icon, MessageIcon::Error);
        const auto& asked = scripted_->Input->Requests();
        QCOMPARE(asked.size(), size_t{2});
        QCOMPARE(asked[0].DefaultAnswer, QStringLiteral("F9"));
        // The refused text comes back as the default answer, where the first question offers F9.
        QCOMPARE(asked[1].DefaultAnswer, QStringLiteral("banana"));
        // Key names are accepted in small letters and written to the file as typed.
        QVERIFY(ReadBytes(path).endsWith("bind kp_ins \"vstr cmqn\"\r\n"));

        // Cancel after a refusal ends it, writing nothing.
        scripted_->Input->QueueAnswer(QStringLiteral("F 9"));
        scripted_->Messages->QueueAnswer(MessageAnswer::Ok);
        scripted_->Input->QueueCancel();
        // The request lists keep growing over both saves: the second adds one message, while the
        // file dialog count stays at 1 because the cancel comes before it.
        window.SaveKeyStepper();
        QCOMPARE(scripted_->Messages->Requests().size(), size_t{2});
        QCOMPARE(scripted_->Files->Calls().size(), size_t{1});
    }

    // The player's com_maxfps beside the engine: every time follows it, and it is kept for the
    // run like the engine.
    void theMaxFpsBoxSetsTheFrameLength_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("shown"); // the box's value after the typing
        QTest::addColumn<QString>("summary");
        // The script of the test waits 50 steps, which is 25 frames. At 1 frame per second these
        // take 25 x 1000 ms = 25.00 seconds; at 125 they take 25 x 8 ms = 0.20.
        QTest::newRow("1") << QStringLiteral("1") << 1
                           << QStringLiteral("25.00 seconds at 1.0 frames per second (1000 ms "
                                             "frames)");
        QTest::newRow("85") << QStringLiteral("85") << 85
                            << QStringLiteral("0.28 seconds at 90.9 frames per second (11 ms "
                                              "frames)");
        QTest::newRow("125") << QStringLiteral("125") << 125
                             << QStringLiteral("0.20 seconds at 125.0 frames per second (8 ms "
                                               "frames)");
        // 25 frames of 1 ms are 0.025 seconds, which the label rounds to 0.03.
        QTest::newRow("1000") << QStringLiteral("1000") << 1000
                              << QStringLiteral("0.03 seconds at 1000.0 frames per second (1 ms "
                                                "frames)");
        // Refused as typed: the box keeps what it can hold.
        QTest::newRow("0 refused") << QStringLiteral("0") << 85
                                   << QStringLiteral("0.28 seconds at 90.9 frames per second");
        // The keys arrive one at a time: 1, 10 and 100 are accepted, and the last 1 is refused
        // because 1001 is over the maximum. The box stays at 100, so a frame is 10 ms.
        QTest::newRow("1001 refused")
            << QStringLiteral("1001") << 100
            << QStringLiteral("0.25 seconds at 100.0 frames per second (10 ms frames)");
        QTest::newRow("x refused") << QStringLiteral("x") << 85
                                   << QStringLiteral("0.28 seconds at 90.9 frames per second");
    }

    void theMaxFpsBoxSetsTheFrameLength() {
        QFETCH(QString, typed);
        QFETCH(int, shown);
        QFETCH(QString, summary);
        const AnimationScript script = ScriptOf({{"^1a", "25", ""}, {"^2b", "25", ""}});
        {
            ScriptWindow window(script, AppSettings{}, services_);
            auto* box = Child<QSpinBox>(&window, "txtMaxFps");
            QCOMPARE(box->value(), 85);
            QCOMPARE(box->minimum(), 1);
            QCOMPARE(box->maximum(), 1000);
            auto* edit = box->findChild<QLineEdit*>();
            // With the old value selected, the first key replaces it; otherwise the digits would
            // be added to "85".
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QCOMPARE(box->value(), shown);
            QVERIFY2(Shown(Child<QLabel>(&window, "lblScriptSize")).contains(summary),
                     qPrintable(Shown(Child<QLabel>(&window, "lblScriptSize"))));
        }
        // The window is gone by now, so this reads the value kept for the run. The window opened
        // next has to start from it.
        QCOMPARE(ScriptCheckGame().MaxFps, shown);
        ScriptWindow again(script, AppSettings{}, services_);
        QCOMPARE(Child<QSpinBox>(&again, "txtMaxFps")->value(), shown);
    }

    // The box follows the engine's own rate (iortcw's 76) until the user sets another.
    void theMaxFpsBoxFollowsTheEngineUntilSet() {
        ScriptWindow window(ScriptOf({{"a", "15", ""}}), AppSettings{}, services_);
        auto* engines = Child<QComboBox>(&window, "cmbEngine");
        auto* box = Child<QSpinBox>(&window, "txtMaxFps");
        engines->setCurrentIndex(engines->findText(QStringLiteral("iortcw")));
        QCOMPARE(box->value(), 76);
        // Still unset by the user, so the box moves on to the rate of this engine.
        engines->setCurrentIndex(engines->findText(QStringLiteral("RtcwPro")));
        QCOMPARE(box->value(), 85);
        // From here on the value counts as the user's, and the change of engine below must leave
        // it alone.
        box->setValue(125);
        engines->setCurrentIndex(engines->findText(QStringLiteral("iortcw")));
        QCOMPARE(box->value(), 125);
        QCOMPARE(ScriptCheckGame(), (GameSetup{Engine::IoRtcw, 125}));
        QVERIFY(Shown(Child<QLabel>(&window, "lblScriptSize")).contains(u"(8 ms frames)"));
    }

    // A script too large for iortcw is chained in parts as large as iortcw runs, not the
    // retail game's.
    void theChainIsSplitForTheEngineChosen() {
        SetScriptCheckEngine(Engine::IoRtcw);
        AnimationScript script;
        for (int i = 0; i < 4000; ++i) {
            // Comes to about 138900 bytes in all: past iortcw's 131071, yet small enough for two
            // parts.
            script.AppendLine(
                {"^" + std::to_string(i % 10) + "Quillon" + std::to_string(i), "15", ""});
        }
        ScriptWindow window(script, AppSettings{}, services_);
        window.FinishCheck();
        const QByteArray whole = SavedBytes(window);
        // The lower bound makes the chain necessary, the upper one keeps it at two files.
        QVERIFY(whole.size() > 131071 && whole.size() < 2 * 129000);
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        scripted_->Files->QueueFileName(folder_.filePath(QStringLiteral("quillon.cfg")));

        window.SaveGameScript();

        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files),
                 QStringList({"quillon.cfg", "quillon_2.cfg"}));
        // Far more than the 15000 bytes a part has for the retail game, so the split did follow
        // the engine.
        QVERIFY(ReadBytes(folder_.filePath(QStringLiteral("quillon.cfg"))).size() > 100000);
        // Parts stay 1383 bytes under the engine's limit. The same margin gives the retail part
        // size: 16383 - 1383 = 15000.
        QVERIFY(ReadBytes(folder_.filePath(QStringLiteral("quillon.cfg"))).size() <= 131071 - 1383);
    }

    void aChainWhoseLastPartsNameIsTooLongIsRefusedBeforeWriting() {
        // About 1.6 MB: more than 100 parts of the retail game's 15000 bytes.
        AnimationScript script;
        for (int i = 0; i < 6000; ++i) {
            script.AppendLine({std::to_string(i) + std::string(240, 'x'), "15", ""});
        }
        ScriptWindow window(script, AppSettings{}, services_);
        window.FinishCheck();
        // The last part has a three-digit number, so its name has 56 + 4 ("_" and digits) + 4
        // (".cfg") = 64 characters. The message allows a base of 55, which makes 63.
        const QString base(56, u'a');
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        scripted_->Files->QueueFileName(folder_.filePath(base + QStringLiteral(".cfg")));

        window.SaveGameScript();

        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{2});
        QVERIFY2(requests[1].Text.contains(QStringLiteral("Use a name of at most 55 characters "
                                                          "for this chain.")),
                 qPrintable(requests[1].Text));
        QCOMPARE(requests[1].Icon, MessageIcon::Error);
        // The longest name is tested before the first part is written, so a refusal leaves no half
        // chain behind.
        QVERIFY(QDir(folder_.path()).isEmpty());
    }

    void chainedSave_data() {
        QTest::addColumn<QString>("fileName");

        // All three rows must give the same two files: an extension is added when it is absent,
        // and ".CFG" becomes ".cfg".
        QTest::newRow("typed with .cfg") << QStringLiteral("quillon.cfg");
        QTest::newRow("typed without an extension") << QStringLiteral("quillon");
        QTest::newRow("extension in capitals") << QStringLiteral("quillon.CFG");
    }

    void chainedSave() {
        QFETCH(QString, fileName);
        ScriptWindow window(WizardAnimation(), AppSettings{}, services_);
        // The saved text is the text box's, edits included.
        AppendLine(Child<ScriptTextEdit>(&window, "txtScript"), QStringLiteral("say done"));
        const QByteArray whole = SavedBytes(window);
        // Over the limit for one file, and 100 bytes short of two full parts, so that the exec
        // line and a split between frames still fit into two.
        QVERIFY(whole.size() > 16383 && whole.size() <= 2 * 15000 - 100);
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        scripted_->Files->QueueFileName(folder_.filePath(fileName));

        Child<QAction>(&window, "mnuSave")->trigger();

        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files),
                 QStringList({"quillon.cfg", "quillon_2.cfg"}));
        const QByteArray first = ReadBytes(folder_.filePath(QStringLiteral("quillon.cfg")));
        const QByteArray last = ReadBytes(folder_.filePath(QStringLiteral("quillon_2.cfg")));
        QVERIFY(first.size() <= 15000);
        QVERIFY(last.size() <= 15000);
        const QByteArray exec = "exec quillon_2.cfg\r\n";
        // The first part ends with a whole frame, its wait included, and the next begins with a
        // set name: the split falls between frames.
        QVERIFY(first.endsWith("\r\nwait 15\r\n" + exec));
        QVERIFY(last.startsWith("set name \""));
        QVERIFY(last.endsWith("\r\nsay done\r\n"));
        QVERIFY(!last.contains("exec"));
        // Without the exec line the two parts joined are the saved text again, with no byte lost,
        // doubled or changed.
        QCOMPARE(first.chopped(exec.size()) + last, whole);

        const auto& requests = scripted_->Messages->Requests();
        // First the question whether to chain, then the notice that lists the files.
        QCOMPARE(requests.size(), size_t{2});
        QCOMPARE(requests[0].Text, ChainQuestion(whole.size()));
        QCOMPARE(requests[0].Title, QStringLiteral("Save script"));
        QCOMPARE(requests[0].Icon, MessageIcon::Question);
        QCOMPARE(requests[0].Buttons, MessageButtons::YesNoCancel);
        QCOMPARE(requests[1].Text,
                 QStringLiteral("The script was saved as a chain of 2 files:\r\nquillon.cfg\r\n"
                                "quillon_2.cfg\r\n\r\n\"exec quillon\" in the game plays the "
                                "whole animation."));
        QCOMPARE(requests[1].Icon, MessageIcon::Information);
        QCOMPARE(requests[1].Buttons, MessageButtons::Ok);
    }

    void chainOverwriteQuestion_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QStringList>("written"); // files now holding the new script

        const QStringList both{"quillon.cfg", "quillon_2.cfg"};
        QTest::newRow("Yes replaces both") << both << MessageAnswer::Yes << both;
        // The name picked in the dialog is free here; it is the second part that would replace a
        // file.
        QTest::newRow("any part existing asks")
            << QStringList{"quillon_2.cfg"} << MessageAnswer::Yes << both;
        QTest::newRow("No asks for another name")
            << both << MessageAnswer::No << QStringList{"other.cfg", "other_2.cfg"};
        QTest::newRow("Cancel writes nothing") << both << MessageAnswer::Cancel << QStringList();
    }

    void chainOverwriteQuestion() {
        QFETCH(QStringList, existing);
        QFETCH(MessageAnswer, answer);
        QFETCH(QStringList, written);
        for (const QString& name : existing) {
            QVERIFY(WriteBytes(folder_.filePath(name), "old content"));
        }
        ScriptWindow window(WizardAnimation(), AppSettings{}, services_);
        // The first Yes accepts the chain. The answer of the row is queued after it and goes to
        // the overwrite question.
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        scripted_->Files->QueueFileName(folder_.filePath(QStringLiteral("quillon.cfg")));
        scripted_->Messages->QueueAnswer(answer);
        // A second file name is queued for No alone, as cleanup() fails a test that leaves answers
        // unused.
        if (answer == MessageAnswer::No) {
            scripted_->Files->QueueFileName(folder_.filePath(QStringLiteral("other.cfg")));
        }

        window.SaveGameScript();

        const auto& requests = scripted_->Messages->Requests();
        // Stops here if the overwrite question did not come, before requests[1] is read.
        QVERIFY(requests.size() >= 2);
        // The first part it would replace is named.
        QCOMPARE(requests[1].Text, QStringLiteral("File Exists! Overwrite?\r\n") +
                                       folder_.filePath(existing.first()));
        QCOMPARE(requests[1].Title, QStringLiteral("Save script"));
        QCOMPARE(requests[1].Icon, MessageIcon::Question);
        QCOMPARE(requests[1].Buttons, MessageButtons::YesNoCancel);
        // Chain question, overwrite question and final notice make 3; Cancel ends after the
        // second. No also gives 3, so choosing another name does not bring the chain question
        // back.
        QCOMPARE(requests.size(), size_t{written.isEmpty() ? 2u : 3u});
        for (const QString& name : QDir(folder_.path()).entryList(QDir::Files)) {
            // Looks at the files that are there: one with the old text must not be in the list of
            // written files, and one with other text must be.
            const bool replaced = ReadBytes(folder_.filePath(name)) != "old content";
            QCOMPARE(replaced, written.contains(name));
        }
        // The loop above cannot notice a file that was not made at all, so the expected names are
        // looked up as well.
        for (const QString& name : written) {
            QVERIFY2(QFile::exists(folder_.filePath(name)), qPrintable(name));
        }
    }

    void baseNameTheGameCannotExec_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("baseName");

        QTest::newRow("blank") << QStringLiteral("my anim.cfg") << QStringLiteral("my anim");
        QTest::newRow("semicolon") << QStringLiteral("a;b.cfg") << QStringLiteral("a;b");
        QTest::newRow("accent") << QStringLiteral("qu\u00efllon.cfg")
                                << QStringLiteral("qu\u00efllon");
        QTest::newRow("outside the code page") << QStringLiteral("\u0430\u043d\u0438\u043c.cfg")
                                               << QStringLiteral("\u0430\u043d\u0438\u043c");
        // With the extension taken off nothing is left, and the message quotes an empty name.
        QTest::newRow("nothing before .cfg") << QStringLiteral(".cfg") << QString();
    }

    void baseNameTheGameCannotExec() {
        QFETCH(QString, fileName);
        QFETCH(QString, baseName);
        ScriptWindow window(WizardAnimation(), AppSettings{}, services_);
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        scripted_->Files->QueueFileName(folder_.filePath(fileName));

        window.SaveGameScript();

        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{2});
        // Just the beginning is compared, since the reason given after the colon is not the same
        // for all rows.
        QVERIFY2(requests[1].Text.startsWith(
                     QStringLiteral("The game cannot exec a file named \"%1\": ").arg(baseName)),
                 qPrintable(requests[1].Text));
        QCOMPARE(requests[1].Title, QStringLiteral("Save script"));
        QCOMPARE(requests[1].Icon, MessageIcon::Error);
        // The refusal ends the save; the file dialog is not opened a second time.
        QCOMPARE(scripted_->Files->Calls().size(), size_t{1});
        QVERIFY(QDir(folder_.path()).isEmpty());
    }

    void declinedChain_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("written");

        QTest::newRow("No saves one file as before") << MessageAnswer::No << true;
        QTest::newRow("Cancel saves nothing") << MessageAnswer::Cancel << false;
    }

    void declinedChain() {
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, written);
        ScriptWindow window(WizardAnimation(), AppSettings{}, services_);
        scripted_->Messages->QueueAnswer(answer);
        const QString path = folder_.filePath(QStringLiteral("quillon.cfg"));
        // With Cancel the file dialog must not open, so no name is queued for it.
        if (written) {
            scripted_->Files->QueueFileName(path);
        }

        window.SaveGameScript();

        QCOMPARE(scripted_->Messages->Requests().size(), size_t{1});
        QCOMPARE(scripted_->Files->Calls().size(), size_t{written ? 1u : 0u});
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files),
                 written ? QStringList{"quillon.cfg"} : QStringList());
        if (written) {
            QCOMPARE(ReadBytes(path), SavedBytes(window));
        }
    }

    void chainIsOfferedOnlyPastTheRetailLimit_data() {
        QTest::addColumn<int>("characters"); // one line, saved with a line end after it
        QTest::addColumn<bool>("asked");

        // The save adds CR LF after the one line: 16381 + 2 = 16383 bytes still fit, 16382 + 2 =
        // 16384 do not.
        QTest::newRow("exactly 16383 bytes") << 16381 << false;
        QTest::newRow("16384 bytes") << 16382 << true;
    }

    void chainIsOfferedOnlyPastTheRetailLimit() {
        QFETCH(int, characters);
        QFETCH(bool, asked);
        ScriptWindow window(AnimationScript{}, AppSettings{}, services_);
        // Short commands, so that only the size of the whole decides.
        QString text(characters, u'x');
        // Puts a ';' at index 99, 199 and so on, which cuts the line into commands of 99
        // characters.
        for (int i = 99; i < characters; i += 100) {
            text[i] = u';';
        }
        Child<ScriptTextEdit>(&window, "txtScript")->SetText(text.toStdString());
        if (asked) {
            scripted_->Messages->QueueAnswer(MessageAnswer::Cancel);
        } else {
            scripted_->Files->QueueFileName(folder_.filePath(QStringLiteral("a.cfg")));
        }

        window.SaveGameScript();

        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{asked ? 1u : 0u});
        if (asked) {
            QCOMPARE(requests[0].Text, ChainQuestion(characters + 2));
        } else {
            QCOMPARE(ReadBytes(folder_.filePath(QStringLiteral("a.cfg"))).size(), characters + 2);
        }
    }

    void failedChainWriteIsReported() {
        ScriptWindow window(WizardAnimation(), AppSettings{}, services_);
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        // The folder in this path does not exist, so opening the first part fails with ENOENT.
        scripted_->Files->QueueFileName(folder_.filePath(QStringLiteral("no/such/quillon.cfg")));

        window.SaveGameScript();

        const auto& requests = scripted_->Messages->Requests();
        // The question and the error, with no notice about a saved chain after them.
        QCOMPARE(requests.size(), size_t{2});
        QCOMPARE(requests[1].Text, QStringLiteral("Error saving script!\r\n%1\r\n%2\r\n%3")
                                       .arg(folder_.filePath(QStringLiteral("no/such/quillon.cfg")))
                                       .arg(ENOENT)
                                       .arg(QString::fromLocal8Bit(std::strerror(ENOENT))));
        QCOMPARE(requests[1].Title, QStringLiteral("Error"));
        QCOMPARE(requests[1].Icon, MessageIcon::Error);
        QVERIFY(QDir(folder_.path()).isEmpty());
    }

    // What is typed into the text changes what the game makes of it: once the typing
    // pauses, the text as it stands is checked, its byte count and findings both.
    void editsAreCheckedAgainOnceTheTypingPauses() {
        ScriptWindow window(ScriptOf({{"abc", "15", ""}}), AppSettings{}, services_);
        auto* text = Child<ScriptTextEdit>(&window, "txtScript");
        auto* size = Child<QLabel>(&window, "lblScriptSize");
        const QString before = Shown(size);
        QVERIFY(before.contains(u"no findings"));
        // The caret goes just before the closing quote, so the keys below lengthen the name and do
        // not follow it.
        const TextPosition inName = EndOfName(*text, "abc");
        text->SetCaret(inName);
        QTest::keyClicks(text, " ^9we;rd");
        // The scripted timer does not run by itself; the test finds it by name and ticks it, so
        // there is no real waiting.
        ManualTimer* timer = scripted_->FindTimer(QStringLiteral("timRecheck"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer->IsActive());
        QVERIFY(timer->Interval() > 0 && timer->Interval() <= 1000);
        QCOMPARE(Shown(size), before); // each key would be a check of its own otherwise

        QVERIFY(timer->Tick());
        // The timer stops after its tick: one pause in the typing leads to one check.
        QVERIFY(!timer->IsActive());
        // Checks the text as it would be saved, which is what the window's own figures have to
        // match.
        const ScriptVerdict expected = CheckGameScriptText(SavedBytes(window).toStdString());
        QVERIFY(!expected.Findings.empty());
        // The eight keys typed, " ^9we;rd", add eight bytes.
        QCOMPARE(ByteCount(Shown(size)), ByteCount(before) + 8);
        QVERIFY(Rows(window).front().contains(u"';'"));
        QCOMPARE(static_cast<size_t>(ByteCount(Shown(size))), expected.ScriptBytes);
        QVERIFY(!Shown(size).contains(u"no findings"));
        QCOMPARE(static_cast<size_t>(Rows(window).size()), expected.Findings.size());

        // The findings are the text's lines now: a double click goes to the line in the text.
        auto* list = Child<QListView>(&window, "lstFindings");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DoubleClickRow(list, 0);
        // The row keeps its line counted from 1 under Qt::UserRole, while the caret counts from 0,
        // hence the + 1.
        QCOMPARE(text->Caret().Line + 1,
                 static_cast<size_t>(list->model()->index(0, 0).data(Qt::UserRole).toInt()));
    }

    // A long text is checked on the worker, as the script it was made from is.
    void aLongEditedTextIsCheckedInTheBackground() {
        ScriptWindow window(LongScriptWithBlankName(), AppSettings{}, services_);
        // The first check is brought to its end so that Checking() further down can be true just
        // because of the edit.
        window.FinishCheck();
        auto* text = Child<ScriptTextEdit>(&window, "txtScript");
        text->SetCaret(EndOfName(*text, "^7Quillon7"));
        QTest::keyClicks(text, ";");
        // Starts the new check at once; the window must report it as running, not do it inside the
        // tick.
        QVERIFY(scripted_->FindTimer(QStringLiteral("timRecheck"))->Tick());
        QVERIFY(window.Checking());
        window.FinishCheck();
        const ScriptVerdict expected = CheckGameScriptText(SavedBytes(window).toStdString());
        QCOMPARE(static_cast<size_t>(Rows(window).size()), expected.Findings.size());
        // The ';' typed has added to the finding about the blank name, so the rows are not simply
        // those of the first check.
        QVERIFY(Rows(window).size() > 1);
    }

    // A finding longer than the pane is wide takes more lines instead of being cut.
    void longFindingsWrap() {
        SetScriptCheckEngine(Engine::IoRtcw);
        ScriptWindow window(ScriptOf({{"", "15", ""}}), AppSettings{}, services_);
        // Narrower than the finding's text, which is what forces it to wrap.
        window.resize(320, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = Child<QListView>(&window, "lstFindings");
        QCOMPARE(Rows(window).front(), UnnamedRow);
        // Handles layout work still waiting after the resize, so that the row's rectangle below is
        // the final one.
        QCoreApplication::processEvents();
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const int textWidth = list->fontMetrics().horizontalAdvance(UnnamedRow);
        // If the text fitted on one line, the two checks below would say nothing about wrapping.
        QVERIFY(textWidth > list->viewport()->width());
        QVERIFY(row.right() <= list->viewport()->width());
        QVERIFY2(row.height() >= 2 * list->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(row.height())));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab leave the text, so the engine and the findings can be
    // reached; Tab itself still types.
    void ctrlTabLeavesTheText() {
        ScriptWindow window(ScriptOf({{"abc", "15", ""}}), AppSettings{}, services_);
        window.show();
        // The keyboard focus is compared below, and QApplication::focusWidget() needs an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* text = Child<ScriptTextEdit>(&window, "txtScript");
        text->setFocus();
        const std::string before = text->Text();
        QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(text->Text(), before);
        QVERIFY(QApplication::focusWidget() != text);
        QWidget* next = QApplication::focusWidget();
        QVERIFY(next != nullptr && window.isAncestorOf(next));
        text->setFocus();
        // Qt reports Tab with Shift held as Key_Backtab, so that is the key to send.
        QTest::keyClick(text, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text->Text(), before);
        QVERIFY(QApplication::focusWidget() != text);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Tab);
        // The caret has stayed at the start of the text, so the tab character lands in front of it
        // and the focus does not move.
        QCOMPARE(text->Text(), "\t" + before);
        QCOMPARE(QApplication::focusWidget(), text);
    }

    // The entries carry letters for Alt, and Ctrl+S saves from the text.
    void menuEntriesHaveMnemonicsAndCtrlSSaves() {
        ScriptWindow window(ScriptOf({{"abc", "15", ""}}), AppSettings{}, services_);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList letters;
        // The menu bar is found by its type, without an object name.
        for (QAction* action : Child<QMenuBar>(&window, nullptr)->actions()) {
            const qsizetype at = action->text().indexOf(u'&');
            // The '&' must have a character after it, as that character is the letter used with
            // Alt.
            QVERIFY2(at >= 0 && at + 1 < action->text().size(), qPrintable(action->text()));
            const QString letter = action->text().mid(at + 1, 1).toUpper();
            // Two entries with one letter would make Alt ambiguous. The letters are compared as
            // capitals, since case makes no difference to the key.
            QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
            letters << letter;
        }
        QCOMPARE(Child<QAction>(&window, "mnuSave")->shortcut(), QKeySequence(QKeySequence::Save));
        auto* text = Child<ScriptTextEdit>(&window, "txtScript");
        text->setFocus();
        const std::string before = text->Text();
        // The cancel ends the save at the file dialog; that the dialog was opened is proof enough
        // of the shortcut.
        scripted_->Files->QueueCancel();
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(scripted_->Files->Calls().size(), size_t{1});
        QVERIFY(scripted_->Files->Calls()[0].Save);
        QCOMPARE(text->Text(), before);
    }

    void cleanup() {
        // Comes before the checks, so that a failed one cannot carry the engine into the next
        // test. The max fps rows begin at 85 even after one that left 1000, so they depend on this
        // call for the frame rate too.
        SetScriptCheckEngine(Engine::Retail);
        QVERIFY(!scripted_->Unexpected());
        // An answer left over means that a prompt the test counted on did not come.
        QCOMPARE(scripted_->Messages->PendingAnswers(), size_t{0});
        QCOMPARE(scripted_->Files->PendingAnswers(), size_t{0});
        // The directory object lasts for the whole run, so its folder is removed with the files in
        // it and made again, empty, under the same path.
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

  private:
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
    // Made once with the test object and shared by its tests; cleanup() empties it between them.
    QTemporaryDir folder_;
};

// Provides main() with the QApplication that the windows need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ScriptWindowCheckTest)
#include "script_window_check_test.moc"
