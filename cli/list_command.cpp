#include "animation_file.h"
#include "command_io.h"
#include "commands.h"
#include "text_encoding.h"

namespace cmq::cli {
namespace {

bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '\\';
}

std::string EscapedByte(unsigned char byte) {
    static constexpr char hex[] = "0123456789abcdef";
    if (byte == '\t') {
        return "\\t";
    }
    if (byte == '\\') {
        return "\\\\";
    }
    return {'\\', 'x', hex[byte >> 4], hex[byte & 0xF]};
}

// A field as the listing shows it: no byte of it can reach the terminal as a control, and a
// tab can only be a column separator.
std::string EscapedField(std::string_view field) {
    std::string out;
    size_t run = 0; // start of the bytes not yet written
    for (size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (NeedsEscape(byte)) {
            out += Cp1252ToUtf8(field.substr(run, i - run)) + EscapedByte(byte);
            run = i + 1;
        }
    }
    return out + Cp1252ToUtf8(field.substr(run));
}

} // namespace

int ListCommand::Run(const std::vector<std::string>& args, std::istream&, std::ostream& out,
                     std::ostream& err) {
    const auto parsed = ParseOrReport(*this, args, {}, 1, false, err);
    if (!parsed) {
        return ExitUsage;
    }
    const auto script = ReadInput(parsed->Positionals[0], ReadAnimationFile, err);
    if (!script) {
        return ExitFailure;
    }
    std::string listing;
    for (int p = 1; p <= script->LineCount(); ++p) {
        const ScriptLine& line = script->LineAt(p);
        listing += std::to_string(p) + '\t' + EscapedField(line.Text) + '\t' +
                   EscapedField(line.Time) + '\t' + EscapedField(line.Action) + '\n';
    }
    return WriteOutput(std::nullopt, listing, out, err);
}

} // namespace cmq::cli
