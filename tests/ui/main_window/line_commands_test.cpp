/*
 * Drives the main window's commands that add, copy, remove, cut and paste script lines, by
 * triggering menu and toolbar entries by name and checking what the script, preview, messages and
 * clipboard hold afterwards. Qt Test runs init before and cleanup after every test row, so a row
 * starts from a newly opened window with no lines. A slot whose name ends in _data fills the table
 * that the slot of the same name fetches from. Answers and clipboard text have to be in place
 * before the trigger, because the command uses them while it runs. Script positions count from 1,
 * view rows from 0.
 */
#include "main_window_fixture.h"

#include <utility>
#include <vector>

namespace cmq {

using Texts = std::vector<std::string>;

namespace {

// Takes the texts in script order, so that one comparison with a Texts value checks number, order
// and content of the lines together. Time and Action are left out and need checks of their own.
Texts TextsOf(const AnimationScript& script) {
    Texts texts;
    for (const auto& line : script.Lines()) {
        texts.push_back(line.Text);
    }
    return texts;
}

} // namespace
} // namespace cmq

// Makes Texts known to Qt's meta-type system, through which the test tables pass their column
// values. The macro specializes a Qt template and must stand at global scope, which is why the
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(cmq::Texts)

namespace cmq {

class LineCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every data row too, not just once a test, so rows share no script, clipboard or
    // message count.
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->Open();
    }
    void cleanup() {
        // Has to come before the reset, since the services live in the fixture. A failed check
        // returns from cleanup at once, and the fixture then lasts until the next init replaces
        // it.
        QVERIFY(!f->services.Unexpected());
        f.reset();
    }

    // With no line there is nothing to add before or after, so the three entries must end in the
    // same state.
    void addingToAnEmptyScriptMakesTheDefaultLine_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Add") << QStringLiteral("btnadd");
        QTest::newRow("before") << QStringLiteral("btnaddbefore");
        QTest::newRow("after") << QStringLiteral("btnaddafter");
    }

    void addingToAnEmptyScriptMakesTheDefaultLine() {
        QFETCH(QString, entry);
        f->Trigger(entry);
        QCOMPARE(f->Script().LineCount(), 1);
        // The arguments are text, time and action; "15" and "[none]" are what a new line starts
        // with.
        QCOMPARE(f->Script().GetLine(1), Line("Text", "15", "[none]"));
        QCOMPARE(f->Script().SelectedPosition(), 1);
        QCOMPARE(f->PreviewText(), QStringLiteral("Text"));
        // The preview is read-only while it shows its placeholder, so this also proves that the
        // window has left that state.
        QVERIFY(!f->Preview()->isReadOnly());
    }

    void addBeforeAndAfterSelectTheNewLine_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("selected");
        QTest::addColumn<Texts>("expected");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("before line 1")
            << QStringLiteral("btnaddbefore") << 1 << Texts{"Text", "a", "b"} << 1;
        QTest::newRow("after line 1")
            << QStringLiteral("btnaddafter") << 1 << Texts{"a", "Text", "b"} << 2;
        QTest::newRow("after the last")
            << QStringLiteral("btnadd") << 2 << Texts{"a", "b", "Text"} << 3;
    }

    void addBeforeAndAfterSelectTheNewLine() {
        QFETCH(QString, entry);
        QFETCH(int, selected);
        QFETCH(Texts, expected);
        QFETCH(int, selectedAfter);
        // The second argument is the position selected after loading, counted from 1.
        f->LoadLines({"a", "b"}, selected);
        f->Trigger(entry);
        QCOMPARE(TextsOf(f->Script()), expected);
        QCOMPARE(f->Script().SelectedPosition(), selectedAfter);
        QCOMPARE(f->PreviewText(), QStringLiteral("Text"));
        // The view's row is one less than the script's position: position 2 is row 1.
        QCOMPARE(f->Child<QAbstractItemView>("lvwMain")->currentIndex().row(), selectedAfter - 1);
        // Undone, the line that was selected is again; redone, the new one.
        f->Trigger("mnuEditUndo");
        QCOMPARE(f->Script().SelectedPosition(), selected);
        f->Trigger("mnuEditRedo");
        QCOMPARE(f->Script().SelectedPosition(), selectedAfter);
    }

    void copyCommandsAppendAtTheEnd_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Texts>("expected");
        QTest::newRow("selected line")
            << QStringLiteral("btncopylast") << Texts{"A", "B", "C", "B"};
        QTest::newRow("all lines")
            << QStringLiteral("btncopyall") << Texts{"A", "B", "C", "A", "B", "C"};
        QTest::newRow("all lines reverse")
            << QStringLiteral("btncopyallreverse") << Texts{"A", "B", "C", "C", "B", "A"};
    }

    void copyCommandsAppendAtTheEnd() {
        QFETCH(QString, entry);
        QFETCH(Texts, expected);
        // B, in the middle, is the selected line, so a command that took the first or the last
        // line instead would show up in the texts.
        f->LoadLines({"A", "B", "C"}, 2);
        // Gives B a time that differs from the default, so the loop below can tell a full copy of
        // a line from a new line with the same text.
        f->window->Document().SetLineTime(2, "30");
        f->Trigger(entry);
        QCOMPARE(TextsOf(f->Script()), expected);
        // Unlike adding, copying leaves the selection where it was, although the new lines stand
        // at the end.
        QCOMPARE(f->Script().SelectedPosition(), 2);
        for (int p = 1; p <= f->Script().LineCount(); ++p) {
            // Holds for originals and copies alike: after "all lines" B is at positions 2 and 5,
            // and both must carry "30".
            const bool isB = f->Text(p) == "B";
            QCOMPARE(f->Script().GetLine(p).Time, std::string(isB ? "30" : "15"));
        }
    }

    // The smallest script that can be copied; forward and reverse order give the same result here.
    void copyingAOneLineScript_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("all") << QStringLiteral("btncopyall");
        QTest::newRow("reverse") << QStringLiteral("btncopyallreverse");
    }

    void copyingAOneLineScript() {
        QFETCH(QString, entry);
        f->LoadLines({"A"});
        f->Trigger(entry);
        // The parentheses around the list keep the preprocessor from taking its comma as a
        // separator of macro arguments.
        QCOMPARE(TextsOf(f->Script()), (Texts{"A", "A"}));
    }

    // The two halves together pin the rounding: 2.5 gives 2 and 3.5 gives 4. Rounding halves up
    // would give 3 for the first, and cutting the fraction off would give 3 for the second.
    void copySelectedLineTimesByTheAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("copies");
        QTest::newRow("3") << QStringLiteral("3") << 3;
        QTest::newRow("blanks around 4") << QStringLiteral(" 4 ") << 4;
        QTest::newRow("2.5 rounds to even") << QStringLiteral("2.5") << 2;
        QTest::newRow("3.5 rounds to even") << QStringLiteral("3.5") << 4;
    }

    void copySelectedLineTimesByTheAnswer() {
        QFETCH(QString, answer);
        QFETCH(int, copies);
        f->LoadLines({"A", "B"}, 1);
        // Queued ahead of the trigger, because the command asks its question while it is being
        // triggered.
        f->services.Input->QueueAnswer(answer);
        f->Trigger("btncopylastx");
        const auto& asked = f->services.Input->Requests();
        QCOMPARE(asked.size(), size_t{1});
        QCOMPARE(asked[0].Prompt, QStringLiteral("Copy the selected line how many times?"));
        QCOMPARE(asked[0].Title, QStringLiteral("Copy selected line x times"));
        QCOMPARE(asked[0].DefaultAnswer, QStringLiteral("5"));
        QCOMPARE(f->Script().LineCount(), 2 + copies);
        // The two loaded lines keep positions 1 and 2, so the copies begin at 3; with the answer 4
        // they fill positions 3 to 6.
        for (int p = 3; p <= f->Script().LineCount(); ++p) {
            QCOMPARE(f->Text(p), std::string("A"));
        }
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    // A count of none or less copies nothing, and says so instead of doing nothing silently.
    void copySelectedLineTimesTellsWhyNothingWasCopied() {
        // Each pair is the answer typed and the count the message names. " -0.4 " is a valid
        // number that rounds to zero, and it must be told as "0", not "-0".
        const std::pair<const char*, const char*> answers[] = {
            {"0", "0"}, {"-2", "-2"}, {" -0.4 ", "0"}};
        for (const auto& [answer, count] : answers) {
            f->LoadLines({"A", "B"}, 1);
            f->services.Input->QueueAnswer(QString::fromLatin1(answer));
            // The three answers run in one test on one fixture, so messages add up and only the
            // difference can be checked.
            const size_t before = f->MessageCount();
            f->Trigger("btncopylastx");
            QCOMPARE(f->Script().LineCount(), 2);
            QCOMPARE(f->MessageCount(), before + 1);
            QCOMPARE(f->LastMessage().Text,
                     QStringLiteral("Nothing was copied: the number of copies must be 1 or "
                                    "more, not %1.")
                         .arg(QLatin1String(count)));
            QCOMPARE(f->LastMessage().Title, QStringLiteral("Copy selected line x times"));
            QCOMPARE(f->LastMessage().Icon, MessageIcon::Information);
        }
    }

    // These answers are no usable count at all and end in an error message, whereas 0 or -2 are
    // read as numbers and get an information message. 40000 is a number, but more than the 32767 a
    // signed 16-bit integer holds.
    void copySelectedLineTimesRefusesAnInvalidAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("cancel") << QString();
        QTest::newRow("beyond 16 bits") << QStringLiteral("40000");
        QTest::newRow("digits then letter") << QStringLiteral("1a");
    }

    void copySelectedLineTimesRefusesAnInvalidAnswer() {
        QFETCH(QString, answer);
        f->LoadLines({"A"});
        f->services.Input->QueueAnswer(answer);
        f->Trigger("btncopylastx");
        QCOMPARE(f->Script().LineCount(), 1);
        QCOMPARE(f->MessageCount(), size_t{1});
        // The message repeats the answer as it was given, for example "Invalid input (1a)".
        QCOMPARE(f->LastMessage().Text,
                 QStringLiteral("Can't copy the selected line. Invalid input (") + answer +
                     QStringLiteral(")"));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Error"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Error);
        QCOMPARE(f->LastMessage().Buttons, MessageButtons::Ok);
    }

    void copyCommandsOnAnEmptyScriptAskNothing_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("selected") << QStringLiteral("btncopylast");
        QTest::newRow("x times") << QStringLiteral("btncopylastx");
        QTest::newRow("all") << QStringLiteral("btncopyall");
        QTest::newRow("reverse") << QStringLiteral("btncopyallreverse");
    }

    void copyCommandsOnAnEmptyScriptAskNothing() {
        QFETCH(QString, entry);
        f->Trigger(entry);
        QCOMPARE(f->Script().LineCount(), 0);
        // No answer is queued here: the command that asks for a count must notice the empty script
        // before it asks.
        QVERIFY(f->services.Input->Requests().empty());
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("There are no lines to copy"));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Add line"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Warning);
    }

    void removeTakesTheSelectedLineAndShowsTheNext() {
        f->LoadLines({"a", "b", "c"}, 2);
        f->Trigger("btnremove");
        QCOMPARE(TextsOf(f->Script()), (Texts{"a", "c"}));
        // Compares with whatever line the script has selected now, so the test demands that
        // preview and selection agree without fixing which neighbor is taken.
        QCOMPARE(f->PreviewText(), ToDisplayText(f->Text(f->Script().SelectedPosition())));
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void removeOnAnEmptyScriptTellsSo() {
        f->Trigger("btnremove");
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text, QStringLiteral("Can't remove line."));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Chromamarquee"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Information);
        QCOMPARE(f->LastMessage().Buttons, MessageButtons::Ok);
    }

    // The spare column is the number of lines left free, except that 1 stands for a script just
    // over half full, as the copy-all entries need.
    void aFullScriptRefusesEveryCommandThatAddsLines_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("spare");
        QTest::newRow("Add") << QStringLiteral("btnadd") << 0;
        QTest::newRow("Add before") << QStringLiteral("btnaddbefore") << 0;
        QTest::newRow("Paste") << QStringLiteral("mnuEditPaste") << 0;
        QTest::newRow("Copy selected line") << QStringLiteral("btncopylast") << 0;
        QTest::newRow("Copy all lines") << QStringLiteral("btncopyall") << 1;
        QTest::newRow("Copy all lines (reverse)") << QStringLiteral("btncopyallreverse") << 1;
        QTest::newRow("Copy x times") << QStringLiteral("btncopylastx") << 4;
    }

    void aFullScriptRefusesEveryCommandThatAddsLines() {
        QFETCH(QString, entry);
        QFETCH(int, spare);
        AnimationScript script;
        // With a limit of 32767, half plus one is 16384 lines, and doubling them gives 32768, one
        // too many. A spare of 4 gives 32763 lines, which the 5 copies asked for would also bring
        // to 32768.
        const int count =
            spare == 1 ? AnimationScript::MaxLines / 2 + 1 : AnimationScript::MaxLines - spare;
        for (int i = 0; i < count; ++i) {
            script.AppendLine(NewLine("x"));
        }
        f->window->ReplaceScript(script);
        const bool asks = entry == QStringLiteral("btncopylastx");
        if (asks) {
            f->services.Input->QueueAnswer(QStringLiteral("5"));
        }
        f->Trigger(entry);
        // The command must refuse as a whole: of five copies, the four that would still fit are
        // not added either.
        QCOMPARE(f->Script().LineCount(), count);
        QCOMPARE(f->MessageCount(), size_t{1});
        QCOMPARE(f->LastMessage().Text,
                 QStringLiteral("The script cannot hold more than 32767 lines."));
        QCOMPARE(f->LastMessage().Title, QStringLiteral("Chromamarquee"));
        QCOMPARE(f->LastMessage().Icon, MessageIcon::Warning);
        // The count has to be asked before it can be known that the copies don't fit, so this one
        // entry asks even though it is then refused.
        QCOMPARE(f->services.Input->Requests().size(), size_t{asks ? 1u : 0u});
    }

    void copyPutsTheSelectedTextOnTheClipboard() {
        f->LoadLines({"a", "b", "^1Q^2u"}, 3);
        f->Trigger("mnuEditCopy");
        // The clipboard gets the line's raw text with its color codes, not the text the preview
        // shows.
        QCOMPARE(f->services.Clipboard->Text(), QStringLiteral("^1Q^2u"));
        QCOMPARE(f->Script().LineCount(), 3);
        QCOMPARE(f->Script().SelectedPosition(), 3);
    }

    void copyAndCutOnAnEmptyScriptLeaveTheClipboard_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("Copy") << QStringLiteral("mnuEditCopy");
        QTest::newRow("Cut") << QStringLiteral("mnuEditCut");
    }

    void copyAndCutOnAnEmptyScriptLeaveTheClipboard() {
        QFETCH(QString, entry);
        // Known content put there first is what makes an unwanted write visible. Unlike the
        // commands that copy lines within the script, these two show no message on an empty
        // script.
        f->services.Clipboard->SetText(QStringLiteral("kept"));
        f->Trigger(entry);
        QCOMPARE(f->services.Clipboard->Text(), QStringLiteral("kept"));
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->MessageCount(), size_t{0});
    }

    void cutRemovesTheLineAndShowsTheNextSelected() {
        f->LoadLines({"a", "^2b", "c"}, 2);
        f->Trigger("mnuEditCut");
        QCOMPARE(f->services.Clipboard->Text(), QStringLiteral("^2b"));
        QCOMPARE(TextsOf(f->Script()), (Texts{"a", "c"}));
        QCOMPARE(f->PreviewText(), ToDisplayText(f->Text(f->Script().SelectedPosition())));
    }

    void cutOfTheOnlyLineShowsThePlaceholder() {
        f->LoadLines({"only"});
        f->Trigger("mnuEditCut");
        QCOMPARE(f->Script().LineCount(), 0);
        QCOMPARE(f->PreviewText(), QStringLiteral("Preview"));
        QVERIFY(f->Preview()->isReadOnly());
    }

    void pasteInsertsBelowTheSelectionAndSelectsIt() {
        f->LoadLines({"a", "b", "c", "d"}, 2);
        f->services.Clipboard->SetText(QStringLiteral("^3new"));
        f->Trigger("mnuEditPaste");
        // Only text comes from the clipboard; time and action are those of a new line. The code ^3
        // stays in the line but not in the preview.
        QCOMPARE(f->Script().GetLine(3), Line("^3new", "15", "[none]"));
        QCOMPARE(f->Script().SelectedPosition(), 3);
        QCOMPARE(f->PreviewText(), QStringLiteral("new"));
    }

    void pasteIntoAnEmptyScriptSelectsThePastedLine() {
        f->services.Clipboard->SetText(QStringLiteral("^3new"));
        f->Trigger("mnuEditPaste");
        QCOMPARE(f->Script().LineCount(), 1);
        QCOMPARE(f->Script().SelectedPosition(), 1);
        QCOMPARE(f->PreviewText(), QStringLiteral("new"));
    }

    // A CR LF pair counts as one break and becomes one blank, as does a lone CR or LF; a break at
    // the end leaves a blank there. A character the code page lacks becomes a question mark.
    void pastedTextKeepsNoLineBreak_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo") << QStringLiteral("one two");
        QTest::newRow("LF") << QStringLiteral("one\ntwo\n") << QStringLiteral("one two ");
        QTest::newRow("CR") << QStringLiteral("one\rtwo") << QStringLiteral("one two");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("beyond the code page")
            << QStringLiteral("a\u4E00b") << QStringLiteral("a?b");
    }

    void pastedTextKeepsNoLineBreak() {
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        f->services.Clipboard->SetText(clipboard);
        f->Trigger("mnuEditPaste");
        QCOMPARE(ToDisplayText(f->Text(1)), text);
        QCOMPARE(f->Script().GetLine(1).Time, std::string("15"));
        QCOMPARE(f->Script().GetLine(1).Action, std::string("[none]"));
    }

    void cutThenPasteMovesTheNameButResetsItsTime() {
        f->LoadLines({"a", "b"}, 1);
        f->window->Document().SetLineTime(1, "30");
        f->Trigger("mnuEditCut");
        f->Trigger("mnuEditPaste");
        // Cutting "a" leaves "b" selected, and pasting goes below the selection, so the two lines
        // change places. The clipboard carries text alone, which is why the time of 30 is gone.
        QCOMPARE(TextsOf(f->Script()), (Texts{"b", "a"}));
        QCOMPARE(f->Script().GetLine(2).Time, std::string("15"));
    }

    void textsBeyondAsciiTravelThroughTheClipboard() {
        // In Windows-1252 the bytes E9 and 80 are the accented e and the euro sign. The clipboard
        // must hold them as Unicode, and pasting must give back the same bytes.
        f->LoadLines({"caf\xE9 \x80"});
        f->Trigger("mnuEditCopy");
        QCOMPARE(f->services.Clipboard->Text(), QStringLiteral("caf\u00E9 \u20AC"));
        f->Trigger("mnuEditPaste");
        QCOMPARE(f->Text(2), std::string("caf\xE9 \x80"));
    }

  private:
    std::unique_ptr<MainWindowFixture> f;
};

} // namespace cmq

// Supplies main() and with it the application object that widgets need. The moc file is included
// below because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(cmq::LineCommandsTest)
#include "line_commands_test.moc"
