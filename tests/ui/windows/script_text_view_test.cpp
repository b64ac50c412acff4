#include "script_text_view.h"
#include "script_window.h"

#include "game_script.h"
#include "game_text.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace cmq;
using namespace cmq::testing;

namespace {

// Long enough that the editor fills in many slices; names hold a no-break space (byte 160).
AnimationScript LongScript() {
    AnimationScript script;
    for (int i = 0; i < 6000; ++i) {
        script.AppendLine({"^1n\240" + std::to_string(i), std::to_string(i % 90), "[none]"});
    }
    return script;
}

QByteArray Generated(const AnimationScript& script) {
    return QByteArray::fromStdString(GenerateGameScript(script, {}));
}

// The editor's text as Save writes it, no-break spaces kept, without the final line end.
QByteArray EditorBytes(const QPlainTextEdit* editor) {
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return QByteArray::fromStdString(FromDisplayText(text));
}

// Turns of the event loop until the editor holds part of the text but not all of it.
void FillSome(ScriptTextArea* area) {
    for (int turns = 0; turns < 100000 && area->Loading() && area->Editor()->blockCount() < 2;
         ++turns) {
        QApplication::processEvents();
    }
}

void FillAll(ScriptTextArea* area) {
    for (int turns = 0; turns < 100000 && area->Loading(); ++turns) {
        QApplication::processEvents();
    }
}

} // namespace

class ScriptTextViewTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
    }

    // The view's lines are the editor's blocks, so what shows is what is saved.
    void linesAreTheEditorsBlocks_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line") << QByteArray("a");
        QTest::newRow("only a line end") << QByteArray("\r\n");
        QTest::newRow("leading line end") << QByteArray("\r\nab\r\ncd");
        QTest::newRow("trailing line end") << QByteArray("ab\r\n");
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\r\nx\r\n\r\n");
        QTest::newRow("LF alone") << QByteArray("ab\ncd\n");
        QTest::newRow("byte 160") << QByteArray("a\240b\r\n\240");
    }

    void linesAreTheEditorsBlocks() {
        QFETCH(QByteArray, bytes);
        const TextLines lines(bytes.toStdString());
        QTextDocument document;
        document.setPlainText(ToDisplayText(bytes.toStdString()));
        QCOMPARE(lines.Count(), static_cast<size_t>(document.blockCount()));
        size_t longest = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const auto index = static_cast<size_t>(block.blockNumber());
            QCOMPARE(ToDisplayText(lines.Line(index)), block.text());
            longest = std::max(longest, static_cast<size_t>(block.length() - 1));
        }
        QVERIFY(lines.LongestLine() >= longest);
    }

    // A key typed while the editor fills goes into the whole text, where the caret was.
    void typingDuringTheLoadEditsTheWholeText() {
        const AnimationScript script = LongScript();
        ScriptWindow window(script, AppSettings{}, services_);
        window.show();
        auto* area = window.findChild<ScriptTextArea*>();
        auto* view = Child<QWidget>(&window, "txtScriptView");
        auto* editor = Child<QPlainTextEdit>(&window, "txtScript");
        FillSome(area);
        QVERIFY(area->Loading());
        QVERIFY(view->isVisible());

        QTest::keyClick(view, Qt::Key_X);
        QVERIFY(!area->Loading());
        QCOMPARE(area->currentWidget(), editor);
        QVERIFY(!view->isVisible());
        QCOMPARE(EditorBytes(editor), "x" + Generated(script));
        QTest::keyClick(editor, Qt::Key_Y);
        QCOMPARE(EditorBytes(editor), "xy" + Generated(script));
        // The fill is not an edit: undo takes back the keys and nothing of the text.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(EditorBytes(editor), Generated(script));
    }

    // Saved as shown: untouched, edited while it loads, edited after it has loaded.
    void savedTextIsTheShownText_data() {
        QTest::addColumn<bool>("typeWhileLoading");
        QTest::addColumn<bool>("typeWhenLoaded");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("suffix");
        QTest::newRow("untouched, saved while loading")
            << false << false << QByteArray() << QByteArray();
        QTest::newRow("typed while loading") << true << false << QByteArray("a") << QByteArray();
        QTest::newRow("typed when loaded") << false << true << QByteArray() << QByteArray("b");
        QTest::newRow("both") << true << true << QByteArray("a") << QByteArray("b");
    }

    void savedTextIsTheShownText() {
        QFETCH(bool, typeWhileLoading);
        QFETCH(bool, typeWhenLoaded);
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, suffix);
        const AnimationScript script = LongScript();
        ScriptWindow window(script, AppSettings{}, services_);
        window.show();
        auto* area = window.findChild<ScriptTextArea*>();
        auto* editor = Child<QPlainTextEdit>(&window, "txtScript");
        FillSome(area);
        QVERIFY(area->Loading());
        if (typeWhileLoading) {
            QTest::keyClick(Child<QWidget>(&window, "txtScriptView"), Qt::Key_A);
        }
        if (typeWhenLoaded) {
            FillAll(area);
            QVERIFY(!area->Loading());
            editor->moveCursor(QTextCursor::End);
            QTest::keyClick(editor, Qt::Key_B);
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("anim.cfg"));
        // Too long for the retail game: saved as one file all the same.
        scripted_->Messages->QueueAnswer(MessageAnswer::No);
        scripted_->Files->QueueFileName(path);

        Child<QAction>(&window, "mnuSave")->trigger();

        const QByteArray expected = prefix + Generated(script) + suffix + "\r\n";
        QCOMPARE(ReadBytes(path), expected);
        QCOMPARE(EditorBytes(editor) + "\r\n", expected);
    }

    // A short text needs no view: the editor holds it as the window is made.
    void shortTextIsInTheEditorAtOnce() {
        AnimationScript script;
        script.AppendLine({"^1a", "20", "[none]"});
        ScriptWindow window(script, AppSettings{}, services_);
        QVERIFY(!window.findChild<ScriptTextArea*>()->Loading());
        QCOMPARE(EditorBytes(Child<QPlainTextEdit>(&window, "txtScript")), Generated(script));
    }

  private:
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
};

QTEST_MAIN(ScriptTextViewTest)
#include "script_text_view_test.moc"
