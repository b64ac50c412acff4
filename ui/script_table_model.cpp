/*
 * Presents an AnimationScript to item views as a table and carries their edits back to it. Script
 * positions count from 1 and model rows from 0, so the methods convert between p and p - 1. Adding
 * or removing lines first checks the limits, then alters the script between Qt's begin and end
 * calls with changing_ raised, and at last emits selectedPositionChanged. Text and time changes go
 * to the script first and are announced with dataChanged only if it accepts them.
 */
#include "script_table_model.h"

#include "game_text.h"

#include <QApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>

#include <string_view>
#include <utility>

namespace cmq {
namespace {

// Holds the flag up while rows are added, removed or reset, so slots run by the begin and end
// signals see it set. The destructor writes false rather than the former value, so scopes on one
// flag must not nest.
class ChangingScope {
  public:
    explicit ChangingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ChangingScope() { flag_ = false; }
    ChangingScope(const ChangingScope&) = delete;
    ChangingScope& operator=(const ChangingScope&) = delete;

  private:
    bool& flag_;
};

const std::string& Field(const ScriptLine& line, int column) {
    switch (column) {
    case ScriptTableModel::TimeColumn:
        return line.Time;
    case ScriptTableModel::ActionColumn:
        return line.Action;
    default:
        return line.Text;
    }
}

} // namespace

QString LineBreaksToBlanks(QString text) {
    // The CR LF pair comes first in the pattern so that it yields one blank: "a\r\nb" becomes "a
    // b". Tried after the single CR, it would yield two. U+2028 and U+2029 are the line and
    // paragraph separators that Qt uses in document text.
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    return text.replace(LineBreak, QStringLiteral(" "));
}

QString FindingsToolTip(const std::vector<GameFinding>& findings) {
    QStringList messages;
    for (const GameFinding& finding : findings) {
        messages.append(ToDisplayText(finding.Message));
    }
    const QString text = messages.join(u'\n');
    // A name such as "<b>..." in a message would otherwise make the tip read it as markup.
    if (Qt::mightBeRichText(text)) {
        // Escaping keeps the names literal, and white-space:pre keeps the line feeds between
        // messages, which HTML would otherwise fold into blanks.
        return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
    }
    return text;
}

ScriptTableModel::ScriptTableModel(QObject* parent) : QAbstractTableModel(parent) {}

bool ScriptTableModel::AppendLine(ScriptLine line) {
    return InsertLine(script_.LineCount() + 1, std::move(line));
}

bool ScriptTableModel::AppendLines(std::vector<ScriptLine> lines) {
    const int count = static_cast<int>(lines.size());
    // Room is checked for the whole batch, so either all lines are added or none.
    if (!script_.HasRoomFor(count)) {
        return false;
    }
    // Qt's row range cannot be empty: with a count of 0 it would end before it starts.
    if (count == 0) {
        return true;
    }
    {
        ChangingScope scope(changing_);
        const int first = script_.LineCount();
        beginInsertRows({}, first, first + count - 1);
        for (auto& line : lines) {
            script_.AppendLine(std::move(line));
        }
        endInsertRows();
    }
    emit selectedPositionChanged(script_.SelectedPosition());
    return true;
}

bool ScriptTableModel::InsertLine(int p, ScriptLine line) {
    // p may be one past the end, which appends: with 3 lines, 4 is accepted and becomes row 3. The
    // refusal has to come before beginInsertRows, which commits the model to a new row.
    if (p < 1 || p > script_.LineCount() + 1 || !script_.HasRoomFor(1)) {
        return false;
    }
    {
        ChangingScope scope(changing_);
        beginInsertRows({}, p - 1, p - 1);
        script_.InsertLine(p, std::move(line));
        endInsertRows();
    }
    // Sent after the scope ends, so listeners find changing_ false and the new row in place.
    emit selectedPositionChanged(script_.SelectedPosition());
    return true;
}

bool ScriptTableModel::RemoveLine(int p) {
    if (!script_.IsValidPosition(p)) {
        return false;
    }
    {
        ChangingScope scope(changing_);
        beginRemoveRows({}, p - 1, p - 1);
        script_.RemoveLine(p);
        endRemoveRows();
    }
    emit selectedPositionChanged(script_.SelectedPosition());
    return true;
}

bool ScriptTableModel::SetLineText(int p, std::string text) {
    if (!script_.SetLineText(p, std::move(text))) {
        return false;
    }
    LineChanged(p, TextColumn);
    return true;
}

bool ScriptTableModel::SetLineTime(int p, std::string time) {
    if (!script_.SetLineTime(p, std::move(time))) {
        return false;
    }
    LineChanged(p, TimeColumn);
    return true;
}

bool ScriptTableModel::SelectLine(int p) {
    if (!script_.SelectLine(p)) {
        return false;
    }
    emit selectedPositionChanged(p);
    return true;
}

void ScriptTableModel::ReplaceScript(AnimationScript script) {
    {
        ChangingScope scope(changing_);
        beginResetModel();
        script_ = std::move(script);
        endResetModel();
    }
    emit selectedPositionChanged(script_.SelectedPosition());
}

int ScriptTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : script_.LineCount();
}

int ScriptTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Checked afresh on each call, so the findings match the line as it is now.
std::vector<GameFinding> ScriptTableModel::LineFindings(int p) const {
    return CheckLine(script_.LineAt(p), p);
}

QVariant ScriptTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // The cut applies to display alone. EditRole below returns the full text, or an in-place
        // edit of a long line would store the shortened one.
        return ToDisplayText(
            std::string_view(Field(script_.LineAt(index.row() + 1), index.column()))
                .substr(0, ShownCharacters));
    case Qt::EditRole:
        return ToDisplayText(Field(script_.LineAt(index.row() + 1), index.column()));
    case Qt::DecorationRole:
    case Qt::ToolTipRole:
        return index.column() == TextColumn ? FindingMark(index.row() + 1, role) : QVariant();
    default:
        return {};
    }
}

// A line without findings has a blank mark of the same size, so that every Text starts in
// the same place.
QVariant ScriptTableModel::FindingMark(int p, int role) const {
    const std::vector<GameFinding> findings = LineFindings(p);
    if (role == Qt::ToolTipRole) {
        return findings.empty() ? QVariant() : QVariant(FindingsToolTip(findings));
    }
    // Both icons are made when the first mark is asked for and then reused. A new QPixmap has
    // undefined contents, hence the transparent fill.
    if (warningMark_.isNull()) {
        warningMark_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        QPixmap blank(MarkSize, MarkSize);
        blank.fill(Qt::transparent);
        blankMark_ = QIcon(blank);
    }
    return findings.empty() ? blankMark_ : warningMark_;
}

QVariant ScriptTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const Captions[ColumnCount] = {"Text", "Time", "Action"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return {};
    }
    return QString::fromLatin1(Captions[section]);
}

Qt::ItemFlags ScriptTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return index.column() == TextColumn ? flags | Qt::ItemIsEditable : flags;
}

bool ScriptTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != TextColumn || role != Qt::EditRole) {
        return false;
    }
    // Replacing the breaks keeps pasted text on one script line; the result tells the view whether
    // the script took it.
    return SetLineText(index.row() + 1, FromDisplayText(LineBreaksToBlanks(value.toString())));
}

// The Text cell's mark depends on the Time too: a change of either repaints it.
void ScriptTableModel::LineChanged(int p, Column column) {
    emit dataChanged(index(p - 1, TextColumn), index(p - 1, column),
                     {Qt::DisplayRole, Qt::EditRole, Qt::DecorationRole, Qt::ToolTipRole});
}

} // namespace cmq
