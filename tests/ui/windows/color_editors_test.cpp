/*
 * Drives the two color editors with simulated keys and clicks and compares the color-coded text
 * that comes out. Each data row is a list of steps that Perform replays on the text display; a
 * button click then sends the result to the scripted clipboard (ColorEditor) or to the recorder's
 * callback (SimpleEdit). Fresh services are built before each row, and cleanup fails the row if
 * they met a request nobody expected.
 */
#include "color_editor.h"
#include "simple_edit.h"

#include "coded_text_view.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace cmq;
using namespace cmq::testing;

namespace {

// What the user does in a display, as steps: "type:abc", "enter", "select:1,2" (start and
// length) or "color:k" (a click on palette button k).
void Perform(QWidget* window, QTextEdit* display, const QStringList& steps) {
    for (const QString& step : steps) {
        // Takes everything after the first colon, and is empty for a step without one, such as
        // "enter".
        const QString argument = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QStringLiteral("type:"))) {
            QTest::keyClicks(display, argument);
        } else if (step == QStringLiteral("enter")) {
            QTest::keyClick(display, Qt::Key_Return);
        } else if (step.startsWith(QStringLiteral("select:"))) {
            QTextCursor cursor = display->textCursor();
            // Without KeepAnchor this moves both ends of the selection. "select:1,2" puts them at
            // 1, then the next call moves only the position to 3, which selects the second and
            // third characters.
            cursor.setPosition(argument.section(QLatin1Char(','), 0, 0).toInt());
            cursor.setPosition(cursor.position() + argument.section(QLatin1Char(','), 1).toInt(),
                               QTextCursor::KeepAnchor);
            // textCursor() returned a copy, so the selection has no effect until it is set back.
            display->setTextCursor(cursor);
        } else if (step.startsWith(QStringLiteral("color:"))) {
            const QByteArray name = "cmdColor" + argument.toLatin1();
            QTest::mouseClick(Child<QPushButton>(window, name.constData()), Qt::LeftButton);
        } else {
            // QFAIL returns from Perform only. The row is marked as failed, but the calling test
            // still runs on.
            QFAIL(qPrintable(step));
        }
    }
}

} // namespace

class ColorEditorsTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this before each data row. services_ must be taken again from the new
    // scripted_, and the recorder starts again at zero calls.
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
        recorder_ = ScriptRecorder{};
    }

    void copyToClipboard_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("copied");

        QTest::newRow("no colors") << QStringList{"type:abc"} << QStringLiteral("abc");
        // Uncolored text needs no code at the start, but after a colored letter it needs one to
        // end that color: b gets ^1 and c goes back with ^8.
        QTest::newRow("middle red")
            << QStringList{"type:abc", "select:1,1", "color:0"} << QStringLiteral("a^1b^8c");
        QTest::newRow("all red") << QStringList{"type:abc", "select:0,3", "color:0"}
                                 << QStringLiteral("^1abc");
        // Button k writes code k + 1, so button 6 gives ^7. White is spelled out here even at the
        // start, while SimpleEdit leaves a leading white out.
        QTest::newRow("all white")
            << QStringList{"type:abc", "select:0,3", "color:6"} << QStringLiteral("^7abc");
        // Button 8 repeats the color of button 0. Both letters therefore share one color, and no
        // second code appears between them.
        QTest::newRow("ninth button is red")
            << QStringList{"type:ab", "select:0,1", "color:0", "select:1,1", "color:8"}
            << QStringLiteral("^1ab");
        QTest::newRow("color chosen before typing")
            << QStringList{"color:1", "type:ab", "color:7", "type:c"} << QStringLiteral("^2ab^8c");
        QTest::newRow("enter adds no line")
            << QStringList{"type:a", "enter", "type:b"} << QStringLiteral("ab");
        QTest::newRow("empty display") << QStringList{} << QString();
    }

    void copyToClipboard() {
        QFETCH(QStringList, steps);
        QFETCH(QString, copied);
        // The old text gives the empty display row its meaning: the clipboard ends up empty only
        // if the click really replaces what was there.
        scripted_->Clipboard->SetText(QStringLiteral("before"));
        ColorEditor editor(*scripted_->Clipboard);
        editor.show();
        auto* display = Child<QTextEdit>(&editor, "txtPreview");
        Perform(&editor, display, steps);

        QTest::mouseClick(Child<QPushButton>(&editor, "cmdClipboard"), Qt::LeftButton);

        QCOMPARE(scripted_->Clipboard->Text(), copied);
        QCOMPARE(display->document()->blockCount(), 1);
    }

    void colorEditorLooks() {
        ColorEditor editor(*scripted_->Clipboard);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Color name editor"));
        // Buttons count from 0, so cmdColor8 is the ninth and last. SimpleEdit stops one earlier.
        QVERIFY(editor.findChild<QPushButton*>(QStringLiteral("cmdColor8")));
        QVERIFY(!editor.findChild<QPushButton*>(QStringLiteral("cmdColor9")));
        QCOMPARE(Child<QPushButton>(&editor, "cmdClose")->text(), QStringLiteral("Close"));
        editor.show();
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(!editor.isVisible());
    }

    void simpleEditSave_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("empty line skipped")
            << QStringList{"color:0", "type:abc", "enter", "enter", "color:0", "type:def"}
            << QStringList{"^1abc", "^1def"};
        // Each saved line must carry its own code: the color still applies when "def" is typed,
        // yet ^1 is written again because every script line begins in white.
        QTest::newRow("color kept across an empty line")
            << QStringList{"color:0", "type:abc", "enter", "enter", "type:def"}
            << QStringList{"^1abc", "^1def"};
        QTest::newRow("white then green")
            << QStringList{"color:6", "type:ab", "color:1", "type:cd"} << QStringList{"ab^2cd"};
        // Untouched text counts as white and gets no code, unlike black chosen with button 7 in
        // the next row, which is written as ^8.
        QTest::newRow("typed without a color")
            << QStringList{"type:abc", "enter", "color:0", "type:d", "color:6", "type:e"}
            << QStringList{"abc", "^1d^7e"};
        QTest::newRow("chosen black") << QStringList{"color:7", "type:abc"} << QStringList{"^8abc"};
        // Blanks alone make a line only when they have a color other than white, as the following
        // row shows with red.
        QTest::newRow("white blanks skipped")
            << QStringList{"color:6", "type:   ", "enter", "color:7", "type:x"}
            << QStringList{"^8x"};
        QTest::newRow("red blanks kept")
            << QStringList{"color:0", "type:   "} << QStringList{"^1   "};
        QTest::newRow("each line starts white")
            << QStringList{"color:6", "type:a", "enter", "type:b", "enter", "color:0", "type:c"}
            << QStringList{"a", "b", "^1c"};
        QTest::newRow("recolored selection")
            << QStringList{"color:6", "type:abc", "select:1,1", "color:3"}
            << QStringList{"a^4b^7c"};
        QTest::newRow("empty display") << QStringList{} << QStringList{};
    }

    void simpleEditSave() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, texts);
        SimpleEdit window(services_, recorder_.Callback());
        window.show();
        Perform(&window, Child<QTextEdit>(&window, "txtPreview"), steps);
        auto* cmdSave = Child<QPushButton>(&window, "cmdSave");

        // Two clicks show that saving starts from an empty script instead of adding to the
        // previous one.
        QTest::mouseClick(cmdSave, Qt::LeftButton);
        QTest::mouseClick(cmdSave, Qt::LeftButton);

        // Saved twice, the same script each time, not a doubled one.
        QCOMPARE(recorder_.Calls, 2);
        QCOMPARE(Texts(recorder_.Last), texts);
        for (const ScriptLine& line : recorder_.Last.Lines()) {
            QCOMPARE(line.Time, std::string("15"));
            QCOMPARE(line.Action, std::string("[none]"));
        }
    }

    void simpleEditLayoutFollowsTheWindow() {
        SimpleEdit window(services_, recorder_.Callback());
        QCOMPARE(window.windowTitle(), QStringLiteral("Simple edit"));
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("cmdColor8")));
        window.show();
        window.resize(600, 400);
        auto* panel = Child<QWidget>(&window, "picColors");
        auto* display = Child<QTextEdit>(&window, "txtPreview");
        QCOMPARE(panel->width(), 600);
        QCOMPARE(display->width(), 600);
        // Measured against the panel's own height, so the panel may change size as long as the
        // display fills the rest.
        QCOMPARE(display->height(), 400 - panel->height());
    }

    void tooManyLinesKeepTheScript() {
        // Checks both sides of the limit: exactly MaxLines lines give a script, one more gives no
        // value.
        QVERIFY(ScriptFromColoredLines(
                    std::vector<ColoredText>(AnimationScript::MaxLines, {{'a', White}}))
                    .has_value());
        QVERIFY(!ScriptFromColoredLines(
                     std::vector<ColoredText>(AnimationScript::MaxLines + 1, {{'a', White}}))
                     .has_value());

        SimpleEdit window(services_, recorder_.Callback());
        // The text is set in one go because typing this many lines would take far too long. The
        // final line break adds an empty line, which is skipped, so MaxLines + 1 lines with text
        // remain.
        Child<QTextEdit>(&window, "txtPreview")
            ->setPlainText(QStringLiteral("a\n").repeated(AnimationScript::MaxLines + 1));
        QTest::mouseClick(Child<QPushButton>(&window, "cmdSave"), Qt::LeftButton);
        // The callback must not run at all, so the caller keeps the script it had.
        QCOMPARE(recorder_.Calls, 0);
        QCOMPARE(scripted_->Messages->Requests().at(0).Text,
                 QStringLiteral("The script cannot hold more than 32767 lines."));
    }

    void cleanup() { QVERIFY(!scripted_->Unexpected()); }

  private:
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
    ScriptRecorder recorder_;
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(ColorEditorsTest)
#include "color_editors_test.moc"
