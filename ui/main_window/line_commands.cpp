/*
 * Adds, copies, removes, cuts and pastes lines relative to the selected one. Positions count from
 * 1, and the selected position is used only after a check that the script has lines. Additions go
 * through the document's InsertLine or AppendLines, and when these refuse, the user is told that
 * the script is full. Only an inserted line becomes the selection here; the copy commands append
 * their lines and leave the selection to the document.
 */
#include "line_commands.h"

#include "game_text.h"
#include "palette.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace cmq {
namespace {

// The script must hold at least one line; each caller, or the command above it, has checked that.
const ScriptLine& SelectedLine(const ScriptDocument& document) {
    return document.Script().LineAt(document.SelectedPosition());
}

// Where a new line goes: below or above the selected line, or first into an empty script.
int NewLinePosition(const ScriptDocument& document, bool after) {
    if (document.LineCount() == 0) {
        return 1;
    }
    return after ? document.SelectedPosition() + 1 : document.SelectedPosition();
}

// The new line is selected, so that the user sees and edits what was added.
void InsertOrTell(const CommandContext& context, int p, ScriptLine line) {
    if (!context.Document.InsertLine(p, std::move(line))) {
        ShowScriptFull(context);
        return;
    }
    context.Document.SelectLine(p);
}

std::optional<long> AskCopyCount(const CommandContext& context) {
    const QString answer = context.Platform.Input->Ask(
        context.Parent, QStringLiteral("Copy the selected line how many times?"),
        QStringLiteral("Copy selected line x times"), QStringLiteral("5"));
    const auto count = RoundOfNumericText(FromDisplayText(answer));
    if (!count) {
        ShowMessage(context,
                    QStringLiteral("Can't copy the selected line. Invalid input (") + answer +
                        QStringLiteral(")"),
                    QStringLiteral("Error"), MessageIcon::Error);
    }
    return count;
}

// The lines a copy command appends, or nothing when the user's answer was refused.
std::optional<std::vector<ScriptLine>> CopiesFor(const CommandContext& context, CopyMode mode) {
    const AnimationScript& script = context.Document.Script();
    switch (mode) {
    case CopyMode::CopySelected:
        return std::vector<ScriptLine>{SelectedLine(context.Document)};
    case CopyMode::CopySelectedTimes: {
        const auto count = AskCopyCount(context);
        if (!count) {
            return std::nullopt;
        }
        // Stopped here because a negative count cast to size_t would become a huge one.
        if (*count <= 0) {
            ShowMessage(context,
                        QStringLiteral(
                            "Nothing was copied: the number of copies must be 1 or more, not %1.")
                            .arg(*count),
                        QStringLiteral("Copy selected line x times"), MessageIcon::Information);
            return std::nullopt;
        }
        // An answer of 5 appends five copies, so the line is then there six times.
        return std::vector<ScriptLine>(static_cast<size_t>(*count), SelectedLine(context.Document));
    }
    case CopyMode::CopyAll:
        // A copy of the lines, since they are appended to the very script they are read from.
        return std::vector<ScriptLine>(script.Lines().begin(), script.Lines().end());
    case CopyMode::CopyAllReverse:
        // A script A B C becomes A B C C B A, with the last line doubled where the halves meet.
        return std::vector<ScriptLine>(script.Lines().rbegin(), script.Lines().rend());
    }
    return std::nullopt;
}

} // namespace

void ShowScriptFull(const CommandContext& context) {
    ShowMessage(context, QString::fromLatin1(ScriptFullText), {}, MessageIcon::Warning);
}

void AddNewLine(const CommandContext& context, bool after) {
    InsertOrTell(context, NewLinePosition(context.Document, after), NewLine(DefaultLineText));
}

void CopyLines(const CommandContext& context, CopyMode mode) {
    if (context.Document.LineCount() == 0) {
        ShowMessage(context, QStringLiteral("There are no lines to copy"),
                    QStringLiteral("Add line"), MessageIcon::Warning);
        return;
    }
    auto copies = CopiesFor(context, mode);
    // No copies means that the user has already been told why, so nothing more is shown.
    if (copies && !context.Document.AppendLines(std::move(*copies))) {
        ShowScriptFull(context);
    }
}

void RemoveSelectedLine(const CommandContext& context) {
    if (context.Document.LineCount() == 0) {
        ShowMessage(context, QStringLiteral("Can't remove line."), {}, MessageIcon::Information);
        return;
    }
    context.Document.RemoveLine(context.Document.SelectedPosition());
}

void CopySelectedText(const CommandContext& context) {
    if (context.Document.LineCount() > 0) {
        context.Platform.Clipboard->SetText(ToDisplayText(SelectedLine(context.Document).Text));
    }
}

void CutSelectedLine(const CommandContext& context) {
    if (context.Document.LineCount() == 0) {
        return;
    }
    // Copied before the removal, while the selected position still names this line. Only the text
    // reaches the clipboard, so the line's Time is not carried to a later paste.
    CopySelectedText(context);
    context.Document.RemoveLine(context.Document.SelectedPosition());
}

void PasteAsLine(const CommandContext& context) {
    // Line breaks become blanks first, so text of several lines is pasted as one script line.
    const QString text = LineBreaksToBlanks(context.Platform.Clipboard->Text());
    InsertOrTell(context, NewLinePosition(context.Document, true), NewLine(FromDisplayText(text)));
}

} // namespace cmq
