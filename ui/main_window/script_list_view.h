#pragma once

#include <QModelIndex>
#include <QStyleOptionViewItem>
#include <QTableView>

namespace cmq {

// The main window's list: the script in report style, one row per line, single selection of whole
// rows. The Text of a line opens for in-place editing only by a click on the line that was already
// selected, and only while in-place editing is on.
class ScriptListView : public QTableView {
    Q_OBJECT

  public:
    explicit ScriptListView(QWidget* parent = nullptr);

    void SetInPlaceEditing(bool on) { inPlaceEditing_ = on; }
    bool InPlaceEditing() const { return inPlaceEditing_; }
    void setModel(QAbstractItemModel* model) override;

  signals:
    // After the list has handled a key itself (moving the selection, for instance).
    void keyPressed(int key);

  protected:
    // Home and End go to the first and the last line, as in a list.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Delete is the list's own key, and so is F2 while in-place editing is on: the Line
    // menu's shortcuts for them serve the rest of the window.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A line's mark sits at the right of its Text, which starts under the column's caption.
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // Rows are as high as the font's lines; measured once rows come, so that an empty list
    // loads no face for them.
    void FitRowHeight();

    bool inPlaceEditing_ = false;
    bool rowHeightFitted_ = false;
    QPersistentModelIndex editOnRelease_;
};

} // namespace cmq
