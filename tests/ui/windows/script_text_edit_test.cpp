/*
 * Tests the script text box and the line store under it: how bytes are split into lines, how edits
 * by key, mouse, clipboard, input method and menu change them, and what is finally saved. Most
 * tests write text, caret and selection as one marked string, set it with SetMarked, act on the
 * widget and read the result back with Marked. The text is held as bytes of a one-byte code page
 * and shown as QString, so the tests compare both forms. The long-script tests go through
 * ScriptWindow and take the generated script as the expected text.
 */
#include "script_text_edit.h"
#include "script_window.h"

#include "game_script.h"
#include "game_text.h"
#include "scripted_services.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTestEventList>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

using namespace cmq;
using namespace cmq::testing;

namespace {

// Names hold a no-break space (byte 160), which must stay one.
AnimationScript LongScript(int lines) {
    AnimationScript script;
    for (int i = 0; i < lines; ++i) {
        script.AppendLine({"^1n\240" + std::to_string(i), std::to_string(i % 90), "[none]"});
    }
    return script;
}

QByteArray Generated(const AnimationScript& script) {
    return QByteArray::fromStdString(GenerateGameScript(script, {}));
}

// A text with '|' where the caret is and '^' where the selection starts, if there is one.
void SetMarked(ScriptTextEdit& edit, QString marked) {
    TextPosition caret;
    TextPosition anchor;
    bool anchored = false;
    TextPosition at;
    QString text;
    for (QChar c : marked) {
        if (c == u'|') {
            caret = at;
        } else if (c == u'^') {
            anchor = at;
            anchored = true;
        } else {
            text.append(c);
            at = c == u'\n' ? TextPosition{at.Line + 1, 0} : TextPosition{at.Line, at.Column + 1};
        }
    }
    // The text goes in first, because both positions refer to it.
    edit.SetText(FromDisplayText(text));
    edit.SetCaret(anchored ? anchor : caret);
    // The first SetCaret drops any selection and sets the starting point; this one moves the caret
    // and, when anchored is true, leaves the anchor behind so that a selection opens.
    edit.SetCaret(caret, anchored);
}

// The reverse of SetMarked, so a state can be compared with the string that would produce it. A
// text that itself contains '|' or '^' would be ambiguous.
QString Marked(const ScriptTextEdit& edit) {
    QString marked;
    const TextLines& lines = edit.Lines();
    for (size_t line = 0; line < lines.Count(); ++line) {
        const QString text = ToDisplayText(lines.Line(line));
        // Runs one step past the last character, because a caret or anchor may stand at the end of
        // a line, and an empty line still has column 0.
        for (qsizetype column = 0; column <= text.size(); ++column) {
            const TextPosition at{line, static_cast<size_t>(column)};
            // Without a selection only the '|' is written, so a bare caret never shows as "^|".
            if (edit.HasSelection() && at == edit.Anchor()) {
                marked.append(u'^');
            }
            if (at == edit.Caret()) {
                marked.append(u'|');
            }
            if (column < text.size()) {
                marked.append(text[column]);
            }
        }
        // The break goes between lines only; one after the last line would read as an extra empty
        // line.
        if (line + 1 < lines.Count()) {
            marked.append(u'\n');
        }
    }
    return marked;
}

QTestEventList Keys(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
    QTestEventList events;
    for (const auto& [key, modifiers] : keys) {
        events.addKeyClick(key, modifiers);
    }
    return events;
}

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// What a user types: one key event for each character, a surrogate pair as one.
void TypeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // The key code is unknown on purpose: the event's text alone says what was typed.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length;
    }
}

struct ShownEdit {
    ShownEdit() {
        edit.resize(400, 300);
        edit.show();
        // Scroll ranges and mouse positions depend on the real size, so the widget has to be on
        // screen first. A failed QVERIFY returns only from this constructor; the test that owns
        // the object goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
    }
    ScriptTextEdit edit;
};

} // namespace

class ScriptTextEditTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        scripted_ = std::make_unique<ScriptedServices>();
        services_ = scripted_->Bundle();
    }
    // The clipboard is shared by the whole process, so what one test copied must not be there for
    // the next.
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    // The lines are those a text box makes of the same bytes, so what shows is what is saved.
    void linesAreATextBoxsBlocks_data() {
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

    void linesAreATextBoxsBlocks() {
        QFETCH(QByteArray, bytes);
        // The row "ab\r\n" must give two lines, since a line end at the end opens an empty last
        // line, and an empty text still has one.
        const TextLines lines(bytes.toStdString());
        QTextDocument document;
        document.setPlainText(ToDisplayText(bytes.toStdString()));
        QCOMPARE(lines.Count(), static_cast<size_t>(document.blockCount()));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const auto index = static_cast<size_t>(block.blockNumber());
            // Compared block by block, because QTextDocument::toPlainText() turns a no-break space
            // into an ordinary one and would hide a byte 160 that was lost.
            QCOMPARE(ToDisplayText(lines.Line(index)), block.text());
        }
    }

    // Edits anywhere in the buffer, in place at its end or copied there, keep every other line.
    void replacingKeepsTheOtherLines_data() {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("into the middle") << "ab\nc^d|e\nf"
                                         << "XY"
                                         << "ab\ncXY|e\nf";
        QTest::newRow("across lines") << "a^b\ncd\ne|f"
                                      << "Z"
                                      << "aZ|f";
        // Both breaks count: "1" joins the text before the caret, "2" becomes a line of its own,
        // and "cd" starts the next line with the caret in front of it.
        QTest::newRow("a line break in") << "ab|cd\ne"
                                         << "1\n2\n"
                                         << "ab1\n2\n|cd\ne";
        // Even with everything deleted one empty line remains, and the caret stands in it.
        QTest::newRow("the whole text away") << "^ab\ncd|"
                                             << ""
                                             << "|";
        QTest::newRow("into an empty text") << "|"
                                            << "x\n"
                                            << "x\n|";
    }

    void replacingKeepsTheOtherLines() {
        QFETCH(QString, marked);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        ScriptTextEdit edit;
        SetMarked(edit, marked);
        edit.InsertPlainText(inserted);
        QCOMPARE(Marked(edit), expected);
        // The same line edited again once it sits at the buffer's end.
        edit.InsertPlainText(QStringLiteral("q"));
        // The second insertion must land just after the first, so the expected text gains a 'q' in
        // front of the caret: "ab\ncXY|e\nf" becomes "ab\ncXYq|e\nf".
        QCOMPARE(Marked(edit), QString(expected).replace(u'|', QStringLiteral("q|")));
        // The bytes and the displayed text are two views of one buffer, so converting one must
        // give the other.
        QCOMPARE(edit.Text(), FromDisplayText(edit.PlainText()));
    }

    // Edits leave old bytes behind until they outweigh the text; dropping them keeps every
    // line, an empty one too whose place lay past the end after its neighbour was shortened.
    void droppingLeftOverBytesKeepsTheLines() {
        // Five MiB, big enough that the bytes left behind by the edits below far outweigh the few
        // that remain in the text.
        const std::string big(5 << 20, 'g');
        TextLines lines("x\ny\nz\nu");
        lines.Replace({0, 1}, {0, 1}, big);
        lines.Replace({2, 1}, {2, 1}, "w");
        // The first line copied again leaves its old bytes behind.
        lines.Replace({0, 0}, {0, 0}, "h");
        // Empties the second line, "y", while the first one is still long. An empty line has no
        // bytes but still has a place in the buffer, and that place has to stay valid when the
        // buffer shrinks.
        lines.Replace({1, 0}, {1, 1}, "");
        // Shortened in place at the end, past where the emptied second line was put.
        lines.Replace({0, 0}, {0, big.size() + 2}, "");
        lines.Replace({3, 0}, {3, 0}, "v");
        // The first two lines are empty by now, the third gained a 'w' and the fourth a 'v', hence
        // "\n\nzw\nvu".
        QCOMPARE(lines.Joined("\n"), std::string("\n\nzw\nvu"));
        // Writes into the emptied line once more, which would go astray if its recorded place no
        // longer fitted the buffer.
        lines.Replace({1, 0}, {1, 0}, "y");
        QCOMPARE(lines.Joined("\n"), std::string("\ny\nzw\nvu"));
    }

    void keysEditAsATextBoxDoes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("after");
        QTestEventList typed;
        typed.addKeyClicks(QStringLiteral("xy"));
        QTest::newRow("typing") << "a|b" << typed << "axy|b";
        QTest::newRow("typing over a selection") << "^ab|c" << typed << "xy|c";
        QTest::newRow("Backspace joins lines")
            << "ab\n|cd" << Keys({{Qt::Key_Backspace, None}}) << "ab|cd";
        // At either end of the text there is nothing to take, so Backspace here and Delete in the
        // row at the other end leave both text and caret alone.
        QTest::newRow("Backspace at the start")
            << "|ab" << Keys({{Qt::Key_Backspace, None}}) << "|ab";
        QTest::newRow("Delete joins lines")
            << "ab|\ncd" << Keys({{Qt::Key_Delete, None}}) << "ab|cd";
        QTest::newRow("Delete at the end") << "ab|" << Keys({{Qt::Key_Delete, None}}) << "ab|";
        QTest::newRow("Delete takes the selection")
            << "a^b\nc|d" << Keys({{Qt::Key_Delete, None}}) << "a|d";
        QTest::newRow("Enter breaks the line")
            << "ab|cd" << Keys({{Qt::Key_Return, None}}) << "ab\n|cd";
        QTest::newRow("Tab goes in") << "a|b" << Keys({{Qt::Key_Tab, None}}) << "a\t|b";
        QTest::newRow("Left to the line above")
            << "ab\n|cd" << Keys({{Qt::Key_Left, None}}) << "ab|\ncd";
        QTest::newRow("Right to the line below")
            << "ab|\ncd" << Keys({{Qt::Key_Right, None}}) << "ab\n|cd";
        // With a selection the arrow only drops it and goes to that side: the caret lands at
        // column 1, the start, and not one step left of where it stood.
        QTest::newRow("Left ends a selection at its start")
            << "a^bc|d" << Keys({{Qt::Key_Left, None}}) << "a|bcd";
        QTest::newRow("Right ends a selection at its end")
            << "a|bc^d" << Keys({{Qt::Key_Right, None}}) << "abc|d";
        // The caret wants column 4, the line "x" has room for column 1 only, and the second Down
        // goes back to column 4. The wanted column has to survive the short line in between.
        QTest::newRow("Down keeps the column past a short line")
            << "abcd|\nx\nefgh" << Keys({{Qt::Key_Down, None}, {Qt::Key_Down, None}})
            << "abcd\nx\nefgh|";
        QTest::newRow("Up keeps the column past a short line")
            << "ab\nx\ncd|ef" << Keys({{Qt::Key_Up, None}, {Qt::Key_Up, None}}) << "ab|\nx\ncdef";
        // With no line below, Down goes to the end of the text, and Up on the first line goes to
        // its start.
        QTest::newRow("Down on the last line") << "a|bc" << Keys({{Qt::Key_Down, None}}) << "abc|";
        QTest::newRow("Up on the first line") << "ab|c" << Keys({{Qt::Key_Up, None}}) << "|abc";
        QTest::newRow("Home") << "x\nab|cd" << Keys({{Qt::Key_Home, None}}) << "x\n|abcd";
        QTest::newRow("End") << "ab|cd\nx" << Keys({{Qt::Key_End, None}}) << "abcd|\nx";
        QTest::newRow("Ctrl+End") << "a|b\ncd" << Keys({{Qt::Key_End, Ctrl}}) << "ab\ncd|";
        QTest::newRow("Ctrl+Home") << "ab\nc|d" << Keys({{Qt::Key_Home, Ctrl}}) << "|ab\ncd";
        // A word step takes the spaces after the word along: the first press stops before "name",
        // the second before the quote.
        QTest::newRow("Ctrl+Right by words")
            << "|set name \"a1\"" << Keys({{Qt::Key_Right, Ctrl}, {Qt::Key_Right, Ctrl}})
            << "set name |\"a1\"";
        QTest::newRow("Ctrl+Right past the line end")
            << "ab|\ncd" << Keys({{Qt::Key_Right, Ctrl}}) << "ab\n|cd";
        // Going left, the first press stops before "15" and the second before "wait", so the step
        // lands on word starts in both directions.
        QTest::newRow("Ctrl+Left by words")
            << "wait 15|" << Keys({{Qt::Key_Left, Ctrl}, {Qt::Key_Left, Ctrl}}) << "|wait 15";
        QTest::newRow("Ctrl+Left past the line start")
            << "ab\n|cd" << Keys({{Qt::Key_Left, Ctrl}}) << "ab|\ncd";
        QTest::newRow("Shift+Right selects")
            << "|abc" << Keys({{Qt::Key_Right, Shift}, {Qt::Key_Right, Shift}}) << "^ab|c";
        QTest::newRow("Shift+Down selects across lines")
            << "a|bc\nde" << Keys({{Qt::Key_Down, Shift}}) << "a^bc\nd|e";
        // Shift+End selects "bc" and the letter replaces it; the selection stops at the line's
        // end, so the break and the "d" below stay.
        QTest::newRow("Shift+End then typing") << "a|bc\nd" << [] {
            QTestEventList keys = Keys({{Qt::Key_End, Shift}});
            keys.addKeyClick(Qt::Key_X);
            return keys;
        }() << "ax|\nd";
        // Here the caret stands before the anchor, so '|' comes first. Marked keeps the two apart
        // and so tells the direction of a selection.
        QTest::newRow("Ctrl+Shift+Home selects to the start")
            << "ab\nc|d" << Keys({{Qt::Key_Home, CtrlShift}}) << "|ab\nc^d";
        QTest::newRow("Ctrl+Shift+Right selects a word")
            << "|wait 15" << Keys({{Qt::Key_Right, CtrlShift}}) << "^wait |15";
        QTest::newRow("Ctrl+Backspace takes a word")
            << "wait 15|" << Keys({{Qt::Key_Backspace, Ctrl}}) << "wait |";
        QTest::newRow("Ctrl+Delete takes a word")
            << "|wait 15" << Keys({{Qt::Key_Delete, Ctrl}}) << "|15";
        QTest::newRow("Ctrl+A then Backspace")
            << "ab\n|cd" << Keys({{Qt::Key_A, Ctrl}, {Qt::Key_Backspace, None}}) << "|";
        QTest::newRow("Escape changes nothing") << "a|b" << Keys({{Qt::Key_Escape, None}}) << "a|b";
        // A key pressed with Ctrl that is no command must not fall through to typing.
        QTest::newRow("Ctrl with a letter types nothing")
            << "a|b" << Keys({{Qt::Key_B, Ctrl}}) << "a|b";
    }

    void keysEditAsATextBoxDoes() {
        QFETCH(QString, before);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, after);
        // A new widget for each row, so no undo history or remembered column is carried from one
        // row to the next.
        ShownEdit shown;
        SetMarked(shown.edit, before);
        keys.simulate(&shown.edit);
        QCOMPARE(Marked(shown.edit), after);
    }

    // Page keys move the caret a page and the text with it; the end of a long text is reached
    // and edited like its start.
    void largeTextScrollsToTheEndAndEditsThere() {
        const AnimationScript script = LongScript(32767);
        ScriptWindow window(script, AppSettings{}, services_);
        window.show();
        // Waits until the window is laid out, since the page size read from the scroll bar below
        // depends on the height of the text box.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* edit = Child<ScriptTextEdit>(&window, "txtScript");
        const size_t count = edit->Lines().Count();
        // Every line feed ends one line and opens the next, so there is one line more than there
        // are line feeds.
        QCOMPARE(count, static_cast<size_t>(Generated(script).count('\n')) + 1);
        QScrollBar* bar = edit->verticalScrollBar();

        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(edit->Caret().Line, count - 1);
        QCOMPARE(bar->value(), bar->maximum());
        // The bar counts in lines, so its value plus one page must reach the line count, or the
        // last line would stay out of view.
        QVERIFY(static_cast<size_t>(bar->value() + bar->pageStep()) >= count);
        QTest::keyClicks(edit, QStringLiteral("say end"));
        QCOMPARE(edit->Caret(), edit->Lines().End());

        const size_t page = static_cast<size_t>(bar->pageStep());
        // Guards the checks that follow: with a page of one line or less, Page Up could not be
        // told from Up.
        QVERIFY(page > 1);
        QTest::keyClick(edit, Qt::Key_PageUp);
        // The caret moves by exactly the page step, so Page Down brings it back to the last line.
        QCOMPARE(edit->Caret().Line, count - 1 - page);
        QTest::keyClick(edit, Qt::Key_PageDown);
        QCOMPARE(edit->Caret().Line, count - 1);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        // Compares the whole text, so the edit at the far end is shown to have left every earlier
        // line as it was generated.
        QCOMPARE(edit->Text("\r\n"), Generated(script).toStdString() + "say end");
    }

    // The horizontal scroll bar reaches the end of the widest line, tabs counted as wide as they
    // show.
    void horizontalRangeFollowsTheWidestLine() {
        ShownEdit shown;
        ScriptTextEdit& edit = shown.edit;
        QScrollBar* bar = edit.horizontalScrollBar();
        edit.SetText("short\n" + std::string(200, 'w'));
        // The range for 200 letters, kept as the mark that the tabs below have to exceed.
        const int wide = bar->maximum();
        QVERIFY(wide > 0);
        QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(bar->value(), wide);

        // Ctrl+End left the caret after the last letter, so this selects the whole wide line and
        // the Delete after it empties it. Only "short" is left, and the range has to shrink back
        // to 0.
        QTest::keyClick(&edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(bar->maximum(), 0);

        // 26 tabs reach column 208, beyond the 200 letters.
        edit.InsertPlainText(QString(26, u'\t'));
        // A tab runs to the next multiple of eight columns, so 26 of them span 26 * 8 = 208.
        // Counted as single characters they would be only 26 wide and would need no scrolling.
        QVERIFY(bar->maximum() > wide);
        edit.SetText("a\tb");
        // The tab ends at column 8 and the 'b' at column 9, so the line fits and the range is 0
        // again, set by SetText just as by an edit.
        QCOMPARE(bar->maximum(), 0);
    }

    // What the code page lacks becomes one '?' a character, a pair of surrogates one as well.
    void typedCharactersBecomeWhatTheCodePageHolds_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");
        // The euro sign and the umlaut have a byte of their own in the code page, 0x80 and 0xFC,
        // and must not become a '?'.
        QTest::newRow("euro sign") << QStringLiteral("\u20AC") << QByteArray("\x80");
        QTest::newRow("umlaut") << QStringLiteral("\u00FC") << QByteArray("\xFC");
        QTest::newRow("arrow") << QStringLiteral("a\u2192b") << QByteArray("a?b");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") << QByteArray("?");
        QTest::newRow("two Chinese characters")
            << QStringLiteral("\u65E5\u672C") << QByteArray("??");
    }

    void typedCharactersBecomeWhatTheCodePageHolds() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        ShownEdit shown;
        TypeText(&shown.edit, typed);
        QCOMPARE(QByteArray::fromStdString(shown.edit.Text()), bytes);

        // An input method's commit goes the same way.
        shown.edit.SetText({});
        // The commit string arrives whole in one event instead of one event for each character, so
        // the widget itself has to split it and treat a surrogate pair as one.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(&shown.edit, &commit);
        QCOMPARE(QByteArray::fromStdString(shown.edit.Text()), bytes);
        // The caret's column counts stored bytes, not QChars: the emoji is two QChars long but
        // leaves one '?', so the caret stands at column 1.
        QCOMPARE(shown.edit.Caret(), (TextPosition{0, static_cast<size_t>(bytes.size())}));
    }

    // Typing is undone as one step until the caret moves; undo brings the selection back.
    void undoAndRedoTheirOwnEdits() {
        ShownEdit shown;
        ScriptTextEdit& edit = shown.edit;
        SetMarked(edit, QStringLiteral("set ^name| x"));
        // Setting the text is no edit that can be undone, so undo cannot go back past it.
        QVERIFY(!edit.CanUndo());
        QTest::keyClicks(&edit, QStringLiteral("nick"));
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClicks(&edit, QStringLiteral("ab"));
        // Three steps are now on record: "nick" typed over the selection, the line break, and
        // "ab". The three undos below take them back one at a time.
        QCOMPARE(Marked(edit), QStringLiteral("set nick\nab| x"));

        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Marked(edit), QStringLiteral("set nick\n| x"));
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Marked(edit), QStringLiteral("set nick| x"));
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        // The last undo restores not only "name" but also its selection, with the caret at the
        // same end as before.
        QCOMPARE(Marked(edit), QStringLiteral("set ^name| x"));
        QVERIFY(!edit.CanUndo());
        // With nothing left to undo, the key must change neither the text nor the selection.
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Marked(edit), QStringLiteral("set ^name| x"));

        // Ctrl+Shift+Z and Ctrl+Y both redo. Only two of the three steps are redone here, so "ab"
        // is still waiting when the next edit comes.
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Marked(edit), QStringLiteral("set nick| x"));
        QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Marked(edit), QStringLiteral("set nick\n| x"));

        // A new edit drops what was undone.
        QTest::keyClick(&edit, Qt::Key_Left);
        QTest::keyClicks(&edit, QStringLiteral("q"));
        QVERIFY(!edit.CanRedo());
        QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
        // Left moved the caret from the start of the second line to the end of the first, where
        // the 'q' went in. The redo key then finds nothing and must not bring "ab" back.
        QCOMPARE(Marked(edit), QStringLiteral("set nickq|\n x"));
        // A move ends the typing that undo takes back at once.
        QTest::keyClicks(&edit, QStringLiteral("r"));
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClicks(&edit, QStringLiteral("s"));
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        // Home separated the 's' from what was typed before, so this undo takes the 's' alone.
        QCOMPARE(Marked(edit), QStringLiteral("|set nickqr\n x"));
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        // The 'q' and the 'r' go together: the redo that did nothing between them was not a caret
        // move and did not end the typing.
        QCOMPARE(Marked(edit), QStringLiteral("set nick|\n x"));
    }

    // The mouse selects; cut, copy and paste go through the clipboard as plain text.
    void selectionCutAndPaste() {
        ShownEdit shown;
        ScriptTextEdit& edit = shown.edit;
        SetMarked(edit, QStringLiteral("|set name \"a\"\nwait 15\nwait 20"));
        // Gives a point one pixel right of a character's corner and half a line down, so a click
        // there puts the caret before that character. It asks the widget on each call, so it stays
        // right after the text has changed. The points are in viewport coordinates, so the mouse
        // events go to the viewport.
        const auto point = [&edit](TextPosition at) {
            return edit.CharacterCorner(at).toPoint() +
                   QPoint(1, static_cast<int>(edit.LineHeight() / 2));
        };
        QWidget* viewport = edit.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, point({0, 4}));
        // In a move event no button changes state, but the left one is reported as held; that is
        // what makes the move a drag that stretches the selection.
        QMouseEvent drag(QEvent::MouseMove, point({1, 4}), viewport->mapToGlobal(point({1, 4})),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drag);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, point({1, 4}));
        QCOMPARE(Marked(edit), QStringLiteral("set ^name \"a\"\nwait| 15\nwait 20"));

        QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
        // The selection spans two lines, and they reach the clipboard joined by a single line
        // feed.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("name \"a\"\nwait"));
        QCOMPARE(Marked(edit), QStringLiteral("set | 15\nwait 20"));

        // Column 7 is just past "wait 20", so the click puts the caret at the end of the line.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point({1, 7}));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Marked(edit), QStringLiteral("set  15\nwait 20name \"a\"\nwait|"));

        // A double-click takes the word; Shift+click stretches the selection.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, point({1, 1}));
        QCOMPARE(Marked(edit), QStringLiteral("set  15\n^wait| 20name \"a\"\nwait"));
        // The anchor stays at the start of the double-clicked word while the caret moves to the
        // click, two characters into the last line.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, point({2, 2}));
        QCOMPARE(Marked(edit), QStringLiteral("set  15\n^wait 20name \"a\"\nwa|it"));
        QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("wait 20name \"a\"\nwa"));
    }

    // A paste takes the plain text of what is on the clipboard, its line breaks as the lines'.
    void pasteTakesPlainTextOnly_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("rich text") << "<b>bold</b>"
                                   << "bold"
                                   << "abold|b";
        QTest::newRow("CR LF") << QString() << "1\r\n2"
                               << "a1\n2|b";
        QTest::newRow("CR") << QString() << "1\r2"
                            << "a1\n2|b";
        QTest::newRow("paragraph separator") << QString() << "1\u20292"
                                             << "a1\n2|b";
        // HTML without a plain text beside it inserts nothing; the 'x' must not be taken out of
        // the markup.
        QTest::newRow("no text") << "<b>x</b>" << QString() << "a|b";
    }

    void pasteTakesPlainTextOnly() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QString, after);
        ShownEdit shown;
        SetMarked(shown.edit, QStringLiteral("a|b"));
        auto* data = new QMimeData;
        // An empty column leaves that format off the clipboard altogether, which is not the same
        // as offering an empty text.
        if (!html.isEmpty()) {
            data->setHtml(html);
        }
        if (!text.isEmpty()) {
            data->setText(text);
        }
        // The clipboard takes ownership of data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        shown.edit.paste();
        QCOMPARE(Marked(shown.edit), after);
    }

    // The context menu offers what works now; read-only, only what changes nothing.
    void contextMenuOffersWhatWorks() {
        ShownEdit shown;
        ScriptTextEdit& edit = shown.edit;
        SetMarked(edit, QStringLiteral("a|b"));
        QGuiApplication::clipboard()->setText(QStringLiteral("c"));
        // Returns null when the menu has no such entry, which is how the read-only part below
        // tells a missing entry from a disabled one.
        const auto entry = [](QMenu* menu, const char* name) {
            return menu->findChild<QAction*>(QString::fromLatin1(name));
        };
        std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
        // The text was set and not edited, and nothing is selected, so undo, copy and cut have
        // nothing to work on.
        QVERIFY(!entry(menu.get(), "edit-undo")->isEnabled());
        QVERIFY(!entry(menu.get(), "edit-copy")->isEnabled());
        QVERIFY(!entry(menu.get(), "edit-cut")->isEnabled());
        entry(menu.get(), "edit-paste")->trigger();
        QCOMPARE(Marked(edit), QStringLiteral("ac|b"));

        // A new menu is needed after the paste: the first was made when there was nothing to undo,
        // and a disabled action ignores trigger().
        menu.reset(edit.CreateContextMenu());
        entry(menu.get(), "edit-undo")->trigger();
        QCOMPARE(Marked(edit), QStringLiteral("a|b"));
        entry(menu.get(), "select-all")->trigger();
        QCOMPARE(Marked(edit), QStringLiteral("^ab|"));
        menu.reset(edit.CreateContextMenu());
        entry(menu.get(), "edit-delete")->trigger();
        QCOMPARE(Marked(edit), QStringLiteral("|"));

        SetMarked(edit, QStringLiteral("^ab|"));
        // Set only now, with all the text selected and "c" still on the clipboard, so typing,
        // pasting and Backspace would each visibly change the text if one of them got through.
        edit.SetReadOnly(true);
        menu.reset(edit.CreateContextMenu());
        QVERIFY(entry(menu.get(), "edit-paste") == nullptr);
        QVERIFY(entry(menu.get(), "edit-cut") == nullptr);
        QVERIFY(entry(menu.get(), "edit-copy")->isEnabled());
        QTest::keyClicks(&edit, QStringLiteral("x"));
        edit.paste();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.Text(), std::string("ab"));
    }

    // A screen reader finds the text box by its name and reads its text, caret and selection.
    void accessibleTextIsTheShownText() {
        AnimationScript script;
        script.AppendLine({"^1a\240b", "20", "[none]"});
        ScriptWindow window(script, AppSettings{}, services_);
        window.show();
        auto* edit = Child<ScriptTextEdit>(&window, "txtScript");
        // Qt keeps the interface in its own cache and deletes it along with the widget, so the
        // test must not delete it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::EditableText);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Game script"));
        QVERIFY(!face->text(QAccessible::Description).isEmpty());
        QCOMPARE(face->text(QAccessible::Value), edit->PlainText());
        QVERIFY(face->state().editable && face->state().multiLine);
        QAccessibleTextInterface* text = face->textInterface();
        QVERIFY(text != nullptr);
        // Screen readers address the text by one running offset in which a line break counts as
        // one character, so the count has to match PlainText.
        QCOMPARE(text->characterCount(), edit->PlainText().size());

        const int start = static_cast<int>(edit->PlainText().indexOf(QStringLiteral("wait 20")));
        // The first argument is the number of the selection and the last is an end that is not
        // included: start + 4 covers "wait" and leaves the caret just after it.
        text->setSelection(0, start, start + 4);
        QCOMPARE(ToDisplayText(edit->SelectedText()), QStringLiteral("wait"));
        QCOMPARE(text->cursorPosition(), start + 4);
        QCOMPARE(text->text(start, start + 7), QStringLiteral("wait 20"));
        text->setCursorPosition(1);
        // The generated script starts with an empty line: offset 0 is that line, its break takes
        // one character, and offset 1 is the start of the second line.
        QCOMPARE(edit->Caret(), (TextPosition{1, 0}));
    }

    // Saved as shown: untouched, or edited at its start, its end and between its lines.
    void savedTextIsTheShownText_data() {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("suffix");
        QTest::newRow("untouched") << false << false << QByteArray() << QByteArray();
        // The euro sign is stored as the single byte 0x80, while the arrow in the rows below is
        // not in the code page and is saved as '?'.
        QTest::newRow("typed at the start") << true << false << QByteArray("a\x80") << QByteArray();
        QTest::newRow("a line added at the end")
            << false << true << QByteArray() << QByteArray("\r\nsay ?");
        QTest::newRow("both") << true << true << QByteArray("a\x80") << QByteArray("\r\nsay ?");
    }

    void savedTextIsTheShownText() {
        QFETCH(bool, atStart);
        QFETCH(bool, atEnd);
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, suffix);
        const AnimationScript script = LongScript(6000);
        ScriptWindow window(script, AppSettings{}, services_);
        window.show();
        auto* edit = Child<ScriptTextEdit>(&window, "txtScript");
        if (atStart) {
            // Typed without moving the caret first, since the window opens with it at the start.
            // This has to come before the jump to the end below.
            TypeText(edit, QStringLiteral("a\u20AC"));
        }
        if (atEnd) {
            QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Return);
            TypeText(edit, QStringLiteral("say \u2192"));
        }
        // The folder and the saved file are deleted when this object goes out of scope, so the
        // file is read back within the test.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("anim.cfg"));
        // Too long for the retail game: saved as one file all the same.
        scripted_->Messages->QueueAnswer(MessageAnswer::No);
        // Both the answer and the file name must be queued before Save is triggered, because
        // saving asks for them while the trigger() call is still running.
        scripted_->Files->QueueFileName(path);

        Child<QAction>(&window, "mnuSave")->trigger();

        // The saved file has one CR LF more than the text in the box, whether or not it was
        // edited.
        const QByteArray expected = prefix + Generated(script) + suffix + "\r\n";
        QCOMPARE(ReadBytes(path), expected);
        // Goes the other way round, from the text as shown to the bytes, so a character that is
        // displayed differently from how it is stored would fail here even if the file matched.
        QCOMPARE(
            QByteArray::fromStdString(FromDisplayText(edit->PlainText())).replace("\n", "\r\n") +
                "\r\n",
            expected);
    }

  private:
    // Declared before services_, so that the bundle is destroyed first and the objects it was
    // taken from after it.
    std::unique_ptr<ScriptedServices> scripted_;
    Services services_;
};

QTEST_MAIN(ScriptTextEditTest)
#include "script_text_edit_test.moc"
