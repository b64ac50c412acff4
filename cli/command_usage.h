#pragma once

#include "command.h"
#include "engine_profile.h"
#include "terminal_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace cmq::cli {

// Shows the misuse and the command's usage line on err; returns the usage exit code.
int UsageError(const Invocation& invocation, std::string_view problem);

// The engine of --engine at the player's frame rate of --maxfps, the engine's own when that is
// not given; nothing once a --maxfps it cannot take has been told as a misuse.
std::optional<GameSetup> ChosenGame(const Invocation& invocation);

// The colors the name goes out in, if any: by --color, or by default on a terminal other than
// TERM=dumb while NO_COLOR is unset or empty; as many as COLORTERM says the terminal has.
std::optional<ColorDepth> WantedColors(const Invocation& invocation);

// The coded text in the wanted colors, or plain.
std::string ShownText(std::string_view codedText, std::optional<ColorDepth> colors);

} // namespace cmq::cli
