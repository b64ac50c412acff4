/*
 * Moves bytes between the commands and their files or standard streams, and turns failures into
 * one message and an exit status. Readers return nothing after reporting the reason, so a caller
 * only has to return ExitFailure. Writes to standard output end in a flush that also catches
 * earlier failed writes, while files are replaced atomically.
 */
#include "command_io.h"

#include "file_io.h"

#include <cerrno>
#include <cstring>
#include <istream>

namespace cmq::cli {

namespace {

// Whatever is still held goes out; a write that failed on the way is told here, once.
int FlushStandardOutput(std::ostream& out, std::ostream& err) {
    if (!out.flush()) {
        ReportError(err, "Cannot write to standard output");
        return ExitFailure;
    }
    return ExitOk;
}

// Set once and never cleared; LeaveAtExit reads it at the moment a result is handed over, so it
// must be on before then.
bool leaveResultsAtExit = false;

// All of in, refused past ReadLimit as a file would be.
Result<ByteBuffer> ReadStream(std::istream& in) {
    ByteBuffer content;
    constexpr size_t chunk = size_t{1} << 16;
    while (in) {
        const size_t used = content.size();
        // Grows by a full chunk, then shrinks to what arrived: for 70000 bytes the first round
        // fills 65536 and the second asks for as many but gets 4464, which also sets the
        // end-of-file state that stops the loop.
        content.Resize(used + chunk);
        in.read(content.data() + used, static_cast<std::streamsize>(chunk));
        content.Resize(used + static_cast<size_t>(in.gcount()));
        // Checked after each chunk, so endless input is refused at most one chunk past the limit
        // instead of filling memory.
        if (content.size() > ReadLimit) {
            return Error{ErrorNumber::FileTooLarge, FileTooLargeText};
        }
    }
    // Reaching the end sets the fail state too, so only bad() tells a real read error from a
    // normal finish.
    if (in.bad()) {
        return Error{EIO, std::strerror(EIO)};
    }
    return content;
}

} // namespace

std::string InputName(const std::string& path) {
    return path == StandardInputPath ? "standard input" : path;
}

void LeaveResultsAtExit() {
    leaveResultsAtExit = true;
}

bool LeavingResultsAtExit() {
    return leaveResultsAtExit;
}

void ReportError(std::ostream& err, std::string_view message) {
    err << ProgramName << ": " << message << '\n';
}

void ReportReadError(const std::string& path, const Error& error, std::ostream& err) {
    if (error.Number == ENOENT) {
        ReportError(err, "File not found!: " + InputName(path));
    } else {
        ReportError(err, InputName(path) + ": " + error.Description);
    }
}

std::optional<ByteBuffer> ReadInputBytes(const std::string& path, std::istream& in,
                                         std::ostream& err) {
    auto content = path == StandardInputPath ? ReadStream(in) : ReadWholeFileBytes(path);
    if (!content) {
        ReportReadError(path, content.error(), err);
        return std::nullopt;
    }
    return std::move(content).value();
}

std::optional<AnimationScript> ReadInput(const std::string& path, const ScriptParser& parse,
                                         std::istream& in, std::ostream& err) {
    const auto content = ReadInputBytes(path, in, err);
    if (!content) {
        return std::nullopt;
    }
    auto script = parse(*content);
    if (!script) {
        ReportReadError(path, script.error(), err);
        return std::nullopt;
    }
    return std::move(script).value();
}

int WriteOutput(const std::optional<std::string>& target, std::string_view bytes, std::ostream& out,
                std::ostream& err) {
    if (!target || *target == "-") {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return FlushStandardOutput(out, err);
    }
    const Status written = WriteFileAtomically(*target, bytes);
    if (!written) {
        ReportError(err, "Cannot write " + *target + ": " + written.error().Description);
        return ExitFailure;
    }
    return ExitOk;
}

OutputPieces::OutputPieces(std::ostream& out) : out_(out) {
    // A piece and the longest line that can follow it before it is written.
    text_.reserve(2 * PieceBytes);
}

void OutputPieces::Write() {
    // After a failed write further pieces are dropped but the text is still cleared, so it does
    // not pile up; the stream keeps its failed state for Finish to report.
    if (out_) {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    }
    text_.clear();
}

int OutputPieces::Finish(std::ostream& err) {
    Write();
    return FlushStandardOutput(out_, err);
}

int WriteReadableOutput(const std::optional<std::string>& target, std::string_view bytes,
                        std::ostream& out, std::ostream& err) {
    if (const Status fits = FitsReadLimit(bytes.size()); !fits) {
        const std::string where = !target || *target == "-" ? "standard output" : *target;
        ReportError(err, "Cannot write " + where + ": " + fits.error().Description);
        return ExitFailure;
    }
    return WriteOutput(target, bytes, out, err);
}

} // namespace cmq::cli
