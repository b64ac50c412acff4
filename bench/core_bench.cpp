/*
 * Times operations of the editor's core, each beside a baseline that does a bare share of the same
 * work on the same data. LargeScript is the common source: the animation file and the game script
 * file are made from it at first use and then read by both halves of a pair. The bounce, insert
 * and coded text pairs work in memory on their own small inputs. The pairs are registered at the
 * end as NAME/Core and NAME/Baseline, and main hands the run to RunWithRatios.
 */
#include "ratio_reporter.h"

#include "animation_file.h"
#include "coded_text.h"
#include "effect_engine.h"
#include "file_io.h"
#include "game_script.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cmq::bench {
namespace {

namespace fs = std::filesystem;
constexpr int Lines = AnimationScript::MaxLines;

// A wizard-like script at the size limit: colored names, numeric times.
const AnimationScript& LargeScript() {
    // Built by the first call and kept for the whole run; later calls return the same object, so
    // both halves of a pair see equal data.
    static const AnimationScript script = [] {
        AnimationScript s;
        for (int i = 0; i < Lines; ++i) {
            s.AppendLine({"^4[QRX]^1Quil" + std::string(static_cast<size_t>(i % 7), ' ') + "lon",
                          std::to_string(10 + i % 80), "[none]"});
        }
        return s;
    }();
    return script;
}

// Only builds the path. The name is the same in every run, so a later run meets the files an
// earlier one left.
std::string TempFile(const char* name) {
    return (fs::temp_directory_path() / (std::string("cmq-bench-") + name)).string();
}

const std::string& AnimationFilePath() {
    static const std::string path = [] {
        const std::string p = TempFile("large.cmq");
        // The file is written with the first call that asks for its path. There is no benchmark
        // state here to report a failure to, so the process ends.
        if (!WriteAnimationFile(p, LargeScript()).ok()) {
            std::abort();
        }
        return p;
    }();
    return path;
}

const std::string& GameScriptPath() {
    static const std::string path = [] {
        const std::string p = TempFile("large.cfg");
        // The generated text has its CR LF ahead of each line, as Generate_Baseline relies on; the
        // one added here closes the last line.
        if (!WriteFileAtomically(p, GenerateGameScript(LargeScript(), {}) + "\r\n").ok()) {
            std::abort();
        }
        return p;
    }();
    return path;
}

// The whole file in one read sized from fstat: what any reader has to do first.
std::string ReadInOneCall(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        std::abort();
    }
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    // A short read counts as a failure, since the callers would otherwise time less work than the
    // file holds.
    if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::abort();
    }
    ::close(fd);
    return bytes;
}

// Views of the lines of a text whose lines all end in CR LF.
std::vector<std::string_view> SplitAtLineEnds(std::string_view text) {
    // The views point into text, so its buffer must outlive them. "a\r\nbc\r\n" gives "a" and
    // "bc": at goes from 0 to 3 to 7, which is the end, so no empty line follows the last CR LF.
    std::vector<std::string_view> lines;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const auto* cr = static_cast<const char*>(std::memchr(at, '\r', size_t(end - at)));
        const char* stop = cr != nullptr ? cr : end;
        lines.emplace_back(at, size_t(stop - at));
        at = stop + 2;
    }
    return lines;
}

void Read_Core(benchmark::State& state) {
    for (auto _ : state) {
        auto script = ReadAnimationFile(AnimationFilePath());
        benchmark::DoNotOptimize(script.value().LineCount());
    }
}

void Read_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        // Made inside the loop, so that the buffer's allocation is timed along with the read, and
        // declared before lines, which points into it.
        const std::string bytes = ReadInOneCall(AnimationFilePath());
        auto lines = SplitAtLineEnds(bytes);
        benchmark::DoNotOptimize(lines.data());
    }
}

void Write_Core(benchmark::State& state) {
    const std::string path = TempFile("write-core.cmq");
    for (auto _ : state) {
        if (!WriteAnimationFile(path, LargeScript()).ok()) {
            // SkipWithError marks the benchmark as failed and stops the loop before its next
            // round.
            state.SkipWithError("write failed");
        }
    }
}

// The least a durable replacement takes: a temporary file, written, synced, renamed, and the
// folder synced, without which the rename may not survive a crash and the save is lost.
void Write_Baseline(benchmark::State& state) {
    const std::string path = TempFile("write-baseline.cmq");
    const std::string temporary = path + ".tmp";
    const std::string folder = fs::path(path).parent_path().string();
    // Formatted ahead of the loop, so the rounds time the work on the disk alone.
    const std::string bytes = FormatAnimationFile(LargeScript());
    for (auto _ : state) {
        // O_EXCL refuses a temporary file that already exists. Each good round renames its own
        // away, which clears the name for the next.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // The order matters: the bytes are synced before the rename, so the final name never
        // stands for contents that have not reached the disk. The chain stops at the first step
        // that fails, and a short write counts as one.
        bool done = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) &&
                    ::fsync(fd) == 0 && ::close(fd) == 0 &&
                    ::rename(temporary.c_str(), path.c_str()) == 0;
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        done = done && dir >= 0 && ::fsync(dir) == 0 && ::close(dir) == 0;
        if (!done) {
            state.SkipWithError("write failed");
        }
    }
}

void Generate_Core(benchmark::State& state) {
    for (auto _ : state) {
        auto text = GenerateGameScript(LargeScript(), {});
        benchmark::DoNotOptimize(text.data());
    }
}

// The same output lines copied into a buffer of the final size.
void Generate_Baseline(benchmark::State& state) {
    const std::string generated = GenerateGameScript(LargeScript(), {});
    // The views point into generated, which outlives the loop. Without substr(2) the leading CR LF
    // would give an extra empty line and the copy would overrun the buffer: "\r\nA\r\nB" has 6
    // bytes, and "A" and "B" take 3 each.
    const std::vector<std::string_view> lines =
        SplitAtLineEnds(std::string_view(generated).substr(2));
    for (auto _ : state) {
        // Left uninitialized, so no time goes into zeroing bytes that are overwritten at once.
        auto buffer = std::make_unique_for_overwrite<char[]>(generated.size());
        char* at = buffer.get();
        for (const auto line : lines) {
            std::memcpy(at, "\r\n", 2);
            std::memcpy(at + 2, line.data(), line.size());
            at += 2 + line.size();
        }
        benchmark::DoNotOptimize(buffer.get());
    }
}

void Import_Core(benchmark::State& state) {
    for (auto _ : state) {
        auto script = ReadGameScript(GameScriptPath());
        benchmark::DoNotOptimize(script.value().LineCount());
    }
}

// The file read at once and cut into its commands, at line ends and at each ';'.
void Import_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        const std::string bytes = ReadInOneCall(GameScriptPath());
        std::vector<std::string_view> commands;
        for (std::string_view line : SplitAtLineEnds(bytes)) {
            // "a;b" gives "a" here, and the "b" left in line is added after the loop. A line
            // without ';' is added whole, and one that ends in ';' adds an empty command. Quotes
            // are not looked at.
            for (const char* semicolon; (semicolon = static_cast<const char*>(std::memchr(
                                             line.data(), ';', line.size()))) != nullptr;) {
                commands.emplace_back(line.data(), size_t(semicolon - line.data()));
                line.remove_prefix(size_t(semicolon - line.data()) + 1);
            }
            commands.push_back(line);
        }
        benchmark::DoNotOptimize(commands.data());
    }
}

// The first hook answers true to whatever the effect run asks, so no question stops it; the other
// two stay empty.
const EffectHooks Yes{[](const std::string&, const std::string&) { return true; }, {}, {}};

void Bounce_Core(benchmark::State& state) {
    for (auto _ : state) {
        AnimationScript script;
        RunEffectList("Quillon", "", false, {{"Bounce", "11", ""}}, script, Yes);
        // Guards the comparison: if the effect came to make another number of lines, the time
        // would no longer be for the same work.
        if (script.LineCount() != 30705) {
            state.SkipWithError("unexpected line count");
        }
        benchmark::DoNotOptimize(script.LineCount());
    }
}

// The effect runs once, untimed, and the loop only stores its finished lines. The gap to
// Bounce_Core is thus the cost of making them.
void Bounce_Baseline(benchmark::State& state) {
    AnimationScript made;
    RunEffectList("Quillon", "", false, {{"Bounce", "11", ""}}, made, Yes);
    const std::vector<ScriptLine> ready = made.Lines();
    for (auto _ : state) {
        AnimationScript script;
        for (const auto& line : ready) {
            script.AppendLine(line);
        }
        benchmark::DoNotOptimize(script.LineCount());
    }
}

// Every line goes in at the top, the worst place for a store that moves lines.
void InsertAtTop_Core(benchmark::State& state) {
    for (auto _ : state) {
        AnimationScript script;
        for (int i = 0; i < Lines; ++i) {
            script.InsertLine(1, NewLine("^1Quillon"));
        }
        benchmark::DoNotOptimize(script.LineCount());
    }
}

// The same number of equal lines, each added at the end, so the difference from the core half
// comes from the position alone.
void InsertAtTop_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        AnimationScript script;
        for (int i = 0; i < Lines; ++i) {
            script.AppendLine(NewLine("^1Quillon"));
        }
        benchmark::DoNotOptimize(script.LineCount());
    }
}

// Nine color codes over fifteen shown characters, with a new color at each letter in the middle.
const std::string Name32 = "^4[QRX]^1Q^2u^3i^5l^6l^7o^8n^1!!!";

// A round trip: the coded text is taken apart into colored characters and put together again.
void CodedText_Core(benchmark::State& state) {
    for (auto _ : state) {
        auto built = BuildCodedText(RenderCodedText(Name32), White);
        benchmark::DoNotOptimize(built.data());
    }
}

// Copying the characters out and back, with no code handling.
void CodedText_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        ColoredText chars;
        // The '^' and the digit after it are copied like other characters.
        for (char c : Name32) {
            chars.push_back({c, White});
        }
        std::string back;
        for (const auto& c : chars) {
            back += c.Char;
        }
        benchmark::DoNotOptimize(back.data());
    }
}

// Both halves of a pair need the same unit and the same name before the slash. The last pair
// handles a single short name, hence microseconds.
BENCHMARK(Read_Core)->Name("Read/Core")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Baseline)->Name("Read/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_Core)->Name("Write/Core")->Unit(benchmark::kMillisecond);
BENCHMARK(Write_Baseline)->Name("Write/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Generate_Core)->Name("Generate/Core")->Unit(benchmark::kMillisecond);
BENCHMARK(Generate_Baseline)->Name("Generate/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Import_Core)->Name("Import/Core")->Unit(benchmark::kMillisecond);
BENCHMARK(Import_Baseline)->Name("Import/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Bounce_Core)->Name("Bounce11/Core")->Unit(benchmark::kMillisecond);
BENCHMARK(Bounce_Baseline)->Name("Bounce11/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(InsertAtTop_Core)->Name("InsertAtTop/Core")->Unit(benchmark::kMillisecond);
BENCHMARK(InsertAtTop_Baseline)->Name("InsertAtTop/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(CodedText_Core)->Name("RenderBuild32/Core")->Unit(benchmark::kMicrosecond);
BENCHMARK(CodedText_Baseline)->Name("RenderBuild32/Baseline")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cmq::bench

int main(int argc, char** argv) {
    return cmq::bench::RunWithRatios(argc, argv);
}
