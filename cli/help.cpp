#include "help.h"

#include <algorithm>

namespace cmq::cli {
namespace {

// A terminal's width, which no line of the help passes.
constexpr size_t HelpWidth = 80;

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

// The words broken into lines of at most HelpWidth, the first starting at column indent and
// the others after indent blanks.
std::string WrappedWords(const std::vector<std::string>& words, size_t indent) {
    std::string lines;
    size_t column = indent;
    for (const std::string& word : words) {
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

std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const size_t blank = std::min(text.find(' '), text.size());
        words.emplace_back(text.substr(0, blank));
        text.remove_prefix(std::min(blank + 1, text.size()));
    }
    return words;
}

// text broken at blanks into lines of at most HelpWidth, each after indent.
std::string Wrapped(std::string_view text, size_t indent) {
    return WrappedWords(WordsOf(text), indent);
}

// Each line of text wrapped as a paragraph of its own.
std::string WrappedParagraphs(std::string_view text) {
    std::string lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        lines += Wrapped(text.substr(0, end), 0);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// "chromamarquee-cli NAME", then the operands and options as the synopsis shows them, each
// term kept whole on a line.
std::vector<std::string> SynopsisTerms(const CommandInfo& command) {
    std::vector<std::string> terms{std::string(ProgramName) + " " + std::string(command.Name)};
    const size_t before = std::min(command.OptionsBeforeOperands, command.Options.size());
    for (size_t i = 0; i < command.Options.size(); ++i) {
        if (i == before && !command.Operands.empty()) {
            terms.emplace_back(command.Operands);
        }
        terms.push_back(SynopsisOf(command.Options[i]));
    }
    if (before == command.Options.size() && !command.Operands.empty()) {
        terms.emplace_back(command.Operands);
    }
    return terms;
}

// The synopsis after lead, its further lines under the first term after the command's name.
std::string Synopsis(const std::string& lead, const CommandInfo& command) {
    const std::vector<std::string> terms = SynopsisTerms(command);
    const size_t indent = lead.size() + terms.front().size() + 1;
    std::string lines = lead + terms.front();
    if (terms.size() == 1) {
        return lines + "\n";
    }
    // The first term after the name starts at the indent; WrappedWords starts it there.
    lines += " ";
    const std::vector<std::string> rest(terms.begin() + 1, terms.end());
    return lines + WrappedWords(rest, indent);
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
    return WrappedParagraphs(command.Description) + OptionLines(command.Options);
}

} // namespace

std::string UsageLines(const CommandInfo& command) {
    return Synopsis("usage: ", command);
}

std::string CommandHelp(const CommandInfo& command) {
    return UsageLines(command) + HelpBody(command);
}

std::string Usage() {
    std::string usage = std::string(ToolDescription) + "\n\nusage:\n";
    for (const CommandInfo& command : CommandTable()) {
        usage += Synopsis("  ", command);
    }
    usage += "  " + std::string(ProgramName) + " COMMAND -h | --help\n";
    usage += "  " + std::string(ProgramName) + " -h | --help | --version\n";
    usage +=
        "\n" + WrappedParagraphs(
                   "A FILE of - is read from standard input. Without -o, or with -o -, the "
                   "output goes to standard output. Options may stand anywhere after the "
                   "command, as getopt_long reads them; -- ends them. A long option's value "
                   "is the next argument or follows '=' (--engine=iortcw), a short one's may "
                   "follow it at once (-oOUT); a long option may be shortened to any prefix "
                   "that names it alone.\n"
                   "Exit status: 0 when done, 1 when the command failed, 2 when the command "
                   "line is wrong; check exits 1 on any finding and 2 when it cannot check.\n");
    for (const CommandInfo& command : CommandTable()) {
        usage += "\n" + std::string(command.Name) + ":\n" + HelpBody(command);
    }
    return usage + "\nSee " + std::string(ProgramName) + "(1).\n";
}

} // namespace cmq::cli
