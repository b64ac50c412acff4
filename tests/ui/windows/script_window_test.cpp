/*
 * Runs the script window against scripted message, input and file services and compares the text
 * it makes, the boxes it raises and the bytes it saves. Qt Test calls init before and cleanup
 * after every test row, so each row starts with fresh services and an empty temporary folder. A
 * test builds a script, opens the window on it, queues the answers that the coming dialogs will
 * need, acts, and then reads what the services recorded. Answers have to be queued before the
 * action, because the window asks for them while the action runs.
 */
#include "script_text_edit.h"
#include "script_window.h"

#include "scripted_services.h"
#include "window_test_support.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace cmq;
using namespace cmq::testing;

namespace {

// Said once, after the notices of Times that are not numbers.
const QString WaitNote = QStringLiteral("\r\n\r\nThose lines wait 15.");

// The escapes leave two backslashes at the end of the line. The banner holds this line twice, as
// its first and its last.
const QString Rule = QStringLiteral("//--------------------------\\\\");

// Names count up from 1, so the times {"20", "x"} give the lines ^1n1 and ^1n2. The notices and
// findings number the lines in the same way.
AnimationScript ScriptWithTimes(const QStringList& times) {
    AnimationScript script;
    int n = 0;
    for (const QString& time : times) {
        script.AppendLine({"^1n" + std::to_string(++n), time.toStdString(), "[none]"});
    }
    return script;
}

// The text is cut at the newlines and what follows the five characters of "wait " is kept, so
// "wait 20" gives "20". Order and repeats stay, which lets a test compare one wait for each script
// line.
QStringList WaitValues(const QString& gameScript) {
    QStringList waits;
    for (const QString& line : gameScript.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("wait "))) {
            waits.append(line.mid(5));
        }
    }
    return waits;
}

} // namespace

// Lets MessageAnswer be a column type for addColumn and QFETCH. The macro has to stand outside
// every namespace.
Q_DECLARE_METATYPE(cmq::MessageAnswer)

class ScriptWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // services_ is taken again from each new scripted_, so that a window never gets the services
    // of an earlier row. A QVERIFY that fails here keeps the test itself from running.
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
        QVERIFY(folder_.isValid());
    }

    void emptyScriptShowsTheBannerAlone() {
        ScriptWindow window(AnimationScript{}, AppSettings{}, services_);
        const QStringList lines =
            Child<ScriptTextEdit>(&window, "txtScript")->PlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.first(), QString());
        QCOMPARE(lines[1], Rule);
        QCOMPARE(lines[3], QStringLiteral("//------ Chromamarquee -----\\\\"));
        QCOMPARE(lines.last(), Rule);
        QVERIFY(scripted_->Messages->Requests().empty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Generate RtCW Script"));
        QCOMPARE(window.objectName(), QStringLiteral("frmScript"));
    }

    void notices_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("waits");
        QTest::addColumn<QString>("message"); // empty: no box at all

        QTest::newRow("all numbers")
            << QStringList{"15", "0.5", "20"} << QStringList{"15", "5", "20"} << QString();
        QTest::newRow("one bad time") << QStringList{"15", "abc"} << QStringList{"15", "15"}
                                      << QStringLiteral("line 2: no number _abc_") + WaitNote;
        QTest::newRow("several, in script order")
            << QStringList{"x", "20", "", "40000"} << QStringList{"15", "20", "15", "15"}
            << QStringLiteral("line 1: no number _x_\r\nline 4: no number _40000_") + WaitNote;
        // Lines made without a Time are told in the findings, not in a box.
        QTest::newRow("no Time") << QStringList{"", "", "20"} << QStringList{"15", "15", "20"}
                                 << QString();
        QStringList many;
        QStringList shown;
        for (int i = 1; i <= 23; ++i) {
            many.append(QStringLiteral("t%1").arg(i));
            if (i <= 20) {
                shown.append(QStringLiteral("line %1: no number _t%1_").arg(i));
            }
        }
        shown.append(QStringLiteral("... and 3 more"));
        QTest::newRow("past twenty") << many << QStringList(23, QStringLiteral("15"))
                                     << shown.join(QStringLiteral("\r\n")) + WaitNote;
    }

    // The window is never shown here: the constructor alone has to make the text and raise the
    // box. An empty message column ends the test early, after checking that no box was raised.
    void notices() {
        QFETCH(QStringList, times);
        QFETCH(QStringList, waits);
        QFETCH(QString, message);
        ScriptWindow window(ScriptWithTimes(times), AppSettings{}, services_);

        // Shown while the window is being made, before it is on screen.
        QVERIFY(!window.isVisible());
        QCOMPARE(WaitValues(Child<ScriptTextEdit>(&window, "txtScript")->PlainText()), waits);
        const auto& requests = scripted_->Messages->Requests();
        if (message.isEmpty()) {
            QVERIFY(requests.empty());
            return;
        }
        QCOMPARE(requests.size(), size_t{1});
        QCOMPARE(requests[0].Text, message);
        QCOMPARE(requests[0].Title, QStringLiteral("Chromamarquee"));
        QCOMPARE(requests[0].Icon, MessageIcon::None);
        QCOMPARE(requests[0].Buttons, MessageButtons::Ok);
    }

    // 300 empty times must give one finding, not 300, and its wording changes between one line and
    // several. Each case makes its own services, because the requests are counted from zero.
    void linesWithoutATimeAreOneFinding() {
        struct Case {
            QStringList times;
            QString first; // the first finding's text
        };
        const QStringList many(300, QString());
        for (const Case& c :
             {Case{many, QStringLiteral("300 lines have no Time: each waits 15")},
              Case{{"", "abc"}, QStringLiteral("1 line has no Time: it waits 15")}}) {
            scripted_ = std::make_unique<ScriptedServices>();
            services_ = scripted_->Bundle();
            ScriptWindow window(ScriptWithTimes(c.times), AppSettings{}, services_);
            // Completes the check before the list is read, so that the findings are there to
            // compare.
            window.FinishCheck();
            const QAbstractItemModel* findings = Child<QListView>(&window, "lstFindings")->model();
            QVERIFY(findings->rowCount() >= 1);
            QCOMPARE(findings->index(0, 0).data().toString(), c.first);
            // A typed Time that is no number is still worth a box of its own.
            QCOMPARE(scripted_->Messages->Requests().size(), c.times.contains("abc") ? 1u : 0u);
        }
        // The key stepper's save tells of them no more either.
        const size_t told = scripted_->Messages->Requests().size();
        // The key stepper asks for a key and then for a file name. The key is answered and the
        // file dialog cancelled, so the save gets past its first question and writes nothing.
        scripted_->Input->QueueAnswer(QStringLiteral("F9"));
        scripted_->Files->QueueCancel();
        ScriptWindow window(ScriptWithTimes({"", ""}), AppSettings{}, services_);
        window.SaveKeyStepper();
        QCOMPARE(scripted_->Messages->Requests().size(), told);
    }

    // Follows the text from the editor to the disk: a line typed by hand, a byte above 127 and the
    // line ends must all arrive, and a name without an extension gets .cfg. A second save as
    // anim.txt must give the same bytes.
    void saveWritesTheEditedTextWithOneLineEnd() {
        AppSettings settings;
        settings.SaveDir = folder_.path().toStdString();
        AnimationScript script = ScriptWithTimes({"20"});
        // A no-break space, byte 160, must not come back as a blank.
        script.AppendLine({"a\240b", "15", "[none]"});
        ScriptWindow window(script, settings, services_);
        auto* txtScript = Child<ScriptTextEdit>(&window, "txtScript");
        AppendLine(txtScript, QStringLiteral("say hello"));
        const QString path = folder_.filePath(QStringLiteral("anim"));
        scripted_->Files->QueueFileName(path);

        Child<QAction>(&window, "mnuSave")->trigger();

        const QByteArray expected =
            "\r\n" + Rule.toLatin1() + "\r\n//----- SCRIPT MADE WITH ---\\\\";
        // The game's exec looks for "anim.cfg".
        QVERIFY(!QFileInfo::exists(path));
        const QByteArray bytes = ReadBytes(path + QStringLiteral(".cfg"));
        QVERIFY(bytes.startsWith(expected));
        // The octal escape stops after three digits, so the b stays a letter of its own. The two
        // script lines give a name and a wait each, in script order, with the typed line after
        // them.
        QVERIFY(bytes.endsWith(
            "set name \"^1n1\"\r\nwait 20\r\nset name \"a\240b\"\r\nwait 15\r\nsay hello\r\n"));
        // One empty line, seven banner lines, two script lines of two commands each and the typed
        // line make 13 line ends. The next check shows that no newline stands without its carriage
        // return.
        QCOMPARE(bytes.count("\r\n"), 1 + 7 + 4 + 1);
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

        const auto& calls = scripted_->Files->Calls();
        QCOMPARE(calls.size(), size_t{1});
        QVERIFY(calls[0].Save);
        QCOMPARE(calls[0].Request.Title, QStringLiteral("Save Script"));
        QCOMPARE(calls[0].Request.Filter,
                 QStringLiteral("RtCW Script (*.cfg)|*.cfg|All Files(*.*)|*.*"));
        QCOMPARE(calls[0].Request.InitialFolder, folder_.path());
        QVERIFY(scripted_->Messages->Requests().empty());

        // A name with an extension of its own keeps it.
        const QString text = folder_.filePath(QStringLiteral("anim.txt"));
        scripted_->Files->QueueFileName(text);
        Child<QAction>(&window, "mnuSave")->trigger();
        QCOMPARE(ReadBytes(text), bytes);
    }

    // Takes one window through five attempts to close it: nothing edited, edited and answered No,
    // the close button answered No, edits saved, and edited again and answered Yes. Only the three
    // with unsaved edits may ask.
    void escapeAsksBeforeEditsAreLost() {
        ScriptWindow window(ScriptWithTimes({"20"}), AppSettings{}, services_);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* txtScript = Child<ScriptTextEdit>(&window, "txtScript");
        txtScript->setFocus();
        // A reference to the recorded list, so the later size checks see the requests added since.
        const auto& asked = scripted_->Messages->Requests();

        // Nothing typed: nothing to lose.
        QTest::keyClick(txtScript, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QVERIFY(asked.empty());

        window.show();
        AppendLine(txtScript, QStringLiteral("say hello"));
        scripted_->Messages->QueueAnswer(MessageAnswer::No);
        QTest::keyClick(txtScript, Qt::Key_Escape);
        QCOMPARE(asked.size(), size_t{1});
        QCOMPARE(asked[0].Text, QStringLiteral("Discard the changes to the game script?"));
        QCOMPARE(asked[0].Title, QStringLiteral("Generate RtCW Script"));
        QCOMPARE(asked[0].Icon, MessageIcon::Question);
        QCOMPARE(asked[0].Buttons, MessageButtons::YesNo);
        QVERIFY(window.isVisible());
        QVERIFY(txtScript->PlainText().endsWith(QStringLiteral("say hello")));

        // The frame's close button asks the same; saved edits are not lost.
        scripted_->Messages->QueueAnswer(MessageAnswer::No);
        window.close();
        QVERIFY(window.isVisible());
        scripted_->Files->QueueFileName(folder_.filePath(QStringLiteral("kept.cfg")));
        window.SaveGameScript();
        QTest::keyClick(txtScript, Qt::Key_Escape);
        QVERIFY(!window.isVisible());

        window.show();
        AppendLine(txtScript, QStringLiteral("say again"));
        scripted_->Messages->QueueAnswer(MessageAnswer::Yes);
        QTest::keyClick(txtScript, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        // Three questions for three queued answers. An answer left over would mean that one of the
        // attempts closed or stayed without asking.
        QCOMPARE(asked.size(), size_t{3});
        QCOMPARE(scripted_->Messages->PendingAnswers(), size_t{0});
    }

    // "set name" with its blank and quote takes 10 bytes, the colour code 2 and the letters 1011,
    // which makes 1023. The semicolon would be the byte the game loses, and "bind w quit" would
    // then run as a command of its own. Cut to 254 bytes, the name is ^2 and 252 letters. Both
    // notices share one box, the name's before the time's.
    void cutNamesAreNoticedWithTheTimeNotices() {
        AnimationScript script;
        script.AppendLine({"^2" + std::string(1011, 'a') + ";bind w quit", "abc", "[none]"});
        ScriptWindow window(script, AppSettings{}, services_);

        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{1});
        QCOMPARE(requests[0].Text,
                 QStringLiteral("line 1: the name is cut to 254 bytes: the game empties a longer "
                                "one\r\nline 1: no number _abc_") +
                     WaitNote);
        const QStringList lines =
            Child<ScriptTextEdit>(&window, "txtScript")->PlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.at(8), QStringLiteral("set name \"^2%1\"").arg(QString(252, u'a')));
    }

    // "say " and 1019 letters make exactly 1023 bytes, the longest command that is saved. The
    // second row is a line of 2047 bytes, which still passes because the semicolon splits it into
    // two commands that each fit. One more letter in a single command is refused.
    void saveRefusesACommandTheGameWouldCut_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: saved

        const QString fits = QStringLiteral("say ") + QString(1019, u'x');
        QTest::newRow("1023 bytes") << fits << QString();
        QTest::newRow("short commands on one long line") << fits + u';' + fits << QString();
        QTest::newRow("1024 bytes")
            << fits + u'x'
            << QStringLiteral("Line 9 holds a command of 1024 bytes. The game runs only its first "
                              "1023 bytes, loses the byte after them and runs the rest as a "
                              "command of its own: shorten it before saving.");
    }

    void saveRefusesACommandTheGameWouldCut() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptWindow window(AnimationScript{}, AppSettings{}, services_);
        auto* txtScript = Child<ScriptTextEdit>(&window, "txtScript");
        AppendLine(txtScript, typed);
        const QString path = folder_.filePath(QStringLiteral("anim.cfg"));
        // A file name is queued only for the rows that save. A refused text must be stopped before
        // the file dialog opens, which the empty list of calls shows further down.
        if (message.isEmpty()) {
            scripted_->Files->QueueFileName(path);
        }

        window.SaveGameScript();

        if (message.isEmpty()) {
            QVERIFY(ReadBytes(path).endsWith(typed.toLatin1() + "\r\n"));
            QVERIFY(scripted_->Messages->Requests().empty());
            return;
        }
        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{1});
        QCOMPARE(requests[0].Text, message);
        QCOMPARE(requests[0].Title, QStringLiteral("Save script"));
        QCOMPARE(requests[0].Icon, MessageIcon::Error);
        QVERIFY(!QFile::exists(path));
        QVERIFY(scripted_->Files->Calls().empty());
        QVERIFY(txtScript->PlainText().endsWith(typed));
    }

    // The settings hold no save folder, so the dialog is opened without an initial one. The last
    // check needs the folder to be empty at the start, which cleanup sees to.
    void cancelledDialogWritesNothing() {
        ScriptWindow window(AnimationScript{}, AppSettings{}, services_);
        scripted_->Files->QueueCancel();
        window.SaveGameScript();
        QCOMPARE(scripted_->Files->Calls().size(), size_t{1});
        QVERIFY(scripted_->Files->Calls()[0].Request.InitialFolder.isEmpty());
        QVERIFY(scripted_->Messages->Requests().empty());
        QVERIFY(QDir(folder_.path()).isEmpty());
    }

    // The two flags say what must be on the disk afterwards: whether old.cfg has new content and
    // whether new.cfg was written. No row sets both.
    void overwriteQuestion_data() {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("existingReplaced");
        QTest::addColumn<bool>("otherWritten");

        QTest::newRow("Yes replaces the file") << MessageAnswer::Yes << true << false;
        QTest::newRow("No asks for another name") << MessageAnswer::No << false << true;
        QTest::newRow("Cancel writes nothing") << MessageAnswer::Cancel << false << false;
    }

    void overwriteQuestion() {
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, existingReplaced);
        QFETCH(bool, otherWritten);
        const QString existing = folder_.filePath(QStringLiteral("old.cfg"));
        const QString other = folder_.filePath(QStringLiteral("new.cfg"));
        QVERIFY(WriteBytes(existing, "old content"));
        ScriptWindow window(AnimationScript{}, AppSettings{}, services_);
        scripted_->Files->QueueFileName(existing);
        scripted_->Messages->QueueAnswer(answer);
        // Only No leads to a second file dialog, so only then is a second name queued.
        if (answer == MessageAnswer::No) {
            scripted_->Files->QueueFileName(other);
        }

        window.SaveGameScript();

        const auto& question = scripted_->Messages->Requests().at(0);
        QCOMPARE(question.Text, QStringLiteral("File Exists! Overwrite?\r\n") + existing);
        QCOMPARE(question.Title, QStringLiteral("Save script"));
        QCOMPARE(question.Icon, MessageIcon::Question);
        QCOMPARE(question.Buttons, MessageButtons::YesNoCancel);
        QCOMPARE(ReadBytes(existing) != "old content", existingReplaced);
        QCOMPARE(QFile::exists(other), otherWritten);
        if (answer == MessageAnswer::No) {
            // The dialog opens again on the name just chosen.
            QCOMPARE(scripted_->Files->Calls().size(), size_t{2});
            QCOMPARE(scripted_->Files->Calls()[1].Request.FileName, existing);
        }
        QVERIFY(!scripted_->Unexpected());
    }

    // The number is the errno value the message must show. The first path fails because its
    // folders do not exist, the second because a folder already has that name.
    void failedSaveIsReported_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("number");

        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/a.cfg") << ENOENT;
        QTest::newRow("a folder in the way") << QStringLiteral("folder.cfg") << EISDIR;
    }

    // One request in both rows means that a folder named folder.cfg does not bring up the
    // overwrite question; the save goes on and fails with EISDIR.
    void failedSaveIsReported() {
        QFETCH(QString, path);
        QFETCH(int, number);
        QVERIFY(QDir(folder_.path()).mkdir(QStringLiteral("folder.cfg")));
        ScriptWindow window(AnimationScript{}, AppSettings{}, services_);
        scripted_->Files->QueueFileName(folder_.filePath(path));

        window.SaveGameScript();

        const auto& requests = scripted_->Messages->Requests();
        QCOMPARE(requests.size(), size_t{1});
        QCOMPARE(requests[0].Text, QStringLiteral("Error saving script!\r\n%1\r\n%2\r\n%3")
                                       .arg(folder_.filePath(path))
                                       .arg(number)
                                       .arg(QString::fromLocal8Bit(std::strerror(number))));
        QCOMPARE(requests[0].Title, QStringLiteral("Error"));
        QCOMPARE(requests[0].Icon, MessageIcon::Error);
        // Only files are listed, so the folder made above does not count. A failed save must leave
        // no file behind, not even an empty one.
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), QStringList());
    }

    // folder_ lives as long as the test object, so its content has to be cleared between rows.
    // removeRecursively deletes the folder itself as well, and mkpath makes it again at the same
    // path for the next init.
    void cleanup() {
        QVERIFY(!scripted_->Unexpected());
        QDir(folder_.path()).removeRecursively();
        QDir().mkpath(folder_.path());
    }

  private:
    // Declared before services_, so it is destroyed after the bundle taken from it.
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
    QTemporaryDir folder_;
};

// Makes the main function that runs the private slots. The moc output is included below because
// the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(ScriptWindowTest)
#include "script_window_test.moc"
