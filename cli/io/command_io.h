#pragma once

#include "byte_buffer.h"
#include "result.h"
#include "script_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace cmq::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

inline constexpr std::string_view ProgramName = "chromamarquee-cli";

// The input path that stands for standard input.
inline constexpr std::string_view StandardInputPath = "-";

// The input as messages name it: its path, or "standard input" for "-".
std::string InputName(const std::string& path);

// "chromamarquee-cli: " and the message, on one line of err.
void ReportError(std::ostream& err, std::string_view message);

// Why the input at path could not be read, on one line: "File not found!" and the path for a
// missing file; otherwise the path and the reason, ours or the system's ("Is a directory").
void ReportReadError(const std::string& path, const Error& error, std::ostream& err);

// The bytes of the input at path ("-" reads in), or nothing once err has been told why.
std::optional<ByteBuffer> ReadInputBytes(const std::string& path, std::istream& in,
                                         std::ostream& err);

using ScriptParser = std::function<Result<AnimationScript>(std::string_view content)>;

// The script parsed from the input at path, or nothing once err has been told why.
std::optional<AnimationScript> ReadInput(const std::string& path, const ScriptParser& parse,
                                         std::istream& in, std::ostream& err);

// Without a target, or with "-", the bytes go to out unchanged; otherwise they replace the
// target file as a whole, so a failure leaves nothing half written.
int WriteOutput(const std::optional<std::string>& target, std::string_view bytes, std::ostream& out,
                std::ostream& err);

// As WriteOutput, for a file the program reads again: refused, leaving the target as it was,
// when it would be too large to be read back.
int WriteReadableOutput(const std::optional<std::string>& target, std::string_view bytes,
                        std::ostream& out, std::ostream& err);

// Standard output made and written a piece at a time, so that a long text never needs room for
// all of it at once. Finish says what WriteOutput says of a failed write.
class OutputPieces {
  public:
    explicit OutputPieces(std::ostream& out);
    // Where the text goes on: append to it, then call Next.
    std::string& Text() { return text_; }
    void Next() {
        if (text_.size() >= PieceBytes) {
            Write();
        }
    }
    int Finish(std::ostream& err);

  private:
    static constexpr size_t PieceBytes = 1 << 15;
    void Write();

    std::ostream& out_;
    std::string text_;
};

// The tool's own process ends right after its command: the large results are left to the
// system then, as freeing them line by line costs more than making them. Off unless turned on,
// so that commands run in-process (the tests) free all they make.
void LeaveResultsAtExit();
bool LeavingResultsAtExit();

// Keeps value alive to the end of the process when that is on; otherwise it is destroyed here.
template <class T> void LeaveAtExit(T&& value) {
    if (LeavingResultsAtExit()) {
        // Reachable from a static, so a leak checker sees it as held, not lost.
        static auto* const kept = new std::vector<std::shared_ptr<void>>;
        kept->push_back(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
    }
}

} // namespace cmq::cli
