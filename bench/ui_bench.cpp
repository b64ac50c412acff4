#include "ratio_reporter.h"

#include "animation_file.h"
#include "coded_text.h"
#include "effect_engine.h"
#include "game_script.h"
#include "main_window.h"
#include "script_text_edit.h"
#include "script_window.h"
#include "scripted_services.h"
#include "wizard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// Lets the window lay out and draw what the command changed, as the user would see it.
void ShowNow(QWidget&) {
    QApplication::processEvents();
}

// The most memory the process has held so far, in MiB (Linux).
double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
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
    state.counters["peak_MiB"] = PeakMemoryMiB();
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

// A name of 1 MB in runs of a few characters each, as the wizard's effects make them.
const std::string& HugeName() {
    static const std::string name = [] {
        std::string text;
        for (int i = 0; text.size() < 1'000'000; ++i) {
            text += "^" + std::to_string(i % 10) + "[QRX]Quillon ";
        }
        return text;
    }();
    return name;
}

void ClickRow(QTableView* list, int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// A click on a short line, then the one that matters: a click on the huge one.
void SelectHugeLine_Window(benchmark::State& state) {
    ScriptedServices scripted;
    MainWindow window(scripted.Bundle());
    AnimationScript script;
    script.AppendLine(NewLine("^1short"));
    script.AppendLine(NewLine(HugeName()));
    window.ReplaceScript(script);
    window.resize(800, 600);
    window.show();
    auto* list = window.findChild<QTableView*>("lvwMain");
    ShowNow(window);
    for (auto _ : state) {
        state.PauseTiming();
        ClickRow(list, 0);
        ShowNow(window);
        state.ResumeTiming();
        ClickRow(list, 1);
        ShowNow(window);
        if (window.Script().LineAt(2).Text != HugeName()) {
            state.SkipWithError("the huge line changed");
        }
    }
}

// What the core must do for the same name: its colored characters and the text rebuilt.
void SelectHugeLine_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        const std::string rebuilt = BuildCodedText(RenderCodedText(HugeName()), White);
        benchmark::DoNotOptimize(rebuilt.data());
    }
}

const AnimationScript& LargeScript() {
    static const AnimationScript script = ReadAnimationFile(LargeFile()).value();
    return script;
}

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Timed until the text is first painted. The counters: how much later the findings are shown,
// the longest turn of the event loop from showing the window until the findings are shown, and
// when that is done.
void ScriptWindow_Window(benchmark::State& state) {
    ScriptedServices scripted;
    Services services = scripted.Bundle();
    QWidget parent;
    double findings = 0;
    std::vector<double> delays;
    double longestFrame = 0;
    double loaded = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto window =
            std::make_unique<ScriptWindow>(LargeScript(), AppSettings{}, services, &parent);
        auto* view = window->findChild<ScriptTextEdit*>();
        double painted = 0;
        double checked = 0;
        QObject::connect(view, &ScriptTextEdit::FirstPainted, [&] {
            state.PauseTiming();
            painted = MillisecondsSince(start);
        });
        QObject::connect(window.get(), &ScriptWindow::Checked,
                         [&] { checked = MillisecondsSince(start); });
        window->show();
        while (painted == 0 || checked == 0) {
            const Clock::time_point turn = Clock::now();
            QApplication::processEvents();
            longestFrame = std::max(longestFrame, MillisecondsSince(turn));
        }
        findings = std::max(findings, checked - painted);
        delays.push_back(checked - painted);
        loaded = std::max(loaded, MillisecondsSince(start));
        window.reset();
        state.ResumeTiming();
    }
    state.counters["findings_after_ms"] = findings;
    std::nth_element(delays.begin(), delays.begin() + delays.size() / 2, delays.end());
    state.counters["findings_median_ms"] = delays.empty() ? 0 : delays[delays.size() / 2];
    state.counters["longest_frame_ms"] = longestFrame;
    state.counters["loaded_ms"] = loaded;
}

void ScriptWindow_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        auto text = GenerateGameScript(LargeScript(), {});
        benchmark::DoNotOptimize(text.data());
    }
}

template <class T> T* Child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

void Click(QWidget* parent, const char* name) {
    QTest::mouseClick(Child<QPushButton>(parent, name), Qt::LeftButton);
}

// The wizard on its last page, "Bounce" 11 on a name of visible length 7 in the list.
QDialog* PreparedWizard(MainWindow& window, ScriptedServices& scripted) {
    window.RunCommand(MainCommand::Wizard);
    QDialog* wizard = window.Wizards().Current();
    Click(wizard, "cmdNext");
    Click(wizard, "cmdNext");
    Child<QRadioButton>(wizard, "optNameOnly0")->setChecked(true);
    Child<QLineEdit>(wizard, "txtNameOnly0")->setText(QStringLiteral("Quillon"));
    Click(wizard, "cmdNext");
    auto* effects = Child<QComboBox>(wizard, "cmbEffects");
    effects->setCurrentIndex(effects->findText(QStringLiteral("Bounce")));
    Click(wizard, "cmdAddEffect");
    auto* list = Child<QTreeWidget>(wizard, "lvwEffects");
    list->setCurrentItem(list->topLevelItem(0));
    Child<QLineEdit>(wizard, "txtParam1")->setText(QStringLiteral("11"));
    scripted.Messages->QueueAnswer(MessageAnswer::Yes);
    return wizard;
}

void WizardFinish_Window(benchmark::State& state) {
    ScriptedServices scripted;
    MainWindow window(scripted.Bundle());
    window.resize(800, 600);
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        window.RunCommand(MainCommand::NewAnimation);
        // Earlier runs' scripts are let go, as the baseline's are, so both reuse freed memory.
        window.Document().UndoStack().clear();
        QDialog* wizard = PreparedWizard(window, scripted);
        ShowNow(window);
        state.ResumeTiming();
        Click(wizard, "cmdNext");
        ShowNow(window);
        if (window.Script().LineCount() != 30705) {
            state.SkipWithError("the wizard did not make 30705 lines");
        }
    }
}

// The floor for Finish: the engine makes the lines, then the list, already showing lines as
// many, paints once.
void WizardFinish_Baseline(benchmark::State& state) {
    const EffectHooks yes{[](const std::string&, const std::string&) { return true; }, {}, {}};
    ScriptedServices scripted;
    MainWindow window(scripted.Bundle());
    AnimationScript bounce;
    RunEffectList("Quillon", "", false, {{"Bounce", "11", ""}}, bounce, yes);
    window.ReplaceScript(bounce);
    window.resize(800, 600);
    window.show();
    ShowNow(window);
    QWidget* list = Child<QTableView>(&window, "lvwMain")->viewport();
    AnimationScript script;
    for (auto _ : state) {
        // Finish frees no lines, so neither does the floor.
        state.PauseTiming();
        script = {};
        state.ResumeTiming();
        RunEffectList("Quillon", "", false, {{"Bounce", "11", ""}}, script, yes);
        benchmark::DoNotOptimize(script.LineCount());
        list->repaint();
    }
}

// First, so the peak memory is that of the editor with the largest script open.
BENCHMARK(OpenInWindow_Window)->Name("Open32767/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInWindow_Baseline)->Name("Open32767/Baseline")->Unit(benchmark::kMillisecond);
// Two keystrokes an iteration: a letter typed and taken back.
BENCHMARK(PreviewKeystroke_Window)->Name("PreviewKeystrokes2")->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectHugeLine_Window)->Name("SelectLine1MB/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(SelectHugeLine_Baseline)->Name("SelectLine1MB/Baseline")->Unit(benchmark::kMillisecond);
// The first paint of the whole text; the counters are the slowest of all iterations.
BENCHMARK(ScriptWindow_Window)->Name("ScriptWindow32767/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptWindow_Baseline)->Name("ScriptWindow32767/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(WizardFinish_Window)->Name("WizardBounce11/Window")->Unit(benchmark::kMillisecond);
BENCHMARK(WizardFinish_Baseline)->Name("WizardBounce11/Baseline")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace cmq::bench

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return cmq::bench::RunWithRatios(argc, argv);
}
