/*
 * Checks that a table model mirrors a script document: the tests change the document and then look
 * at the model's rows, cells and selection and at the signals it sent. Only in-place editing goes
 * the other way, from the model's setData into the script. Document positions count from 1, with 0
 * for no selection, while model rows count from 0. Signal spies are created after the setup whose
 * signals should not count, and a model tester checks Qt's rules for item models along the way.
 */
#include "script_table_model.h"

#include "game_text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace cmq {
namespace {

// Reduces a script to its texts, so that the order of lines can be compared in one step.
std::vector<std::string> Texts(const AnimationScript& script) {
    std::vector<std::string> texts;
    for (const auto& line : script.Lines()) {
        texts.push_back(line.Text);
    }
    return texts;
}

AnimationScript ScriptOf(std::initializer_list<const char*> texts) {
    AnimationScript script;
    for (const char* text : texts) {
        script.AppendLine(NewLine(text));
    }
    return script;
}

} // namespace

class ScriptTableModelTest : public QObject {
    Q_OBJECT

  private slots:
    // The order matters: the model is built on the document and the tester on the model. The
    // tester reports a broken model rule as a failure of the running test.
    void init() {
        document = std::make_unique<ScriptDocument>();
        model = std::make_unique<ScriptTableModel>(*document);
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // Taken down in reverse, the tester before the model it watches. The document stays until the
    // next init replaces it, when no model refers to it any more.
    void cleanup() {
        tester.reset();
        model.reset();
    }

    void showsThreeColumnsWithTheirHeaders() {
        QCOMPARE(model->columnCount(), 3);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Text"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Time"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Action"));
        QCOMPARE(model->rowCount(), 0);
    }

    void showsTheFieldsOfEachLineAsDisplayText() {
        // The script holds one byte per character: byte E9 has to appear as U+00E9. The color code
        // stays visible in the cell, since the table shows the raw text.
        QVERIFY(document->AppendLine({"^1caf\xE9", "30", "[none]"}));
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("^1caf\u00E9"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("30"));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("[none]"));
    }

    void insertsAndRemovesRowsWhereTheScriptDoes() {
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QVERIFY(document->AppendLine(NewLine("a")));
        QVERIFY(document->AppendLine(NewLine("c")));
        // Position 2 is row 1, and argument 1 of rowsInserted is the first new row. In the same
        // way, removing position 1 below reports row 0.
        QVERIFY(document->InsertLine(2, NewLine("b")));
        QCOMPARE(inserted.count(), 3);
        QCOMPARE(inserted.last().at(1).toInt(), 1);
        QCOMPARE(Texts(model->Script()), (std::vector<std::string>{"a", "b", "c"}));
        QVERIFY(document->RemoveLine(1));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 0);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("b"));
    }

    // With one line in the script, position 2 is already out of range for removing, changing and
    // selecting. Inserting is tried at 3, because 2 is the place right behind the last line. A
    // refused call returns false and must leave the views without any signal.
    void refusesPositionsOutOfRangeWithoutSignals() {
        QVERIFY(document->AppendLine(NewLine("a")));
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(!document->InsertLine(3, NewLine("x")));
        QVERIFY(!document->InsertLine(0, NewLine("x")));
        QVERIFY(!document->RemoveLine(2));
        QVERIFY(!document->SetLineText(2, "x"));
        QVERIFY(!document->SetLineTime(0, "x"));
        QVERIFY(!document->SelectLine(2));
        QCOMPARE(inserted.count() + removed.count() + changed.count(), 0);
        QCOMPARE(model->LineCount(), 1);
    }

    void textAndTimeChangesReportTheirCell() {
        QVERIFY(document->AppendLine(NewLine("a")));
        QVERIFY(document->AppendLine(NewLine("b")));
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(document->SetLineText(2, "^2b"));
        QVERIFY(document->SetLineTime(1, "30"));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(1, 0));
        // The Time reaches back to the Text cell, whose warning mark depends on it.
        QCOMPARE(changed.at(1).at(0).toModelIndex(), model->index(0, 0));
        QCOMPARE(changed.at(1).at(1).toModelIndex(), model->index(0, 1));
        QCOMPARE(model->Script().GetLine(2), Line("^2b", "15"));
        QCOMPARE(model->Script().GetLine(1).Time, std::string("30"));
    }

    // The spies start after the old line is in, so they count just the replacement. Views get one
    // reset and no row signals, and the selection moves from 1 to 3 with a single signal, because
    // the new script brings its own. An empty script leaves the selection at 0.
    void replacingTheScriptIsOneReset() {
        QVERIFY(document->AppendLine(NewLine("old")));
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy selected(model.get(), &ScriptTableModel::selectedPositionChanged);
        AnimationScript script = ScriptOf({"a", "b", "c"});
        script.SelectLine(3);
        document->ReplaceScript(script);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->SelectedPosition(), 3);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.last().at(0).toInt(), 3);
        document->ReplaceScript({});
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->SelectedPosition(), 0);
    }

    // Two places are free, so three lines are refused as a whole and the count stays at MaxLines -
    // 2. Two lines fit and arrive as one insertion signal. At MaxLines, appending and inserting
    // are both refused, and b is still the last row.
    void appendsManyLinesAllOrNone() {
        AnimationScript full;
        for (int i = 0; i < AnimationScript::MaxLines - 2; ++i) {
            full.AppendLine(NewLine("x"));
        }
        document->ReplaceScript(full);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QVERIFY(!document->AppendLines({NewLine("a"), NewLine("b"), NewLine("c")}));
        QCOMPARE(model->LineCount(), AnimationScript::MaxLines - 2);
        QVERIFY(document->AppendLines({NewLine("a"), NewLine("b")}));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model->LineCount(), AnimationScript::MaxLines);
        QVERIFY(!document->AppendLine(NewLine("d")));
        QVERIFY(!document->InsertLine(1, NewLine("d")));
        QCOMPARE(model->index(AnimationScript::MaxLines - 1, 0).data().toString(),
                 QStringLiteral("b"));
    }

    // The first line appended gets selected. Later the selection stays with its line: b is
    // selected at 2, and inserting z before it makes that 3. When the selected line itself goes,
    // another one is selected as long as there are lines, and the signal has to agree with the
    // model; with the last line gone it reports 0.
    void selectionFollowsTheScriptsRule() {
        QSignalSpy selected(model.get(), &ScriptTableModel::selectedPositionChanged);
        QVERIFY(document->AppendLine(NewLine("a")));
        QCOMPARE(selected.last().at(0).toInt(), 1);
        QVERIFY(document->AppendLine(NewLine("b")));
        QVERIFY(document->SelectLine(2));
        QCOMPARE(selected.last().at(0).toInt(), 2);
        QVERIFY(document->InsertLine(1, NewLine("z")));
        QCOMPARE(model->SelectedPosition(), 3);
        QCOMPARE(selected.last().at(0).toInt(), 3);
        QVERIFY(document->RemoveLine(3));
        QCOMPARE(selected.last().at(0).toInt(), model->SelectedPosition());
        QVERIFY(model->SelectedPosition() >= 1);
        QVERIFY(document->RemoveLine(1));
        QVERIFY(document->RemoveLine(1));
        QCOMPARE(selected.last().at(0).toInt(), 0);
    }

    // The flag and setData both have to refuse the Time column, as setData can be called without
    // asking the flags. In the Text column CR LF counts as one break, so "one\r\ntwo\nthree" gets
    // two blanks, and U+00E9 is stored as the single byte E9. Time and Action keep their defaults.
    void onlyTheTextIsEditableInPlace() {
        QVERIFY(document->AppendLine(NewLine("a")));
        QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
        QVERIFY(!model->flags(model->index(0, 1)).testFlag(Qt::ItemIsEditable));
        QVERIFY(!model->setData(model->index(0, 1), QStringLiteral("30")));
        QVERIFY(model->setData(model->index(0, 0), QStringLiteral("one\r\ntwo\nthree\u00E9")));
        QCOMPARE(model->Script().GetLine(1), Line("one two three\xE9"));
    }

    // Drawing a cell shapes all it is given; in-place editing must still get the whole Text.
    void aCellShowsTheBeginningOfAHugeTextAndEditsAllOfIt() {
        // Five characters over the limit are enough to tell the roles apart: DisplayRole loses
        // them, EditRole keeps them. If editing started from the cut text, committing it would
        // shorten the line.
        const std::string text(ScriptTableModel::ShownCharacters + 5, 'x');
        QVERIFY(document->AppendLine(NewLine(text)));
        const QModelIndex cell = model->index(0, ScriptTableModel::TextColumn);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(),
                 QString::fromStdString(text.substr(0, ScriptTableModel::ShownCharacters)));
        QCOMPARE(cell.data(Qt::EditRole).toString(), QString::fromStdString(text));
    }

    // Just a CR directly followed by LF counts as one break; the other way round they are two
    // breaks and give two blanks. A break at the end is not trimmed but leaves a blank.
    void lineBreaksBecomeBlanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
        QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("a b");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("a b");
        QTest::newRow("LF CR is two") << QStringLiteral("a\n\rb") << QStringLiteral("a  b");
        QTest::newRow("trailing") << QStringLiteral("ab\r\n") << QStringLiteral("ab ");
        QTest::newRow("none") << QStringLiteral("^1ab") << QStringLiteral("^1ab");
    }

    void lineBreaksBecomeBlanks() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LineBreaksToBlanks(text), expected);
    }

  private:
    // Builds the line a test expects. Leaving out the time means the default, so a comparison also
    // shows that an edit of the text left Time and Action alone.
    static ScriptLine Line(const char* text, const char* time = DefaultTime) {
        return {text, time, DefaultAction};
    }

    // Members are destroyed in reverse order of declaration, so the tester goes before the model
    // and the model before the document. Keep this order when adding members.
    std::unique_ptr<ScriptDocument> document;
    std::unique_ptr<ScriptTableModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace cmq

QTEST_MAIN(cmq::ScriptTableModelTest)
#include "script_table_model_test.moc"
