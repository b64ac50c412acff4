/*
 * Turns a QTableView into a plain single-selection list whose rows share one lazily measured
 * height. Row insertions, model resets and font changes lead to FitRowHeight, which measures once
 * per font. A mouse press and its release work as a pair through editOnRelease_: the press notes
 * the cell that may open, the release opens it. A key may first be claimed from the shortcuts in
 * event, then is handled in keyPressEvent, which reports it last.
 */
#include "script_list_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace cmq {

// A table rather than a tree: its rows cost nothing until drawn, so a reset of 32767 lines
// is as quick as one of ten.
ScriptListView::ScriptListView(QWidget* parent) : QTableView(parent) {
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    // Tab then leaves the list for the next widget instead of stepping from cell to cell.
    setTabKeyNavigation(false);
    // The line numbers: the positions the findings and the game script's lines name.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // One row at a time: the corner that would select them all only heads the numbers.
    setCornerButtonEnabled(false);
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->setAccessibleName(QStringLiteral("Line"));
    }
}

void ScriptListView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    if (model == nullptr) {
        return;
    }
    // Before the rows arrive, so that each gets its height as it is made.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &ScriptListView::FitRowHeight);
    // A reset does not announce its rows as inserted, so it needs a connection of its own.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ScriptListView::FitRowHeight);
    // Rows that were in the model before it was set send neither signal.
    if (model->rowCount() > 0) {
        FitRowHeight();
    }
}

void ScriptListView::FitRowHeight() {
    if (!rowHeightFitted_) {
        rowHeightFitted_ = true;
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    }
}

void ScriptListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // An empty list only drops the old measure here; its next insertion or reset takes the new
        // one.
        rowHeightFitted_ = false;
        if (model() != nullptr && model()->rowCount() > 0) {
            FitRowHeight();
        }
    }
}

QModelIndex ScriptListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    // The table's own Home and End move along the row. With 10 lines, End gives row 9 here; an
    // empty list falls through to the base.
    if (rows > 0 && (action == MoveHome || action == MoveEnd)) {
        return model()->index(action == MoveHome ? 0 : rows - 1, 0);
    }
    return QTableView::moveCursor(action, modifiers);
}

void ScriptListView::initViewItemOption(QStyleOptionViewItem* option) const {
    QTableView::initViewItemOption(option);
    option->decorationPosition = QStyleOptionViewItem::Right;
}

bool ScriptListView::event(QEvent* event) {
    // Qt sends this event before it tries shortcuts. Accepting it makes the key arrive as an
    // ordinary press in keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Delete || (key->key() == Qt::Key_F2 && inPlaceEditing_))) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void ScriptListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && inPlaceEditing_ &&
        currentIndex().isValid()) {
        // The edit triggers are off, so only explicit calls like this open an editor, whichever
        // column is current.
        edit(model()->index(currentIndex().row(), 0));
        event->accept();
    } else {
        QTableView::keyPressEvent(event);
    }
    emit keyPressed(event->key());
}

void ScriptListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Must be read before the base class handles the press, which would itself select the row and
    // make a first click look like a second.
    const bool onSelectedText = index.isValid() && index.column() == 0 &&
                                selectionModel()->isRowSelected(index.row(), index.parent());
    editOnRelease_ = inPlaceEditing_ && onSelectedText && event->button() == Qt::LeftButton
                         ? QPersistentModelIndex(index)
                         : QPersistentModelIndex();
    QTableView::mousePressEvent(event);
}

void ScriptListView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Releasing over another cell opens nothing.
    if (editOnRelease_.isValid() && index == editOnRelease_ && inPlaceEditing_) {
        edit(index);
    }
    editOnRelease_ = QPersistentModelIndex();
}

} // namespace cmq
