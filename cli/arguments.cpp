/*
 * Turns a command line into options and operands in two stages. ScanArguments runs a Scanner over
 * the arguments, which matches each one against the option table and records what was given,
 * keeping the first misuse instead of stopping at it. ArgumentsOf then applies each option's own
 * rules to that scan and fills in defaults, or returns the misuse as an error. The scan's results
 * point into the option table, so the table must outlive them.
 */
#include "arguments.h"

#include <algorithm>

namespace cmq::cli {
namespace {

bool IsLong(const OptionInfo& option) {
    return option.Name.starts_with("--");
}

// "engine" of "--engine"
std::string_view LongName(const OptionInfo& option) {
    return option.Name.substr(2);
}

Error Misuse(std::string description) {
    return {0, std::move(description)};
}

// "--engine" is told as "engine" in "unknown engine quake3".
std::string_view Noun(std::string_view option) {
    // A name of dashes alone gives npos, which min turns into the size, so the result is empty
    // where substr would otherwise throw.
    return option.substr(std::min(option.find_first_not_of('-'), option.size()));
}

// One pass over the arguments. next_ is shared between the loop and the Take methods, which move
// it past what they consume. Scan moves the result out, so a Scanner serves for one scan.
class Scanner {
  public:
    Scanner(const std::vector<std::string>& args, std::span<const OptionInfo> options)
        : args_(args), options_(options) {}

    ScannedArguments Scan(OperandsEnd operandsEnd) {
        for (; next_ < args_.size(); ++next_) {
            const std::string& arg = args_[next_];
            if (arg == "--") {
                TakeOperands(next_ + 1);
                break;
            }
            // An empty argument does not start with a dash either, so it counts as an operand.
            if (arg == "-" || !arg.starts_with("-")) {
                if (operandsEnd == OperandsEnd::Options) {
                    // Starts at the operand itself and takes everything after it as it stands, a
                    // later "--" included.
                    TakeOperands(next_);
                    break;
                }
                scanned_.Operands.push_back(arg);
            } else if (arg.starts_with("--")) {
                TakeLong(std::string_view(arg).substr(2));
            } else {
                TakeShorts(std::string_view(arg).substr(1));
            }
        }
        return std::move(scanned_);
    }

  private:
    void TakeOperands(size_t from) {
        scanned_.Operands.insert(scanned_.Operands.end(), args_.begin() + static_cast<long>(from),
                                 args_.end());
        next_ = args_.size();
    }

    // Only the first problem is kept; the scan continues, so options after it are still recorded
    // and Gave can find them.
    void Fail(std::string problem) {
        if (!scanned_.Problem) {
            scanned_.Problem = std::move(problem);
        }
    }

    // The value of an option that needs one, from the next argument when its own has none.
    void TakeValue(const OptionInfo& option, std::string_view joined, bool hasJoined) {
        // hasJoined is separate from the text because "--name=" joins an empty value, which must
        // not make the next argument the value.
        if (hasJoined) {
            scanned_.Options.push_back({&option, std::string(joined)});
        } else if (next_ + 1 < args_.size()) {
            // Stepping next_ here keeps the loop from reading the value again as an argument. The
            // value is taken whatever it looks like, so "-o -x" gives -o the value "-x".
            scanned_.Options.push_back({&option, args_[++next_]});
        } else {
            Fail("option " + std::string(option.Name) + " needs a value");
        }
    }

    // A name matches exactly, or as the prefix of one option alone.
    void TakeLong(std::string_view body) {
        const size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const OptionInfo* found = nullptr;
        std::vector<std::string_view> prefixed;
        for (const OptionInfo& option : options_) {
            if (!IsLong(option) || !LongName(option).starts_with(name)) {
                continue;
            }
            if (LongName(option) == name) {
                found = &option;
                // An exact name wins over longer ones: with "--in" and "--input" in the table,
                // "--in" is not ambiguous. Clearing the list drops longer names met earlier.
                prefixed.clear();
                break;
            }
            found = &option;
            prefixed.push_back(option.Name);
        }
        if (prefixed.size() > 1) {
            std::string names;
            for (const std::string_view candidate : prefixed) {
                names += (names.empty() ? "" : ", ") + std::string(candidate);
            }
            return Fail("option --" + std::string(name) + " is ambiguous: " + names);
        }
        if (!found) {
            return Fail("unknown option --" + std::string(body));
        }
        const bool hasJoined = equals != std::string_view::npos;
        if (found->TakesValue()) {
            return TakeValue(*found, hasJoined ? body.substr(equals + 1) : "", hasJoined);
        }
        if (hasJoined) {
            return Fail("option " + std::string(found->Name) + " takes no value");
        }
        scanned_.Options.push_back({found, {}});
    }

    const OptionInfo* FindShort(char letter) const {
        const auto found = std::find_if(options_.begin(), options_.end(), [letter](const auto& o) {
            return !IsLong(o) && o.Name.size() == 2 && o.Name[1] == letter;
        });
        return found == options_.end() ? nullptr : &*found;
    }

    // With a flag -v and an -o that takes a value, "-voFILE" records -v, then gives -o the rest,
    // "FILE". With "-vo" the rest is empty, so the next argument is used. An unknown letter is
    // noted and the letters after it are still read.
    void TakeShorts(std::string_view letters) {
        for (size_t i = 0; i < letters.size(); ++i) {
            const OptionInfo* option = FindShort(letters[i]);
            if (!option) {
                Fail("unknown option -" + std::string(1, letters[i]));
            } else if (!option->TakesValue()) {
                scanned_.Options.push_back({option, {}});
            } else {
                const std::string_view rest = letters.substr(i + 1);
                return TakeValue(*option, rest, !rest.empty());
            }
        }
    }

    const std::vector<std::string>& args_;
    std::span<const OptionInfo> options_;
    size_t next_ = 0;
    ScannedArguments scanned_;
};

Status TakeValue(Arguments& parsed, const OptionInfo& option, std::string value) {
    if (!option.Allowed.empty() &&
        std::find(option.Allowed.begin(), option.Allowed.end(), value) == option.Allowed.end()) {
        return Misuse("unknown " + std::string(Noun(option.Name)) + " " + value);
    }
    // emplace does not overwrite, so a failed insertion means the option already has a value.
    if (!parsed.Values.emplace(option.Name, std::move(value)).second) {
        return Misuse("option " + std::string(option.Name) + " given twice");
    }
    return {};
}

} // namespace

// Compares full names from the table, so an option given as a shortened prefix is found under its
// whole name.
bool ScannedArguments::Gave(std::string_view option) const {
    return std::any_of(Options.begin(), Options.end(),
                       [option](const GivenOption& given) { return given.Option->Name == option; });
}

ScannedArguments ScanArguments(const std::vector<std::string>& args,
                               std::span<const OptionInfo> options, OperandsEnd operandsEnd) {
    return Scanner(args, options).Scan(operandsEnd);
}

std::optional<std::string> Arguments::Value(std::string_view option) const {
    const auto found = Values.find(option);
    if (found == Values.end()) {
        return std::nullopt;
    }
    return found->second;
}

Result<Arguments> ArgumentsOf(const ScannedArguments& scanned,
                              std::span<const OptionInfo> options) {
    // A scan problem is reported ahead of a value that is not allowed, even when that value came
    // earlier on the line.
    if (scanned.Problem) {
        return Misuse(*scanned.Problem);
    }
    Arguments parsed;
    parsed.Positionals = scanned.Operands;
    for (const GivenOption& given : scanned.Options) {
        if (!given.Option->TakesValue()) {
            // Flags is a set, so a repeated flag is held once and is no error.
            parsed.Flags.emplace(given.Option->Name);
        } else if (Status taken = TakeValue(parsed, *given.Option, given.Value); !taken) {
            return taken.error();
        }
    }
    for (const OptionInfo& option : options) {
        // Tested before this option's default goes in, so a default cannot stand in for a required
        // option. The emplace below leaves a given value untouched.
        if (option.Required && !parsed.Values.contains(option.Name)) {
            return Misuse("missing " + std::string(option.Name) + " " +
                          std::string(option.ValueName));
        }
        // An option not given holds its default, so the commands read one value.
        if (!option.Default.empty()) {
            parsed.Values.emplace(option.Name, option.Default);
        }
    }
    return parsed;
}

Result<Arguments> ParseArguments(const std::vector<std::string>& args,
                                 std::span<const OptionInfo> options) {
    return ArgumentsOf(ScanArguments(args, options), options);
}

} // namespace cmq::cli
