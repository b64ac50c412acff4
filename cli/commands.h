#pragma once

#include "command.h"

namespace cmq::cli {

// The work of each command of the table, on arguments the table's parser has taken.
int RunList(const Invocation& invocation);
int RunGenerate(const Invocation& invocation);
int RunImport(const Invocation& invocation);
// A game script when FILE ends in ".cfg" (any case), or for standard input when its content
// starts like one; an animation file otherwise.
int RunCheck(const Invocation& invocation);
// The Bounce confirmation is asked only when standard input is a terminal.
int RunEffects(const Invocation& invocation);
int RunShow(const Invocation& invocation);
// Waits one player period before each frame.
int RunPlay(const Invocation& invocation);
// Checks its arguments here, then runs the export program, which links Qt, so that no other
// command of the tool loads it.
int RunExport(const Invocation& invocation);

} // namespace cmq::cli
