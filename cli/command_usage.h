#pragma once

#include "command.h"

#include <string_view>

namespace cmq::cli {

// Shows the misuse and the command's usage line on err; returns the usage exit code.
int UsageError(const Invocation& invocation, std::string_view problem);

// Whether the name goes out in color: --color, or by default a terminal without NO_COLOR.
bool WantsColors(const Invocation& invocation);

} // namespace cmq::cli
