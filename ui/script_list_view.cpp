/*
 * Shows a flat list of rows and starts an in-place edit when the selected row's first column is
 * clicked again. Qt's own edit triggers are off; a press arms the edit and the release on the same
 * cell starts it. Keys are reported by signal after the view has handled them.
 */
#include "script_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace cmq {

ScriptListView::ScriptListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    header()->setStretchLastSection(false);
}

void ScriptListView::keyPressEvent(QKeyEvent* event) {
    QTreeView::keyPressEvent(event);
    emit keyPressed(event->key());
}

void ScriptListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Tested before the base class handles the press, since that selects the row and would make a
    // first click look like a second.
    const bool onSelectedText = index.isValid() && index.column() == 0 &&
                                selectionModel()->isRowSelected(index.row(), index.parent());
    editOnRelease_ = inPlaceEditing_ && onSelectedText && event->button() == Qt::LeftButton
                         ? QPersistentModelIndex(index)
                         : QPersistentModelIndex();
    QTreeView::mousePressEvent(event);
}

void ScriptListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (editOnRelease_.isValid() && index == editOnRelease_ && inPlaceEditing_) {
        edit(index);
    }
    editOnRelease_ = QPersistentModelIndex();
}

} // namespace cmq
