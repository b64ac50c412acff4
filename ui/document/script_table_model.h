#pragma once

#include "game_check.h"
#include "script_document.h"
#include "script_model.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace cmq {

// The findings' messages, one a line, as a tool tip shows them word for word.
QString FindingsToolTip(const std::vector<GameFinding>& findings);

// The document's script as a table: a row per line, columns Text, Time and Action, and a
// warning mark on the Text of a line the game will change. It only follows the document's
// changes; every change goes to the document, an in-place edit of a Text included.
class ScriptTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { TextColumn, TimeColumn, ActionColumn, ColumnCount };
    // The side of the warning mark on a Text, in pixels, as a view should show it.
    static constexpr int MarkSize = 12;
    // A cell shows at most this many characters of a field, more than any column is wide, so
    // that a huge Text costs no more to draw than a short one. Editing gets the whole field.
    static constexpr std::size_t ShownCharacters = 2048;

    explicit ScriptTableModel(ScriptDocument& document, QObject* parent = nullptr);

    const AnimationScript& Script() const { return document_.Script(); }
    int LineCount() const { return Script().LineCount(); }
    int SelectedPosition() const { return Script().SelectedPosition(); }
    // True while rows are being inserted, removed or reset, when views move their own
    // selection about: that is not the user's choice.
    bool IsChanging() const { return document_.IsChanging(); }
    // What the game will do with line p's name and wait; p must be in range.
    std::vector<GameFinding> LineFindings(int p) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Qt's in-place editor hands its Text in here: it goes to the document's SetLineText, its
    // line breaks as blanks. Only the Text can be set.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  signals:
    // After every change of the rows and every new selection; position 0 means no line.
    void selectedPositionChanged(int position);

  private:
    void BeginChange(const ScriptDocument::Change& change);
    void EndChange(const ScriptDocument::Change& change);
    void LineChanged(int p, Column column);
    // The Text cell's mark and tool tip, found when a view asks for that row only.
    QVariant FindingMark(int p, int role) const;

    ScriptDocument& document_;
    mutable QIcon warningMark_;
};

} // namespace cmq
