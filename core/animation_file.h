#pragma once

#include "result.h"
#include "script_model.h"

#include <string>
#include <string_view>

namespace cmq {

inline constexpr std::string_view AnimationFileHeader = "#v050#";
inline constexpr const char* TooManyLinesInFile = "The file holds more than 32767 lines.";

// A new script from an animation file's bytes, in either layout; an incomplete last record is
// dropped. Fails only when the file holds more lines than a script can.
Result<AnimationScript> ParseAnimationFile(std::string_view content);
std::string FormatAnimationFile(const AnimationScript& script);

Result<AnimationScript> ReadAnimationFile(const std::string& path);
Status WriteAnimationFile(const std::string& path, const AnimationScript& script);

} // namespace cmq
