#pragma once

#include "result.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cmq::cli {

// The options a command accepts: those followed by a value, and flags standing alone.
struct OptionSet {
    std::vector<std::string_view> WithValue = {};
    std::vector<std::string_view> Flags = {};
};

struct Arguments {
    std::vector<std::string> Positionals;
    std::map<std::string, std::string, std::less<>> Values;
    std::set<std::string, std::less<>> Flags;

    bool Has(std::string_view flag) const { return Flags.contains(flag); }
    std::optional<std::string> Value(std::string_view option) const;
};

// Options may stand anywhere; "--" ends them and "-" alone is an ordinary argument. The error
// describes the misuse, to be shown above the usage line.
Result<Arguments> ParseArguments(const std::vector<std::string>& args, const OptionSet& options);

} // namespace cmq::cli
