#pragma once

#include <QAbstractScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;

namespace cmq {

class GuardedPlainTextEdit;

// A text's lines as offsets into its bytes. Lines end at LF, a CR before it dropped: the
// generator ends every line with CR LF and lets neither byte into a name.
class TextLines {
  public:
    TextLines() = default;
    explicit TextLines(std::string bytes);

    size_t Count() const { return starts_.size() - 1; }
    std::string_view Line(size_t index) const;
    size_t LongestLine() const { return longest_; }

  private:
    std::string bytes_;
    // Where each line starts, then one past the end as if a LF followed the last line.
    std::vector<size_t> starts_{0, 1};
    size_t longest_ = 0;
};

// Shows lines without laying out a document: it paints only the lines in sight, converting
// each as it paints. It edits nothing; whatever the user does to change or select text asks
// for the editor (EditWanted) and is then handed to the editor's widgets.
class ScriptTextView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit ScriptTextView(QWidget* parent = nullptr);

    // lines must outlive the view or the next call.
    void SetLines(const TextLines* lines);
    // The editor that takes over; its viewport has the same geometry as this one's.
    void SetEditor(QAbstractScrollArea* editor) { editor_ = editor; }
    int FirstLine() const;

  signals:
    void EditWanted();
    void FirstPainted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab goes into the text, as it does in the editor.
    bool focusNextPrevChild(bool next) override;

  private:
    void UpdateScrollBars();
    int RowsInSight() const;
    void HandOver(QEvent* event, QWidget* target);

    const TextLines* lines_ = nullptr;
    QAbstractScrollArea* editor_ = nullptr;
    bool painted_ = false;
};

// The script window's text box. A long text shows at once in the view while the editor is
// filled in the background, in slices short enough to keep the window responsive; the editor
// takes the view's place when it is full, or at the user's first edit, which fills it at once.
class ScriptTextArea : public QStackedWidget {
    Q_OBJECT

  public:
    explicit ScriptTextArea(QWidget* parent = nullptr);

    // Replaces the text. A short one goes into the editor at once.
    void SetText(std::string bytes);
    QPlainTextEdit* Editor() const;
    bool Loading() const { return loading_; }
    // Fills the rest of the editor now and shows it.
    void FinishLoading();
    // The editor's raw text (line ends as paragraph separators), once it holds all of it.
    QString RawText();

  signals:
    // The text is on screen for the first time.
    void FirstShown();
    void Loaded();

  private:
    void StartSlices();
    void FillSlice();
    // Appends the lines from nextLine_ up to end.
    void AppendLines(size_t end);
    void SwapIn();

    GuardedPlainTextEdit* editor_ = nullptr;
    ScriptTextView* view_ = nullptr;
    TextLines lines_;
    size_t nextLine_ = 0;
    bool loading_ = false;
    Qt::FocusPolicy editorFocus_ = Qt::StrongFocus;
    QTextCursor end_;
    QTimer slices_;
};

} // namespace cmq
