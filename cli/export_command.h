#pragma once

#include <string>

namespace cmq::cli {

// Where the export program is installed, seen from the tool's own file; empty when the
// tool's file cannot be read.
std::string ExportProgramBesideTool();

} // namespace cmq::cli
