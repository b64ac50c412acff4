#pragma once

#include "arguments.h"

#include <getopt.h>

#include <string>
#include <utility>
#include <vector>

namespace cmq::cli::testing {

// What getopt_long makes of args with options of the tool's table: each option as its index in
// options with its value, the operands, and whether it refused any argument.
struct GetoptReading {
    std::vector<std::pair<size_t, std::string>> Options;
    std::vector<std::string> Operands;
    bool Refused = false;
};

// stopAtOperand: getopt's "+", the options ending at the first operand. POSIXLY_CORRECT must be
// unset, as it would do the same.
inline GetoptReading ReadThroughGetopt(const std::vector<std::string>& args,
                                       const std::vector<OptionInfo>& options,
                                       bool stopAtOperand = false) {
    std::string shorts = stopAtOperand ? "+" : "";
    std::vector<std::string> names;
    names.reserve(options.size());
    std::vector<option> longs;
    constexpr int LongCode = 1000;
    for (size_t i = 0; i < options.size(); ++i) {
        const OptionInfo& o = options[i];
        const int has = o.TakesValue() ? required_argument : no_argument;
        if (o.Name.starts_with("--")) {
            names.emplace_back(o.Name.substr(2));
            longs.push_back({names.back().c_str(), has, nullptr, LongCode + static_cast<int>(i)});
        } else {
            shorts += std::string(1, o.Name[1]) + (o.TakesValue() ? ":" : "");
        }
    }
    longs.push_back({nullptr, 0, nullptr, 0});
    std::vector<std::string> storage{"chromamarquee-cli"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    GetoptReading reading;
    opterr = 0;
    optind = 0; // glibc starts afresh
    for (int c;
         (c = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr)) != -1;) {
        if (c == '?' || c == ':') {
            reading.Refused = true;
            continue;
        }
        size_t index = static_cast<size_t>(c - LongCode);
        if (c < LongCode) {
            const std::string name = "-" + std::string(1, static_cast<char>(c));
            index = 0;
            while (options[index].Name != name) {
                ++index;
            }
        }
        reading.Options.emplace_back(index, optarg ? optarg : "");
    }
    reading.Operands.assign(argv.begin() + optind, argv.begin() + argc);
    return reading;
}

} // namespace cmq::cli::testing
