#include "ratio_reporter.h"

#include "animation_file.h"
#include "main_window.h"
#include "scripted_services.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <filesystem>

namespace cmq::bench {
namespace {

namespace fs = std::filesystem;

const std::string& LargeFile() {
    static const std::string path = [] {
        AnimationScript script;
        for (int i = 0; i < AnimationScript::MaxLines; ++i) {
            script.AppendLine(
                {"^4[QRX]^1Quil" + std::string(static_cast<size_t>(i % 7), ' ') + "lon",
                 std::to_string(10 + i % 80), "[none]"});
        }
        const std::string p = (fs::temp_directory_path() / "cmq-bench-window.cmq").string();
        if (!WriteAnimationFile(p, script).ok()) {
            std::abort();
        }
        return p;
    }();
    return path;
}

// Draws the window now, as the user would see it after the command.
void ShowNow(QWidget& window) {
    QApplication::processEvents();
    window.repaint();
}

void OpenInWindow_Window(benchmark::State& state) {
    ScriptedServices scripted;
    MainWindow window(scripted.Bundle());
    window.resize(800, 600);
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        window.RunCommand(MainCommand::NewAnimation);
        ShowNow(window);
        state.ResumeTiming();
        scripted.Files->QueueFileName(QString::fromStdString(LargeFile()));
        window.RunCommand(MainCommand::OpenAnimation);
        ShowNow(window);
        if (window.Script().LineCount() != AnimationScript::MaxLines) {
            state.SkipWithError("the file did not open");
        }
    }
}

void OpenInWindow_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        auto script = ReadAnimationFile(LargeFile());
        benchmark::DoNotOptimize(script.value().LineCount());
    }
}

void PreviewKeystroke_Window(benchmark::State& state) {
    ScriptedServices scripted;
    MainWindow window(scripted.Bundle());
    AnimationScript script;
    script.AppendLine(NewLine("^4[QRX]^1Q^2u^3i^5l^6l^7o^8n^1!!!"));
    window.ReplaceScript(script);
    window.show();
    auto* preview = window.findChild<QTextEdit*>("txtPreview");
    preview->setFocus();
    preview->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QTest::keyClick(preview, Qt::Key_A);
        QTest::keyClick(preview, Qt::Key_Backspace);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(OpenInWindow_Window)->Name("Open32767/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInWindow_Baseline)->Name("Open32767/Baseline")->Unit(benchmark::kMillisecond);
// Two keystrokes an iteration: a letter typed and taken back.
BENCHMARK(PreviewKeystroke_Window)->Name("PreviewKeystrokes2")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace cmq::bench

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return cmq::bench::RunWithRatios(argc, argv);
}
