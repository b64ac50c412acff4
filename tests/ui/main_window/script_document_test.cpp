/*
 * Checks that changes to a script document can be undone and redone, and that they are announced.
 * Changes go in through Apply() or TypeText(), which return false when refused; the tests then
 * move along UndoStack() and look at the script again. init() gives each test a new document
 * holding a, b and c with an empty undo stack, so that steps are counted from 0.
 */
#include "script_document.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace cmq {
namespace {

AnimationScript Abc() {
    AnimationScript script;
    for (const char* text : {"a", "b", "c"}) {
        script.AppendLine(NewLine(text));
    }
    // The middle line, so that a selection falling back to the first or the last line is noticed.
    script.SelectLine(2);
    return script;
}

} // namespace

class ScriptDocumentTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        document = std::make_unique<ScriptDocument>();
        QVERIFY(document->Apply(ReplaceScript{Abc()}, QStringLiteral("Open")));
        // Filling the document is itself an undo step, which must not count in the tests.
        document->UndoStack().clear();
    }

    void eachChangeUndoesAndRedoesToTheSameScriptAndSelection() {
        struct Case {
            const char* name;
            std::function<bool(ScriptDocument&)> change;
        };
        const std::vector<Case> cases{
            {"insert",
             [](ScriptDocument& d) {
                 return d.Apply(InsertLines{3, {NewLine("x")}, 3}, QStringLiteral("Add"));
             }},
            {"remove",
             [](ScriptDocument& d) {
                 return d.Apply(RemoveLines{2, 1}, QStringLiteral("Delete"));
             }},
            {"set Time",
             [](ScriptDocument& d) {
                 return d.Apply(SetLineField{1, LineField::Time, "40", 1}, QStringLiteral("Edit"));
             }},
            {"typing", [](ScriptDocument& d) { return d.TypeText(2, "bb"); }},
            {"replace",
             [](ScriptDocument& d) { return d.Apply(ReplaceScript{}, QStringLiteral("New")); }},
            {"a step of two changes",
             [](ScriptDocument& d) {
                 // The step is alive during both Apply() calls and joins them: a is removed and
                 // put back at the end, giving b, c, a, and one undo takes back both.
                 ScriptDocument::Step step(d, QStringLiteral("Reverse"));
                 return d.Apply(RemoveLines{1, 1}, {}) &&
                        d.Apply(InsertLines{3, {NewLine("a")}}, {});
             }},
        };
        for (const auto& c : cases) {
            // Qt Test calls init() once per slot, so each case asks for a fresh document itself.
            init();
            const AnimationScript before = document->Script();
            QVERIFY2(c.change(*document), c.name);
            const AnimationScript after = document->Script();
            QVERIFY2(!(after == before), c.name);
            QCOMPARE(document->UndoStack().count(), 1);

            document->UndoStack().undo();
            QVERIFY2(document->Script() == before, c.name);
            document->UndoStack().redo();
            QVERIFY2(document->Script() == after, c.name);
        }
    }

    void aRefusedEditIsNoStep() {
        QVERIFY(!document->Apply(RemoveLines{4, 1}, QStringLiteral("Delete")));
        QCOMPARE(document->UndoStack().count(), 0);
        QVERIFY(document->Script() == Abc());
    }

    void keystrokesIntoOneLineMergeIntoOneStep() {
        // TypeText() takes the whole new text of the line, not the key pressed. Text for another
        // line starts a new step.
        QVERIFY(document->TypeText(2, "bx"));
        QVERIFY(document->TypeText(2, "bxy"));
        QVERIFY(document->TypeText(2, "bxyz"));
        QCOMPARE(document->UndoStack().count(), 1);
        QCOMPARE(document->UndoStack().undoText(), QStringLiteral("Typing"));
        QVERIFY(document->TypeText(3, "cq"));
        QCOMPARE(document->UndoStack().count(), 2);

        document->UndoStack().undo();
        document->UndoStack().undo();
        QVERIFY(document->Script() == Abc());
        document->UndoStack().redo();
        QCOMPARE(document->Script().LineAt(2).Text, std::string("bxyz"));
    }

    void undoGivesBackTheSelectionAndRedoTheLaterOne() {
        QVERIFY(document->Apply(InsertLines{4, {NewLine("d")}, 4}, QStringLiteral("Add")));
        // Selecting is no undo step: the undo below takes back the insertion and restores the 2
        // from before it, not this 1. Redo then gives the 4 that the insertion asked for.
        document->SelectLine(1);
        document->UndoStack().undo();
        QCOMPARE(document->Script().SelectedPosition(), 2);
        document->UndoStack().redo();
        QCOMPARE(document->Script().SelectedPosition(), 4);
    }

    void listenersHearOfEveryChangeBeforeAndAfter() {
        QSignalSpy before(document.get(), &ScriptDocument::aboutToChange);
        QSignalSpy after(document.get(), &ScriptDocument::changed);
        int countWhenTold = -1;
        // Reads the script from within the signal: a count of 3 means that the two new lines are
        // not in yet.
        connect(document.get(), &ScriptDocument::aboutToChange, this,
                [&] { countWhenTold = document->Script().LineCount(); });
        QVERIFY(document->Apply(InsertLines{1, {NewLine("x"), NewLine("y")}}, {}));
        QCOMPARE(countWhenTold, 3);
        QCOMPARE(before.count(), 1);
        QCOMPARE(after.count(), 1);
        // Both lines are told in one signal, by the first position and their number.
        const auto change = after.at(0).at(0).value<ScriptDocument::Change>();
        QCOMPARE(change.Kind, ScriptDocument::Change::Insert);
        QCOMPARE(change.Position, 1);
        QCOMPARE(change.Count, 2);
    }

  private:
    std::unique_ptr<ScriptDocument> document;
};

} // namespace cmq

QTEST_GUILESS_MAIN(cmq::ScriptDocumentTest)
#include "script_document_test.moc"
