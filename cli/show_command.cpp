/*
 * Renders the first argument as shown text and writes it, ended by a newline.
 */
#include "command_io.h"
#include "command_usage.h"
#include "commands.h"
#include "terminal_text.h"
#include "text_encoding.h"

namespace cmq::cli {

int RunShow(const Invocation& invocation) {
    // Precondition: the invocation holds at least one positional argument.
    const std::string text = Utf8ToCp1252(invocation.Args.Positionals[0]);
    const std::string shown = ShownText(text, WantedColors(invocation));
    return WriteOutput(std::nullopt, shown + '\n', invocation.Out, invocation.Err);
}

} // namespace cmq::cli
