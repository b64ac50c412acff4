#pragma once

#include "command_context.h"

#include <cstdint>

namespace cmq {

enum class CopyMode : std::uint8_t {
    CopySelected = 1,
    CopySelectedTimes = 2,
    CopyAll = 3,
    CopyAllReverse = 4,
};

inline constexpr const char* DefaultLineText = "Text";
inline constexpr const char* ScriptFullText = "The script cannot hold more than 32767 lines.";

// The commands of the toolbar's Add and Remove buttons and of the Edit menu's Cut, Copy and
// Paste. None of them refreshes the preview; the window does that after them.
void AddNewLine(const CommandContext& context, bool after);
void CopyLines(const CommandContext& context, CopyMode mode);
void RemoveSelectedLine(const CommandContext& context);

void CopySelectedText(const CommandContext& context);
void CutSelectedLine(const CommandContext& context);
void PasteAsLine(const CommandContext& context);

// Told when a command would take the script past its size.
void ShowScriptFull(const CommandContext& context);

} // namespace cmq
