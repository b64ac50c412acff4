/*
 * Holds the tool's ParseArguments to the behavior of getopt_long by giving both the same arguments
 * and comparing what they read. ReadThroughGetopt supplies the reference, ThroughGetopt puts it
 * into the parser's own Arguments type, and ExpectSameReading compares the two. No expected result
 * is written down: the lists mix accepted and refused arguments, and getopt decides which is
 * which. POSIXLY_CORRECT has to be unset before any comparison, as it changes how getopt treats
 * operands.
 */
#include "arguments.h"
#include "command.h"
#include "getopt_reading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cmq::cli::testing {
namespace {

// The syntax alone: what a value may be, and whether it must be given, is the tool's own rule.
std::vector<OptionInfo> Plain(const std::vector<OptionInfo>& options) {
    std::vector<OptionInfo> plain;
    for (const OptionInfo& option : options) {
        // Just the two names are copied and the other fields keep their defaults, so
        // ParseArguments cannot refuse a list for a reason getopt knows nothing of.
        plain.push_back({.Name = option.Name, .ValueName = option.ValueName});
    }
    return plain;
}

// What getopt_long makes of args, put as the tool's parser puts it; nothing when it refuses.
std::optional<Arguments> ThroughGetopt(const std::vector<std::string>& args,
                                       const std::vector<OptionInfo>& options) {
    const GetoptReading reading = ReadThroughGetopt(args, options);
    Arguments read;
    bool refused = reading.Refused;
    for (const auto& [index, value] : reading.Options) {
        // The index leads back to the full name, so an abbreviation is stored as the parser should
        // store it: "--cl" with "x" becomes "--clantag" with the value "x".
        const std::string name(options[index].Name);
        if (options[index].TakesValue()) {
            // getopt accepts an option with a value twice, but the tool does not, so a second
            // emplace of the same name turns the reading into a refusal. A repeated flag, as in
            // "--yes --yes", is just inserted again and stays accepted.
            refused |= !read.Values.emplace(name, value).second;
        } else {
            read.Flags.insert(name);
        }
    }
    read.Positionals = reading.Operands;
    return refused ? std::nullopt : std::optional<Arguments>(read);
}

// Brackets keep empty arguments and blanks visible in failure messages: "-y" and "Wave 2" become
// [-y][Wave 2].
std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (const auto& arg : args) {
        joined += "[" + arg + "]";
    }
    return joined;
}

void ExpectSameReading(const std::vector<OptionInfo>& options,
                       const std::vector<std::string>& args) {
    const auto expected = ThroughGetopt(args, options);
    const auto parsed = ParseArguments(args, options);
    // A mismatch leaves this function before value() is called on a refused parse. It returns to
    // the caller's loop, so the remaining lists are still compared.
    ASSERT_EQ(parsed.ok(), expected.has_value())
        << Joined(args) << (parsed.ok() ? "" : " " + parsed.error().Description);
    // When both refuse, there is nothing more to compare; the wording of the refusal is the tool's
    // own.
    if (expected) {
        EXPECT_EQ(parsed.value().Flags, expected->Flags) << Joined(args);
        EXPECT_EQ(parsed.value().Values, expected->Values) << Joined(args);
        EXPECT_EQ(parsed.value().Positionals, expected->Positionals) << Joined(args);
    }
}

struct GetoptCase {
    std::string Command;
    std::vector<std::vector<std::string>> ArgumentLists;
};

// Each command's options with the help every command takes, as the tool reads them.
TEST(GetoptLong, TheCommandsReadTheirArgumentsAsGetoptLongDoes) {
    // With this variable set, getopt would stop at the first operand, and "a.cmq -oFILE" would
    // give two operands instead of an option and one operand.
    ASSERT_EQ(unsetenv("POSIXLY_CORRECT"), 0);
    const GetoptCase cases[] = {
        {"generate",
         {{"a.cmq", "-oFILE"},
          {"-o=k.cfg", "a.cmq"},
          {"a.cmq", "-o", "x"},
          {"-o", "-", "a.cmq"},
          {"-o-", "-"},
          {"a.cmq", "-o", "--", "b"},
          {"a.cmq", "-o", "-h"},
          {"-oh", "a.cmq"},
          {"-ho", "x"},
          {"a.cmq", "--step=F9"},
          {"a.cmq", "--s", "F9"},
          {"a.cmq", "--stepper="},
          {"a.cmq", "--stepper"},
          {"a.cmq", "-o"},
          {"a.cmq", "--", "-o", "x", "--"},
          {"--", "-"},
          {"a.cmq", "--o=x"},
          {"a.cmq", "-x"},
          {"a.cmq", "---o"},
          {"a.cmq", "--help=1"},
          {"--he", "a.cmq"},
          {"a.cmq", "--=x"}}},
        {"effects",
         {{"--n=ab", "--c", "[x]", "--rev", "--y", "Wave 2", "-o", "out"},
          {"--name", "--", "Wave 2"},
          {"Bounce=11", "--reverse", "Wave 2", "--name="},
          {"--reverse=yes", "Wave 2"},
          {"-y", "Wave 2"},
          {"--yes", "--yes", "Wave 2"},
          {"--nameless", "Wave 2"},
          {"Wave 2", "--name"}}},
        {"check", {{"--e=iortcw", "a.cfg"}, {"a.cfg", "--engine", "iortcw"}, {"--engine"}}},
        {"show", {{"--col=never", "--", "--help"}, {"-", "--color", "always"}, {"-x-"}}},
        {"export",
         {{"a.cmq", "-oa.gif", "--p=game", "--sc", "2", "--e=rtcwpro"},
          {"a.cmq", "--", "-oa.gif"}}},
    };
    const std::vector<OptionInfo> help{{.Name = "-h"}, {.Name = "--help"}};
    for (const GetoptCase& c : cases) {
        // The options come from the tool's own table, so an option added there takes part at once.
        // If it makes an abbreviation below ambiguous, both readers see the same change.
        const CommandInfo* command = FindCommand(c.Command);
        ASSERT_NE(command, nullptr) << c.Command;
        std::vector<OptionInfo> options = Plain(command->Options);
        options.insert(options.end(), help.begin(), help.end());
        for (const auto& args : c.ArgumentLists) {
            // The failure messages show the arguments without the command, which this trace adds.
            SCOPED_TRACE(c.Command);
            ExpectSameReading(options, args);
        }
    }
}

// Prefixes shared by two long options, and short options of one letter beside them.
TEST(GetoptLong, AmbiguousPrefixesAndClustersReadAsGetoptLongReadsThem) {
    ASSERT_EQ(unsetenv("POSIXLY_CORRECT"), 0);
    // "--col" is a whole name and also a prefix of "--color", which takes a value where "--col"
    // does not. So "--co" is ambiguous, "--col" is the flag, "--colo x" gives "--color" the value
    // x, and "--col=x" is refused.
    const std::vector<OptionInfo> options{{.Name = "--color", .ValueName = "WHEN"},
                                          {.Name = "--clantag", .ValueName = "TEXT"},
                                          {.Name = "--col"},
                                          {.Name = "-c"},
                                          {.Name = "-v"},
                                          {.Name = "-n", .ValueName = "N"}};
    // Among the short ones, "-cvn3" is c, v and n with the value 3, while "-vcn" is refused as n
    // has no value left. A value may look like an option: "-n --co" gives n the value "--co".
    // After "--", "-v" is an operand.
    const std::vector<std::vector<std::string>> lists = {
        {"--c", "x"},    {"--cl", "x"}, {"--co"},       {"--col"},
        {"--colo", "x"}, {"--col=x"},   {"-cvn3"},      {"-cv", "-n", "-3"},
        {"-vcn"},        {"-vx"},       {"-n", "--co"}, {"a", "-c", "b", "--", "-v"},
        {"--=x"},        {"-"},
    };
    for (const auto& args : lists) {
        ExpectSameReading(options, args);
    }
}

} // namespace
} // namespace cmq::cli::testing
