#pragma once

#include "result.h"
#include "script_model.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace cmq {

using NotifyFunction = std::function<void(const std::string& text)>;

inline constexpr const char* TooManyNamesInFile = "The file holds more than 32767 names.";

// The seven comment lines at the top of every generated game script, 30 characters each.
const std::array<std::string, 7>& GameScriptBanner();

// The Text as it goes between the quotes of a set name command: nothing in it may end the
// quoted name, the command or the file, so a name can never add a command of its own.
std::string SafeNameText(std::string_view text);

std::string NameLine(std::string_view text);
// The name exactly as NameLine puts it between the quotes.
std::string QuotedName(std::string_view text);
// The wait value for a Time; notify hears of a Time that is not a number.
std::string WaitValue(const std::string& time, const NotifyFunction& notify);
std::string NoNumberNotice(std::string_view time);

// Every line, the first included, is preceded by CR LF; no line end after the last.
std::string GenerateGameScript(const AnimationScript& script, const NotifyFunction& notify);

// A new script holding one line for every set name command of a game script. A wait value
// that is a number becomes the Time of the name line before it, when that has no Time yet.
Result<AnimationScript> ParseGameScript(std::string_view content);
Result<AnimationScript> ReadGameScript(const std::string& path);

} // namespace cmq
