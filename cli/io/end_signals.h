#pragma once

#include <sys/types.h>

namespace cmq::cli {

// Names the tool's pid for the export program it starts.
inline constexpr const char* ExportParentVariable = "CMQ_EXPORT_PARENT";

// SIGINT, SIGTERM and SIGHUP end the process as they would, but first remove its temporaries
// and pass the signal on to the helper it waits for.
void EndCleanlyOnSignals();

// While child runs, a signal goes to it as well, and this process ends once the child has:
// the caller waits for the child, then calls EndIfSignalled. 0 forwards to nobody.
void ForwardSignalsTo(pid_t child);

// Ends the process by the signal that arrived while a child was waited for, if one did.
void EndIfSignalled();

// In a helper: ends with its parent, even one that died before this was set. expectedParent
// is the parent's pid as it was told; 0 when unknown.
void EndWithParent(pid_t expectedParent);

} // namespace cmq::cli
