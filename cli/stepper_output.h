#pragma once

#include "script_model.h"

#include <optional>
#include <ostream>
#include <string>

namespace cmq::cli {

// Writes the key-stepped script of an animation; its notices go to err.
int WriteKeyStepper(const AnimationScript& script, const std::string& key,
                    const std::optional<std::string>& target, std::ostream& out, std::ostream& err);

} // namespace cmq::cli
