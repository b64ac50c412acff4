#include "arguments.h"

#include <algorithm>

namespace cmq::cli {
namespace {

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

Error Misuse(std::string description) {
    return {0, std::move(description)};
}

} // namespace

std::optional<std::string> Arguments::Value(std::string_view option) const {
    const auto found = Values.find(option);
    if (found == Values.end()) {
        return std::nullopt;
    }
    return found->second;
}

Result<Arguments> ParseArguments(const std::vector<std::string>& args, const OptionSet& options) {
    Arguments parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            parsed.Positionals.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (Contains(options.Flags, arg)) {
            parsed.Flags.insert(arg);
        } else if (Contains(options.WithValue, arg)) {
            if (i + 1 >= args.size()) {
                return Misuse("option " + arg + " needs a value");
            }
            if (!parsed.Values.emplace(arg, args[++i]).second) {
                return Misuse("option " + arg + " given twice");
            }
        } else {
            return Misuse("unknown option " + arg);
        }
    }
    return parsed;
}

} // namespace cmq::cli
