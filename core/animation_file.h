#pragma once

#include "file_io.h"
#include "result.h"
#include "script_model.h"

#include <functional>
#include <string>
#include <string_view>

namespace cmq {

inline constexpr std::string_view AnimationFileHeader = "#v050#";
inline constexpr const char* TooManyLinesInFile = "The file holds more than 32767 lines.";

// A new script from an animation file's bytes, in either layout; an incomplete last record is
// dropped. Fails only when the file holds more lines than a script can.
Result<AnimationScript> ParseAnimationFile(std::string_view content);
// Hears of each line in turn: its Text and Time (the Action is always DefaultAction).
using RecordVisitor = std::function<void(std::string_view text, std::string_view time)>;
// The lines ParseAnimationFile would make, without making a script; fails, before any visit,
// where ParseAnimationFile fails.
Status VisitAnimationFile(std::string_view content, const RecordVisitor& visit);

// Line breaks inside a field are written as blanks: the reader would end the field there.
std::string FormatAnimationFile(const AnimationScript& script);

// CR and LF become blanks, so that a name from outside keeps to one line of the file.
std::string LineBreaksToBlanks(std::string_view text);

Result<AnimationScript> ReadAnimationFile(const std::string& path);
// As the editor saves: see WriteEditorFile.
Status WriteAnimationFile(const std::string& path, const AnimationScript& script,
                          WriteRules rules = {});

} // namespace cmq
