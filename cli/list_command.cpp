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
// tab can only be a column separator. Plain ASCII, nearly every byte, goes out in runs.
void AppendField(std::string& out, std::string_view field) {
    size_t run = 0; // start of the bytes not yet written
    for (size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            continue;
        }
        out.append(field.substr(run, i - run));
        out += NeedsEscape(byte) ? EscapedByte(byte) : Cp1252ToUtf8(field.substr(i, 1));
        run = i + 1;
    }
    out.append(field.substr(run));
}

} // namespace

int RunList(const Invocation& invocation) {
    const std::string& path = invocation.Args.Positionals[0];
    std::ostream& out = invocation.Out;
    std::ostream& err = invocation.Err;
    const auto content = ReadInputBytes(path, invocation.In, err);
    if (!content) {
        return ExitFailure;
    }
    // Listed as it is read, in pieces, without a script: every line of a file has one Action.
    std::string piece;
    int position = 0;
    const Status listed =
        VisitAnimationFile(*content, [&](std::string_view text, std::string_view time) {
            piece += std::to_string(++position);
            piece += '\t';
            AppendField(piece, text);
            piece += '\t';
            AppendField(piece, time);
            piece += '\t';
            piece += DefaultAction;
            piece += '\n';
            if (piece.size() >= (1 << 16) && out.good()) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                piece.clear();
            }
        });
    if (!listed) {
        ReportReadError(path, listed.error(), err);
        return ExitFailure;
    }
    return WriteOutput(std::nullopt, piece, out, err);
}

} // namespace cmq::cli
