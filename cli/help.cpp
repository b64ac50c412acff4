/*
 * Builds the help texts from the command table, so usage lines and option lists follow its rows.
 * CommandLineOf makes the one-line synopsis and HelpBody the description with its option column;
 * CommandHelp joins the two for one command. Usage goes through the table twice, first for all the
 * synopses, then for the bodies.
 */
#include "help.h"

#include <algorithm>

namespace cmq::cli {
namespace {

// "a", "a or b", "a, b or c"
std::string Listed(const std::vector<std::string_view>& words) {
    std::string listed;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            listed += i + 1 == words.size() ? " or " : ", ";
        }
        listed += words[i];
    }
    return listed;
}

// "[-o OUT]", "[--reverse]", "[--engine retail|iortcw|rtcwpro]"; a required one bare
std::string SynopsisOf(const OptionInfo& option) {
    std::string value(option.ValueName);
    // A list of allowed values takes the place of ValueName. An option with neither is shown by
    // its name alone.
    if (!option.Allowed.empty()) {
        value.clear();
        for (const std::string_view allowed : option.Allowed) {
            value += (value.empty() ? "" : "|") + std::string(allowed);
        }
    }
    const std::string term = std::string(option.Name) + (value.empty() ? "" : " " + value);
    return option.Required ? term : "[" + term + "]";
}

// Unlike the synopsis, this keeps ValueName even when the values are limited, as OptionText lists
// them; that keeps the term column narrow.
std::string OptionTerm(const OptionInfo& option) {
    return std::string(option.Name) +
           (option.TakesValue() ? " " + std::string(option.ValueName) : std::string());
}

// The description, and what the value may be when the table limits it.
std::string OptionText(const OptionInfo& option) {
    std::string text(option.Description);
    if (!option.Allowed.empty()) {
        text += " (" + Listed(option.Allowed);
        // A default is mentioned only along with the allowed values, as in "(a, b or c; default
        // a)".
        if (!option.Default.empty()) {
            text += "; default " + std::string(option.Default);
        }
        text += ")";
    }
    return text + ".";
}

// text broken at blanks into lines of at most HelpWidth, each after indent.
std::string Wrapped(std::string_view text, size_t indent) {
    constexpr size_t HelpWidth = 92;
    std::string lines;
    // The first line gets no indent here: the caller has already written that many columns.
    size_t column = indent;
    while (!text.empty()) {
        const size_t blank = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, blank);
        text.remove_prefix(std::min(blank + 1, text.size()));
        // The 1 is the blank before the word. At column 80 a word of 11 bytes still fits, as 80 +
        // 1 + 11 is 92, and one of 12 moves to the next line. A word too long for any line is
        // written whole, since a line still at its indent is never broken.
        if (column > indent && column + 1 + word.size() > HelpWidth) {
            lines += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += word.size();
    }
    return lines + "\n";
}

// One line per option, the descriptions in a column.
std::string OptionLines(const std::vector<OptionInfo>& options) {
    size_t width = 0;
    for (const OptionInfo& option : options) {
        width = std::max(width, OptionTerm(option).size());
    }
    std::string lines;
    for (const OptionInfo& option : options) {
        const std::string term = OptionTerm(option);
        // Two blanks before the term, and padding to two past the longest, make width + 4 columns,
        // the indent given to Wrapped. With a longest term of 12, each description starts after
        // 16.
        lines += "  " + term + std::string(width - term.size() + 2, ' ');
        lines += Wrapped(OptionText(option), width + 4);
    }
    return lines;
}

std::string HelpBody(const CommandInfo& command) {
    // No line end is added between the two, so Description has to bring its own.
    return command.Description + OptionLines(command.Options);
}

} // namespace

std::string CommandLineOf(const CommandInfo& command) {
    std::string line = std::string(ProgramName) + " " + std::string(command.Name);
    // The operands go in front of the option with this index: with three options and a value of 1,
    // they follow the first. Clamping a larger value to the option count puts them last.
    const size_t before = std::min(command.OptionsBeforeOperands, command.Options.size());
    for (size_t i = 0; i < command.Options.size(); ++i) {
        if (i == before && !command.Operands.empty()) {
            line += " " + std::string(command.Operands);
        }
        line += " " + SynopsisOf(command.Options[i]);
    }
    // The loop never reaches an index equal to the option count, so operands that come last, or
    // stand without options, are added here. The two conditions exclude each other, so they appear
    // once.
    if (before == command.Options.size() && !command.Operands.empty()) {
        line += " " + std::string(command.Operands);
    }
    return line;
}

std::string UsageLine(const CommandInfo& command) {
    return "usage: " + CommandLineOf(command);
}

std::string CommandHelp(const CommandInfo& command) {
    return UsageLine(command) + "\n" + HelpBody(command);
}

std::string Usage() {
    std::string usage = "usage:\n";
    for (const CommandInfo& command : CommandTable()) {
        usage += "  " + CommandLineOf(command) + "\n";
    }
    usage += "  " + std::string(ProgramName) + " COMMAND -h | --help\n";
    usage += "  " + std::string(ProgramName) + " -h | --help | --version\n";
    usage += "\n"
             "A FILE of - is read from standard input. Without -o, or with -o -, the output goes "
             "to\nstandard output. An option's value is the next argument, or follows '=' in the "
             "same one\n(--engine=iortcw). Options may stand anywhere after the command; -- ends "
             "them.\n"
             "Exit status: 0 when done, 1 when the command failed, 2 when the command line is "
             "wrong;\ncheck exits 1 on any finding and 2 when it cannot check.\n";
    for (const CommandInfo& command : CommandTable()) {
        // HelpBody rather than CommandHelp, as the usage lines are already listed above.
        usage += "\n" + std::string(command.Name) + ":\n" + HelpBody(command);
    }
    return usage;
}

} // namespace cmq::cli
