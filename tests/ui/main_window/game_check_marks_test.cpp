#include "main_window_fixture.h"

#include "script_list_view.h"
#include "script_window.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace cmq {
namespace {

const QString Unnamed =
    QStringLiteral("The name has no visible character: the player shows as \"UnnamedPlayer\"");
const QString ShortWait =
    QStringLiteral("A wait below 2 can keep this frame from reaching the other players");
const QString Refused =
    QStringLiteral("The game refuses a name holding ';': the player shows as \"UnnamedPlayer\"");

// A tool tip as the user reads it: a text that looks like markup is shown as markup.
QString AsShown(const QString& tip) {
    // Tips that need markup arrive as HTML; turning them back into plain text lets one expected
    // string serve both kinds, and would expose a name whose own "<b>" had been swallowed as a
    // tag.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

} // namespace

class GameCheckMarksTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
    }
    void cleanup() {
        // Set back first, before the check below can end cleanup() early, so the next test starts
        // with the retail rules.
        SetScriptCheckEngine(Engine::Retail);
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    void theStatusBarCountsTheNameAsTheChosenEngineKeepsIt() {
        SetScriptCheckEngine(Engine::RtcwPro);
        f->LoadLines({"^8dark", ""}, 1);
        // This engine keeps ^8, so all six bytes count and there is nothing to report. Under the
        // retail rules the same text counts 4.
        QCOMPARE(SizeText(), QStringLiteral("6/35 bytes"));
        QCOMPARE(FindingText(), QString());

        SetScriptCheckEngine(Engine::IoRtcw);
        f->window->SelectLine(2);
        QCOMPARE(SizeText(), QStringLiteral("3/35 bytes"));
        QCOMPARE(FindingText(), Unnamed);
    }

    void theStatusBarAndTheMarkTellWhatTheGameDoes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("finding");

        // 26 letters and 9 digits make exactly the 35 bytes the server keeps.
        const QByteArray letters = "abcdefghijklmnopqrstuvwxyz012345678";
        QTest::newRow("clean name")
            << QByteArray("^1Quillon") << QByteArray("15") << "9/35 bytes" << QString();
        QTest::newRow("exactly 35 bytes")
            << letters << QByteArray("15") << "35/35 bytes" << QString();
        // The size counts all 36 bytes, while the finding quotes the 35 that are left.
        QTest::newRow("36 bytes") << letters + "9" << QByteArray("15") << "36/35 bytes"
                                  << QStringLiteral(
                                         "The server keeps only the first 35 bytes: \"%1\"")
                                         .arg(QString::fromLatin1(letters));
        QTest::newRow("semicolon")
            << QByteArray("go;home") << QByteArray("15") << "7/35 bytes" << Refused;
        // 13 bytes are typed, but the size is taken after ^8 is removed: 4 for "dark", 2 for ^2
        // and 5 for "green" make 11.
        QTest::newRow("^8 is black")
            << QByteArray("^8dark^2green") << QByteArray("15") << "11/35 bytes"
            << QStringLiteral("The server removes black color codes: \"^8\"");
        QTest::newRow("short wait")
            << QByteArray("^2ok") << QByteArray("1") << "4/35 bytes" << ShortWait;
        // An empty text is not counted as 0: the color code and one blank make 3 bytes.
        QTest::newRow("empty Text sent as ^7 blank")
            << QByteArray() << QByteArray("15") << "3/35 bytes"
            << QStringLiteral("The name shows as blanks only");
    }

    void theStatusBarAndTheMarkTellWhatTheGameDoes() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, time);
        QFETCH(QString, size);
        QFETCH(QString, finding);
        AnimationScript script;
        // A clean first line serves as the control: whatever the second line holds, row 0 must
        // show no mark.
        script.AppendLine(NewLine("^1clean"));
        script.AppendLine({text.toStdString(), time.toStdString(), DefaultAction});
        script.SelectLine(2);
        f->window->ReplaceScript(script);

        QCOMPARE(SizeText(), size);
        QCOMPARE(FindingText(), finding);
        const bool flagged = !finding.isEmpty();
        QCOMPARE(ShowsMark(1), flagged);
        if (flagged) {
            // The tip may hold several findings, one a line, and the first is the one the status
            // bar shows.
            QCOMPARE(AsShown(ToolTip(1)).split(u'\n').front(), finding);
        }
        QVERIFY(!ShowsMark(0));
        // A short wait is marked in the text column as well, so the time and action cells must
        // return nothing for either role.
        for (int column : {ScriptTableModel::TimeColumn, ScriptTableModel::ActionColumn}) {
            QVERIFY(!Cell(1, column, Qt::DecorationRole).isValid());
            QVERIFY(!Cell(1, column, Qt::ToolTipRole).isValid());
        }
        // The mark must not change the text: the cell shows what was typed, even where the game
        // would cut or alter it.
        QCOMPARE(Cell(1, ScriptTableModel::TextColumn, Qt::DisplayRole).toString(),
                 ToDisplayText(text.toStdString()));
        QCOMPARE(Cell(1, ScriptTableModel::TimeColumn, Qt::DisplayRole).toString(),
                 QString::fromLatin1(time));
    }

    void theToolTipListsEveryFindingOneALine() {
        AnimationScript script;
        script.AppendLine({"^0x", "1", DefaultAction});
        // A name the tip could take for markup.
        script.AppendLine({"<b>" + std::string(40, 'a'), "1", DefaultAction});
        script.AppendLine(NewLine("fine"));
        f->window->ReplaceScript(script);

        const QString blackThenWait =
            QStringLiteral("The server removes black color codes: \"^0\"\n") + ShortWait;
        QCOMPARE(AsShown(ToolTip(0)), blackThenWait);
        QCOMPARE(AsShown(f->Child<QLabel>("lblFinding")->toolTip()), blackThenWait);
        // The label has room for the first finding only, and its tool tip holds the rest.
        QCOMPARE(FindingText(), QStringLiteral("The server removes black color codes: \"^0\""));

        // The markup counts towards the limit: 3 bytes for "<b>" and 32 of the 40 letters fill the
        // 35.
        const QString cut = QStringLiteral("The server keeps only the first 35 bytes: \"<b>") +
                            QString(32, u'a') + u'"';
        QCOMPARE(AsShown(ToolTip(1)), cut + u'\n' + ShortWait);
        // A clean line gives no value at all instead of an empty tip.
        QVERIFY(!Cell(2, ScriptTableModel::TextColumn, Qt::ToolTipRole).isValid());
    }

    void theStatusBarFollowsTheSelection() {
        QVERIFY(f->Child<QStatusBar>("sbrMain")->isVisible());
        // With no line selected both labels are empty, not "0/35 bytes".
        QCOMPARE(SizeText(), QString());
        QCOMPARE(FindingText(), QString());
        f->LoadLines({"^1clean", "go;home!", "^8dark"}, 1);
        QCOMPARE(SizeText(), QStringLiteral("7/35 bytes"));
        QCOMPARE(FindingText(), QString());

        const QRect cell = List()->visualRect(f->window->Model().index(1, 0));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QCOMPARE(SizeText(), QStringLiteral("8/35 bytes"));
        QCOMPARE(FindingText(), Refused);

        QTest::keyClick(List(), Qt::Key_Down);
        // As the game keeps it: without the black code.
        QCOMPARE(SizeText(), QStringLiteral("4/35 bytes"));
        QTest::keyClick(List(), Qt::Key_Delete);
        QCOMPARE(f->Script().LineCount(), 2);
        // Removing the last line moves the selection up to the new last one, and the labels must
        // follow without another click.
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QCOMPARE(SizeText(), QStringLiteral("8/35 bytes"));
        QCOMPARE(FindingText(), Refused);

        f->Trigger("mnuFileNew");
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(SizeText(), QString());
        QCOMPARE(FindingText(), QString());
        f->services.Clipboard->SetText(QStringLiteral("^8x"));
        f->Trigger("mnuEditPaste");
        // The pasted line is selected at once; without its black code only the "x" counts.
        QCOMPARE(SizeText(), QStringLiteral("1/35 bytes"));
        QCOMPARE(FindingText(), QStringLiteral("The server removes black color codes: \"^8\""));
    }

    void theStatusBarFollowsEditsOfTheSelectedLineOnly() {
        f->LoadLines({"abc", "other"}, 1);
        QTextCursor cursor = f->Preview()->textCursor();
        cursor.movePosition(QTextCursor::End);
        f->Preview()->setTextCursor(cursor);
        QTest::keyClicks(f->Preview(), ";d");
        QCOMPARE(f->Text(1), std::string("abc;d"));
        QCOMPARE(SizeText(), QStringLiteral("5/35 bytes"));
        QCOMPARE(FindingText(), Refused);

        f->window->Document().SetLineText(2, "");
        f->window->Document().SetLineTime(2, "1");
        QCOMPARE(FindingText(), Refused);
        f->window->Document().SetLineText(1, "abc");
        QCOMPARE(FindingText(), QString());
        f->window->Document().SetLineTime(1, "1");
        QCOMPARE(FindingText(), ShortWait);

        // The selection follows the frames played; the status tells of the line it stops on.
        f->Trigger("btnpreview");
        ManualTimer* timer = f->services.FindTimer(QStringLiteral("timAni"));
        QVERIFY(timer->Tick());
        f->Trigger("btnpreview");
        QVERIFY(!f->window->IsPlaying());
        QCOMPARE(SizeText(), QStringLiteral("3/35 bytes"));
        QCOMPARE(FindingText(), ShortWait);
        f->Trigger("btnpreview");
        QVERIFY(timer->Tick());
        QVERIFY(timer->Tick());
        f->Trigger("btnpreview");
        QCOMPARE(f->Script().SelectedPosition(), 2);
        QCOMPARE(FindingText(), QStringLiteral("The name shows as blanks only"));
    }

    void aChangeOfTextOrTimeRepaintsTheMark() {
        f->LoadLines({"a", "b"});
        QSignalSpy changed(&f->window->Model(), &QAbstractItemModel::dataChanged);
        f->window->Document().SetLineTime(2, "1");
        QCOMPARE(changed.count(), 1);
        // The time was changed, yet the signal must start at column 0, because the mark there
        // depends on the time too. Without the decoration and tool tip roles a view could keep the
        // old icon.
        QCOMPARE(changed.at(0).at(0).toModelIndex(), f->window->Model().index(1, 0));
        const auto roles = changed.at(0).at(2).value<QList<int>>();
        QVERIFY(roles.contains(Qt::DecorationRole) && roles.contains(Qt::ToolTipRole));
        QVERIFY(ShowsMark(1));
        // 2 is the first wait that is long enough, so the mark goes away again.
        f->window->Document().SetLineTime(2, "2");
        QVERIFY(!ShowsMark(1));
        f->window->Document().SetLineText(1, "a;");
        QVERIFY(changed.last().at(2).value<QList<int>>().contains(Qt::DecorationRole));
        QVERIFY(ShowsMark(0));
    }

    void theModelWithMarksPassesTheTester() {
        ScriptDocument document;
        ScriptTableModel model(document);
        // The tester checks the model on each signal it sends and reports a breach as a test
        // failure. The edits that follow are there to cause those signals: append, change, remove
        // and replace.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(document.AppendLines({NewLine("ok"), NewLine("a;b"), {"", "1", DefaultAction}}));
        QVERIFY(document.SetLineTime(1, "1"));
        QVERIFY(document.SetLineText(2, "fine"));
        QVERIFY(document.RemoveLine(3));
        AnimationScript script;
        script.AppendLine(NewLine("^8x"));
        document.ReplaceScript(script);
        QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("The server removes black color codes: \"^8\""));
    }

  private:
    ScriptListView* List() const { return f->Child<ScriptListView>("lvwMain"); }
    QString SizeText() const { return f->Child<QLabel>("lblNameSize")->text(); }
    QString FindingText() const { return f->Child<QLabel>("lblFinding")->text(); }
    // Reads through the list's own model, so the tests see the data the view draws from.
    QVariant Cell(int row, int column, int role) const {
        return List()->model()->index(row, column).data(role);
    }
    // The mark as drawn: a clean line's keeps the Text in place but shows nothing.
    bool ShowsMark(int row) const {
        const QImage image = Cell(row, ScriptTableModel::TextColumn, Qt::DecorationRole)
                                 .value<QIcon>()
                                 .pixmap(ScriptTableModel::MarkSize)
                                 .toImage();
        // A clean line has an icon too, so asking whether one exists would tell nothing. A single
        // pixel that is not fully transparent counts as a mark; a cell without an icon gives an
        // empty image, the loops do not run and the answer is false.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 0) {
                    return true;
                }
            }
        }
        return false;
    }
    QString ToolTip(int row) const {
        return Cell(row, ScriptTableModel::TextColumn, Qt::ToolTipRole).toString();
    }

    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

QTEST_MAIN(cmq::GameCheckMarksTest)
#include "game_check_marks_test.moc"
