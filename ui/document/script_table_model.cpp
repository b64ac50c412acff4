/*
 * Presents a ScriptDocument to Qt's views as a table and turns its change notices into the begin
 * and end calls a Qt model has to make. The document counts positions from 1 and Qt counts rows
 * from 0, so a row is its position less 1 throughout. BeginChange and EndChange get the same
 * change before and after it happens and must stay matched case by case. An edit made in a view
 * goes the other way: setData passes it to the document and stores nothing here.
 */
#include "script_table_model.h"

#include "game_text.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>

#include <string_view>
#include <utility>

namespace cmq {
namespace {

// The reference points into the line itself, so it is good only while the document leaves that
// line alone. Columns other than Time and Action fall to Text.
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

namespace {

QString FindingsText(const std::vector<GameFinding>& findings) {
    QStringList messages;
    for (const GameFinding& finding : findings) {
        messages.append(ToDisplayText(finding.Message));
    }
    return messages.join(u'\n');
}

} // namespace

QString FindingsToolTip(const std::vector<GameFinding>& findings) {
    const QString text = FindingsText(findings);
    // A name such as "<b>..." in a message would otherwise make the tip read it as markup.
    if (Qt::mightBeRichText(text)) {
        // Once escaped, tags show as plain characters; white-space:pre keeps the breaks between
        // messages, which markup would otherwise fold into blanks.
        return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
    }
    return text;
}

ScriptTableModel::ScriptTableModel(ScriptDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    connect(&document_, &ScriptDocument::aboutToChange, this, &ScriptTableModel::BeginChange);
    connect(&document_, &ScriptDocument::changed, this, &ScriptTableModel::EndChange);
    connect(&document_, &ScriptDocument::selectedPositionChanged, this,
            &ScriptTableModel::selectedPositionChanged);
}

void ScriptTableModel::BeginChange(const ScriptDocument::Change& change) {
    using Change = ScriptDocument::Change;
    switch (change.Kind) {
    case Change::Insert:
        if (change.Count > 0) {
            // Position 3 with Count 2 gives rows 2 to 3. With Count 0 the last row would come
            // before the first, which Qt does not allow, hence the test; EndChange repeats it so
            // that no end call lacks its begin.
            beginInsertRows({}, change.Position - 1, change.Position + change.Count - 2);
        }
        return;
    case Change::Remove:
        if (change.Count > 0) {
            beginRemoveRows({}, change.Position - 1, change.Position + change.Count - 2);
        }
        return;
    case Change::Reset:
        beginResetModel();
        return;
    // A new field value moves no rows, so there is nothing to open here; EndChange reports it.
    case Change::SetField:
        return;
    }
}

void ScriptTableModel::EndChange(const ScriptDocument::Change& change) {
    using Change = ScriptDocument::Change;
    switch (change.Kind) {
    case Change::Insert:
        if (change.Count > 0) {
            endInsertRows();
        }
        return;
    case Change::Remove:
        if (change.Count > 0) {
            endRemoveRows();
        }
        return;
    case Change::Reset:
        endResetModel();
        return;
    case Change::SetField:
        LineChanged(change.Position, change.Field == LineField::Time     ? TimeColumn
                                     : change.Field == LineField::Action ? ActionColumn
                                                                         : TextColumn);
        return;
    }
}

int ScriptTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no rows beneath them.
    return parent.isValid() ? 0 : LineCount();
}

int ScriptTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

std::vector<GameFinding> ScriptTableModel::LineFindings(int p) const {
    return CheckLine(Script().LineAt(p), p);
}

QVariant ScriptTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        // The view is cut before the conversion, so a Text of 5000 characters costs only its first
        // 2048; a shorter one comes whole.
        return ToDisplayText(
            std::string_view(Field(Script().LineAt(index.row() + 1), index.column()))
                .substr(0, ShownCharacters));
    case Qt::EditRole:
        return ToDisplayText(Field(Script().LineAt(index.row() + 1), index.column()));
    case Qt::DecorationRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        return index.column() == TextColumn ? FindingMark(index.row() + 1, role) : QVariant();
    default:
        return {};
    }
}

// Only a line the game changes has a mark; the others keep their Text's full width.
QVariant ScriptTableModel::FindingMark(int p, int role) const {
    const std::vector<GameFinding> findings = LineFindings(p);
    if (findings.empty()) {
        return {};
    }
    if (role == Qt::ToolTipRole) {
        return FindingsToolTip(findings);
    }
    // A screen reader says what the mark shows.
    if (role == Qt::AccessibleDescriptionRole) {
        return FindingsText(findings);
    }
    // Fetched at the first finding and kept for later calls; the member is mutable because this
    // runs from the const data.
    if (warningMark_.isNull()) {
        warningMark_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    return warningMark_;
}

QVariant ScriptTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const Captions[ColumnCount] = {"Text", "Time", "Action"};
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        return section >= 0 && section < LineCount() ? QVariant(section + 1) : QVariant();
    }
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
    // The document's answer is passed on, and a view takes false as a refused edit. No dataChanged
    // is sent from here: that is left to EndChange.
    return document_.SetLineText(index.row() + 1,
                                 FromDisplayText(LineBreaksToBlanks(value.toString())));
}

// The Text cell's mark depends on the Time too: a change of either repaints it.
void ScriptTableModel::LineChanged(int p, Column column) {
    emit dataChanged(index(p - 1, TextColumn), index(p - 1, column),
                     {Qt::DisplayRole, Qt::EditRole, Qt::DecorationRole, Qt::ToolTipRole,
                      Qt::AccessibleDescriptionRole});
}

} // namespace cmq
