#include "export_dialog.h"

#include "animation_export.h"
#include "game_text.h"
#include "save_flow.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace cmq {

// One export on a thread of its own, with copies of what it needs. Each percent's first frame
// and the last wait until the window has shown them, so a cancel seen there stops the export
// at that frame; the frames between only look for a cancel, so a long script is not slowed.
class ExportJob {
  public:
    using ProgressHandler = std::function<void(int done, int total)>;

    // Both handlers run on the thread that makes the job.
    ExportJob(ProgressHandler onProgress, std::function<void()> onFinished)
        : onProgress_(std::move(onProgress)), onFinished_(std::move(onFinished)) {}
    ~ExportJob() { Stop(); }
    ExportJob(const ExportJob&) = delete;
    ExportJob& operator=(const ExportJob&) = delete;

    void Start(AnimationScript script, ExportOptions options, std::string path) {
        thread_.reset(
            QThread::create([this, script = std::move(script), options, path = std::move(path)] {
                outcome_ = ExportAnimation(script, options, path, [this](int done, int total) {
                    return Report(done, total);
                });
            }));
        QObject::connect(thread_.get(), &QThread::finished, &receiver_, [this] { onFinished_(); });
        thread_->start();
    }

    void Cancel() {
        cancelled_ = true;
        // A frame waiting to be shown goes on to find the cancel.
        shown_.release();
    }

    // Cancels an export still running and waits for its end; then the outcome holds.
    void Stop() {
        if (thread_ && !thread_->isFinished()) {
            Cancel();
        }
        if (thread_) {
            thread_->wait();
        }
    }

    const Status& Outcome() const { return outcome_; }

  private:
    // On the export's thread.
    bool Report(int done, int total) {
        const long long percent = done * 100LL / total;
        if (done < total && percent == shownPercent_) {
            return !cancelled_;
        }
        shownPercent_ = percent;
        QMetaObject::invokeMethod(
            &receiver_,
            [this, done, total] {
                onProgress_(done, total);
                shown_.release();
            },
            Qt::QueuedConnection);
        shown_.acquire();
        return !cancelled_;
    }

    ProgressHandler onProgress_;
    std::function<void()> onFinished_;
    // The window's side of the reports; what it has not yet delivered dies with the job.
    QObject receiver_;
    std::atomic<bool> cancelled_{false};
    QSemaphore shown_;
    long long shownPercent_ = 0; // on the export's thread
    std::unique_ptr<QThread> thread_;
    Status outcome_;
};

namespace {

struct FormatChoice {
    ExportFormat Format;
    const char* Caption;
    const char* Filter;
};

constexpr FormatChoice Formats[] = {
    {ExportFormat::Gif, "GIF", "GIF image (*.gif)|*.gif"},
    {ExportFormat::WebP, "WebP", "WebP image (*.webp)|*.webp"},
};

const FormatChoice& ChoiceOf(ExportFormat format) {
    return Formats[format == ExportFormat::Gif ? 0 : 1];
}

QString Extension(ExportFormat format) {
    const std::string_view extension = ExtensionOf(format);
    return QString::fromLatin1(extension.data(), qsizetype(extension.size()));
}

template <class Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLabel* AddRow(QGridLayout* grid, const char* name, const QString& caption, QWidget* field) {
    auto* label = Named(new QLabel(caption, field->parentWidget()), name);
    label->setBuddy(field);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

// The name offered in the save dialog carries the chosen format's extension.
QString OfferedName(QString name, ExportFormat format) {
    if (name.isEmpty()) {
        return name;
    }
    if (const auto named = FormatFromPath(NativePath(name))) {
        name.chop(qsizetype(ExtensionOf(*named).size()));
    }
    return name + Extension(format);
}

template <class T> T ChosenData(const QComboBox* box) {
    return static_cast<T>(box->currentData().toInt());
}

// The path as chosen when it names a format; with the chosen format's extension otherwise.
QString WithExportExtension(const QString& path, ExportFormat format) {
    if (FormatFromPath(NativePath(path))) {
        return path;
    }
    return path + Extension(format);
}

} // namespace

ExportDialog::ExportDialog(AnimationScript script, Services& services, const ExportSetup& setup,
                           QWidget* parent)
    : QDialog(parent), script_(std::move(script)), services_(services), setup_(setup) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QString::fromLatin1(ExportTitle));
    BuildControls();
    connect(paceChoice_, &QComboBox::currentIndexChanged, this, &ExportDialog::ShowPaceChoice);
    connect(engineChoice_, &QComboBox::currentIndexChanged, this, &ExportDialog::FollowEngine);
    connect(okButton_, &QPushButton::clicked, this, &ExportDialog::ExportToChosenFile);
    connect(cancelButton_, &QPushButton::clicked, this, &ExportDialog::reject);
    ShowPaceChoice();
}

ExportDialog::~ExportDialog() = default;

void ExportDialog::BuildControls() {
    formatChoice_ = Named(new QComboBox(this), "cmbFormat");
    for (const FormatChoice& choice : Formats) {
        formatChoice_->addItem(QString::fromLatin1(choice.Caption), int(choice.Format));
    }
    paceChoice_ = Named(new QComboBox(this), "cmbPace");
    paceChoice_->addItem(QStringLiteral("The editor's: 100 ms a frame"), int(ExportPace::Editor));
    paceChoice_->addItem(QStringLiteral("The game's: each line's Time"), int(ExportPace::Game));
    engineChoice_ = Named(new QComboBox(this), "cmbEngine");
    for (Engine engine : AllEngines()) {
        engineChoice_->addItem(QString::fromLatin1(ProfileOf(engine).Title), int(engine));
    }
    engineChoice_->setCurrentIndex(engineChoice_->findData(int(setup_.Game.Id)));
    engineChoice_->setToolTip(QStringLiteral("The game whose frame rate the Times follow"));
    maxFpsBox_ = Named(new QSpinBox(this), "txtMaxFps");
    maxFpsBox_->setRange(LeastMaxFps, MostMaxFps);
    maxFpsBox_->setValue(setup_.Game.MaxFps);
    chosenEngine_ = setup_.Game.Id;
    maxFpsBox_->setToolTip(
        QStringLiteral("The player's com_maxfps: a game frame lasts 1000 / com_maxfps whole "
                       "milliseconds"));
    scaleChoice_ = Named(new QComboBox(this), "cmbScale");
    scaleChoice_->addItem(QStringLiteral("1×"), 1);
    scaleChoice_->addItem(QStringLiteral("2×"), 2);
    for (auto [box, data] :
         {std::pair{formatChoice_, int(setup_.Format)}, std::pair{paceChoice_, int(setup_.Pace)},
          std::pair{scaleChoice_, setup_.Scale}}) {
        box->setCurrentIndex(std::max(0, box->findData(data)));
    }

    prgExport_ = Named(new QProgressBar(this), "prgExport");
    prgExport_->setAccessibleName(QStringLiteral("Frames exported"));
    // The bar appears only while an export runs, in room kept for it.
    QSizePolicy keepRoom = prgExport_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    prgExport_->setSizePolicy(keepRoom);
    prgExport_->hide();
    okButton_ = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    okButton_->setDefault(true);
    cancelButton_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");

    auto* grid = new QGridLayout;
    AddRow(grid, "lblFormat", QStringLiteral("&Format"), formatChoice_);
    AddRow(grid, "lblPace", QStringLiteral("&Timing"), paceChoice_);
    engineLabel_ = AddRow(grid, "lblEngine", QStringLiteral("&Game"), engineChoice_);
    maxFpsLabel_ = AddRow(grid, "lblMaxFps", QStringLiteral("com_&maxfps"), maxFpsBox_);
    AddRow(grid, "lblScale", QStringLiteral("&Scale"), scaleChoice_);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(prgExport_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The frame rate follows the engine's own until the user sets another.
void ExportDialog::FollowEngine() {
    const Engine engine = ChosenData<Engine>(engineChoice_);
    maxFpsBox_->setValue(GameSetup(chosenEngine_, maxFpsBox_->value()).WithEngine(engine).MaxFps);
    chosenEngine_ = engine;
}

// The game only matters at its own pace.
void ExportDialog::ShowPaceChoice() {
    const bool gamePace = ChosenData<ExportPace>(paceChoice_) == ExportPace::Game;
    engineChoice_->setEnabled(gamePace);
    engineLabel_->setEnabled(gamePace);
    maxFpsBox_->setEnabled(gamePace);
    maxFpsLabel_->setEnabled(gamePace);
}

ExportFormat ExportDialog::Format() const {
    return ChosenData<ExportFormat>(formatChoice_);
}

ExportOptions ExportDialog::Options() const {
    return {ChosenData<ExportPace>(paceChoice_),
            {ChosenData<Engine>(engineChoice_), maxFpsBox_->value()},
            scaleChoice_->currentData().toInt()};
}

QString ExportDialog::OutcomeText() const {
    if (cancelled_) {
        return QString::fromLatin1(ExportCancelledText);
    }
    if (writtenPath_.isEmpty()) {
        return {};
    }
    return QStringLiteral("The animation was exported to %1.").arg(writtenPath_);
}

void ExportDialog::ExportToChosenFile() {
    const FormatChoice& choice = ChoiceOf(Format());
    SaveFlow flow;
    flow.Parent = this;
    flow.Platform = &services_;
    flow.Dialog = {QString::fromLatin1(ExportTitle),
                   QString::fromLatin1(choice.Filter),
                   setup_.InitialFolder,
                   {}};
    flow.OverwriteText = QStringLiteral("File exists! Overwrite?");
    flow.OverwriteTitle = QString::fromLatin1(ExportTitle);
    flow.Prepare = [this](const QString& chosen) -> Result<SaveTarget> {
        const QString path = WithExportExtension(chosen, Format());
        const std::string file = NativePath(path);
        return SaveTarget{{file}, [this, path, file] {
                              Status written = WriteFile(file);
                              if (written && !cancelled_) {
                                  writtenPath_ = path;
                              }
                              return written;
                          }};
    };
    lastFileName_ =
        OfferedName(lastFileName_.isEmpty() ? setup_.BaseName : lastFileName_, Format());
    if (!AskAndSave(flow, lastFileName_)) {
        return; // cancelled, or the failure told: the choices stay for another try
    }
    if (cancelled_) {
        done(Rejected);
    } else {
        accept();
    }
}

Status ExportDialog::WriteFile(const std::string& path) {
    QEventLoop loop;
    ExportJob job([this](int done, int) { ShowProgress(done); }, [&loop] { loop.quit(); });
    job_ = &job;
    SetRunning(true);
    job.Start(script_, Options(), path);
    loop.exec();
    // The loop also ends when the program quits; the export then stops first.
    job.Stop();
    job_ = nullptr;
    SetRunning(false);
    const Status outcome = job.Outcome();
    cancelled_ = IsCancelled(outcome);
    return cancelled_ ? Status{} : outcome;
}

// The file is written as the frames are made: a cancel at the last one still leaves the old.
void ExportDialog::ShowProgress(int done) {
    prgExport_->setValue(done);
}

void ExportDialog::SetRunning(bool running) {
    for (QWidget* choice :
         {static_cast<QWidget*>(formatChoice_), static_cast<QWidget*>(paceChoice_),
          static_cast<QWidget*>(scaleChoice_), static_cast<QWidget*>(okButton_)}) {
        choice->setEnabled(!running);
    }
    engineChoice_->setEnabled(!running && Options().Pace == ExportPace::Game);
    maxFpsBox_->setEnabled(!running && Options().Pace == ExportPace::Game);
    prgExport_->setRange(0, script_.LineCount());
    prgExport_->setValue(0);
    prgExport_->setFormat(QStringLiteral("Frame %v of %m"));
    prgExport_->setVisible(running);
    cancelButton_->setEnabled(true);
    if (running) {
        // Enter and Space now stop the export.
        cancelButton_->setFocus();
    }
}

void ExportDialog::reject() {
    if (job_ != nullptr) {
        job_->Cancel();
        return;
    }
    QDialog::reject();
}

} // namespace cmq
