/*
 * Answers Qt's accessibility queries about the script text box from the edit itself: the calls
 * read or move the live caret, anchor and lines, so this object keeps no text state of its own.
 * Accessibility speaks in flat character offsets while the edit works in lines and columns, and
 * OffsetOf and PositionOf convert between the two. A factory registered with QAccessible creates
 * the object when Qt asks for the interface of a ScriptTextEdit.
 */
#include "script_text_accessible.h"

#include "game_text.h"
#include "script_text_edit.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

namespace cmq {

// A screen reader reads the text, the caret and the selection through Qt's text interface;
// offsets count characters from the start, a line end as one.
class ScriptTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ScriptTextAccessible(ScriptTextEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // With two base classes the pointer must be cast to the text interface part before it becomes
    // a void pointer, or Qt would call through the wrong address.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Edit()->PlainText() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.multiLine = true;
        state.selectableText = true;
        state.editable = !Edit()->IsReadOnly();
        state.readOnly = Edit()->IsReadOnly();
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = 0;
        if (index == 0 && Edit()->HasSelection()) {
            // The caret may stand before the anchor, so the two are put in order first.
            const TextPosition from = std::min(Edit()->Caret(), Edit()->Anchor());
            const TextPosition to = std::max(Edit()->Caret(), Edit()->Anchor());
            *start = Edit()->OffsetOf(from);
            *end = Edit()->OffsetOf(to);
        }
    }
    int selectionCount() const override { return Edit()->HasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            // Setting the caret where it already is, without keeping the anchor, drops the
            // selection and leaves the text alone.
            Edit()->SetCaret(Edit()->Caret());
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            // The first call puts both caret and anchor at start, the second moves the caret
            // alone, so the caret finishes at end even when end is the smaller.
            Edit()->SetCaret(Edit()->PositionOf(start));
            Edit()->SetCaret(Edit()->PositionOf(end), true);
        }
    }
    int cursorPosition() const override { return Edit()->OffsetOf(Edit()->Caret()); }
    void setCursorPosition(int position) override {
        Edit()->SetCaret(Edit()->PositionOf(position));
    }
    QString text(int start, int end) const override {
        const TextPosition from = Edit()->PositionOf(start);
        // A reversed range is treated as empty text at start.
        const TextPosition to = Edit()->PositionOf(std::max(start, end));
        return ToDisplayText(Edit()->Lines().Text(from, to));
    }
    int characterCount() const override { return Edit()->OffsetOf(Edit()->Lines().End()); }
    QRect characterRect(int offset) const override {
        const TextPosition at = Edit()->PositionOf(offset);
        const QPointF corner = Edit()->CharacterCorner(at);
        const QRectF cell(corner, QSizeF(Edit()->CharWidth(), Edit()->LineHeight()));
        return QRect(Edit()->viewport()->mapToGlobal(cell.topLeft().toPoint()),
                     cell.size().toSize());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Edit()->viewport()->mapFromGlobal(point);
        // Asks for the character under the point, not the nearest gap between two.
        return Edit()->OffsetOf(Edit()->PositionAt(local, true));
    }
    void scrollToSubstring(int start, int) override { Edit()->SetCaret(Edit()->PositionOf(start)); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = offset;
        *end = offset;
        return {};
    }

  private:
    ScriptTextEdit* Edit() const { return static_cast<ScriptTextEdit*>(widget()); }
};

namespace {

QAccessibleInterface* AccessibleFor(const QString& key, QObject* object) {
    if (key == QLatin1String("cmq::ScriptTextEdit")) {
        if (auto* edit = qobject_cast<ScriptTextEdit*>(object)) {
            return new ScriptTextAccessible(edit);
        }
    }
    // A null result lets Qt go on to its other factories.
    return nullptr;
}

} // namespace

void InstallScriptTextAccessibility() {
    // The static's initialiser runs once, which keeps later text boxes from registering the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace cmq
