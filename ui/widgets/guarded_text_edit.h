#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace cmq {

// Qt 6.4's own insertion crashes on clipboard data without any format, which is what the
// clipboard holds while no program owns it. Every text area of the program therefore takes
// the plain text of a paste or drop, and nothing when there is none.
bool HasPastableText(const QMimeData* source);

class GuardedTextEdit : public QTextEdit {
    Q_OBJECT

  public:
    explicit GuardedTextEdit(QWidget* parent = nullptr);

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    // What of a pasted or dropped text goes in; all of it, line breaks too.
    virtual QString PastedText(const QString& text) const;
};

class GuardedPlainTextEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit GuardedPlainTextEdit(QWidget* parent = nullptr);

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace cmq
