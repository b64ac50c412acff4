#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace cmq::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

inline constexpr std::string_view ProgramName = "chromamarquee-cli";

// One subcommand of the tool; runs in-process on the streams it is given.
class Command {
  public:
    virtual ~Command() = default;
    virtual std::string_view Name() const = 0;
    // The arguments after the command's name, as in "generate FILE.cmq [-o OUT]".
    virtual std::string_view Synopsis() const = 0;
    // Lines shown under the usage line by "COMMAND --help", each ended by a line feed.
    virtual std::string_view Help() const { return {}; }
    virtual int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err) = 0;
};

} // namespace cmq::cli
