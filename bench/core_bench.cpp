#include "ratio_reporter.h"

#include "animation_file.h"
#include "coded_text.h"
#include "effect_engine.h"
#include "file_io.h"
#include "game_script.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace cmq::bench {
namespace {

namespace fs = std::filesystem;
constexpr int Lines = AnimationScript::MaxLines;

// A wizard-like script at the size limit: colored names, numeric times.
const AnimationScript& LargeScript() {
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

std::string TempFile(const char* name) {
    return (fs::temp_directory_path() / (std::string("cmq-bench-") + name)).string();
}

const std::string& AnimationFilePath() {
    static const std::string path = [] {
        const std::string p = TempFile("large.cmq");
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
        if (!WriteFileAtomically(p, GenerateGameScript(LargeScript(), {}) + "\r\n").ok()) {
            std::abort();
        }
        return p;
    }();
    return path;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    LineReader reader(text);
    for (std::string_view line; reader.Next(line);) {
        lines.emplace_back(line);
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
        auto lines = SplitLines(ReadWholeFile(AnimationFilePath()).value());
        benchmark::DoNotOptimize(lines.data());
    }
}

void Write_Core(benchmark::State& state) {
    const std::string path = TempFile("write-core.cmq");
    for (auto _ : state) {
        if (!WriteAnimationFile(path, LargeScript()).ok()) {
            state.SkipWithError("write failed");
        }
    }
}

void Write_Baseline(benchmark::State& state) {
    const std::string path = TempFile("write-baseline.cmq");
    const std::string bytes = FormatAnimationFile(LargeScript());
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

void Generate_Core(benchmark::State& state) {
    for (auto _ : state) {
        auto text = GenerateGameScript(LargeScript(), {});
        benchmark::DoNotOptimize(text.data());
    }
}

void Generate_Baseline(benchmark::State& state) {
    const std::vector<std::string> lines = SplitLines(GenerateGameScript(LargeScript(), {}));
    for (auto _ : state) {
        std::string text;
        for (const auto& line : lines) {
            text.append("\r\n").append(line);
        }
        benchmark::DoNotOptimize(text.data());
    }
}

void Import_Core(benchmark::State& state) {
    for (auto _ : state) {
        auto script = ReadGameScript(GameScriptPath());
        benchmark::DoNotOptimize(script.value().LineCount());
    }
}

void Import_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> commands;
        const std::string content = ReadWholeFile(GameScriptPath()).value();
        for (const auto& line : SplitLines(content)) {
            size_t start = 0;
            for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1) {
                commands.push_back(line.substr(start, end - start));
            }
            commands.push_back(line.substr(start));
        }
        benchmark::DoNotOptimize(commands.data());
    }
}

const EffectHooks Yes{[](const std::string&, const std::string&) { return true; }, {}};

void Bounce_Core(benchmark::State& state) {
    for (auto _ : state) {
        AnimationScript script;
        RunEffectList("Quillon", "", false, {{"Bounce", "11", ""}}, script, Yes);
        if (script.LineCount() != 30705) {
            state.SkipWithError("unexpected line count");
        }
        benchmark::DoNotOptimize(script.LineCount());
    }
}

void Bounce_Baseline(benchmark::State& state) {
    AnimationScript ready;
    RunEffectList("Quillon", "", false, {{"Bounce", "11", ""}}, ready, Yes);
    for (auto _ : state) {
        AnimationScript script;
        for (const auto& line : ready.Lines()) {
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

void InsertAtTop_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        AnimationScript script;
        for (int i = 0; i < Lines; ++i) {
            script.AppendLine(NewLine("^1Quillon"));
        }
        benchmark::DoNotOptimize(script.LineCount());
    }
}

const std::string Name32 = "^4[QRX]^1Q^2u^3i^5l^6l^7o^8n^1!!!";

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
