#include "script_window.h"

#include "file_dialog_state.h"
#include "file_io.h"
#include "game_script.h"
#include "game_text.h"
#include "key_stepper.h"
#include "palette.h"
#include "script_text_edit.h"
#include "twips.h"
#include "window_state.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPromise>
#include <QResizeEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <future>

namespace cmq {

// A script's lines in one buffer, copied in one allocation where a copy of the script makes
// one for every line and string.
class PackedScript {
  public:
    explicit PackedScript(const AnimationScript& script) : selected_(script.SelectedPosition()) {
        size_t size = 0;
        for (const ScriptLine& line : script.Lines()) {
            size += line.Text.size() + line.Time.size() + line.Action.size();
        }
        bytes_.reserve(size);
        ends_.reserve(3 * static_cast<size_t>(script.LineCount()));
        for (const ScriptLine& line : script.Lines()) {
            for (const std::string* field : {&line.Text, &line.Time, &line.Action}) {
                bytes_ += *field;
                ends_.push_back(bytes_.size());
            }
        }
    }

    // Hands each line's Text and Time to visit, in order.
    void ForEachLine(const RecordVisitor& visit) const {
        size_t start = 0;
        for (size_t i = 0; i + 2 < ends_.size(); i += 3) {
            const std::string_view bytes(bytes_);
            visit(bytes.substr(start, ends_[i] - start),
                  bytes.substr(ends_[i], ends_[i + 1] - ends_[i]));
            start = ends_[i + 2];
        }
    }

    AnimationScript Unpack() const {
        AnimationScript script;
        size_t start = 0;
        for (size_t i = 0; i + 2 < ends_.size(); i += 3) {
            std::string fields[3];
            for (size_t f = 0; f < 3; ++f) {
                fields[f] = bytes_.substr(start, ends_[i + f] - start);
                start = ends_[i + f];
            }
            script.AppendLine({std::move(fields[0]), std::move(fields[1]), std::move(fields[2])});
        }
        script.SelectLine(selected_);
        return script;
    }

  private:
    std::string bytes_;
    // Where each line's Text, Time and Action end.
    std::vector<size_t> ends_;
    int selected_;
};

namespace {

constexpr const char* SaveDialogTitle = "Save Script";
constexpr const char* SaveDialogFilter = "RtCW Script (*.cfg)|*.cfg|All Files(*.*)|*.*";
constexpr const char* SaveMessageTitle = "Save script";
constexpr int PositionRole = Qt::UserRole;
// A script this short is checked at once, well within a frame; a longer one in the background.
constexpr int ImmediateCheckLines = 1500;
// The pause in typing after which the text is checked again.
constexpr int RecheckDelayMilliseconds = 400;

QString FindingRowText(const GameFinding& finding) {
    const QString message = ToDisplayText(finding.Message);
    return finding.Position > 0 ? QStringLiteral("Line %1: %2").arg(finding.Position).arg(message)
                                : message;
}

QString FindingCountText(size_t count) {
    if (count == 0) {
        return QStringLiteral("no findings");
    }
    // A no-break space keeps the count with its word when the label wraps.
    return count == 1 ? QStringLiteral("1\u00A0finding")
                      : QStringLiteral("%1\u00A0findings").arg(count);
}

std::string MissingTimesText(size_t lines) {
    return lines == 1 ? "1 line has no Time: it waits 15"
                      : std::to_string(lines) + " lines have no Time: each waits 15";
}

QString GameName(Engine engine) {
    return engine == Engine::Retail ? QStringLiteral("the retail game")
                                    : QString::fromLatin1(ProfileOf(engine).Title);
}

// Rich text, so that only the warning is bold.
QString ScriptSizeText(const ScriptVerdict& verdict) {
    const QString summary = QString::fromStdString(SummaryText(verdict)) + QStringLiteral("; ") +
                            FindingCountText(verdict.Findings.size());
    if (verdict.RunsInEngine) {
        return summary.toHtmlEscaped();
    }
    return QStringLiteral("<b>Too large for %1 (over %2 bytes): Save can write it as a chain of "
                          "files.</b><br>")
               .arg(GameName(verdict.CheckedFor))
               .arg(ProfileOf(verdict.CheckedFor).ScriptLimit) +
           summary.toHtmlEscaped();
}

// The headline in bold, then the rest of what the player lives through, a line each.
QString PlayerText(const std::vector<GameFinding>& notes) {
    QStringList lines;
    for (const GameFinding& note : notes) {
        const QString line = ToDisplayText(note.Message).toHtmlEscaped();
        lines.append(note.Kind == GameFindingKind::Headline ? QStringLiteral("<b>%1</b>").arg(line)
                                                            : line);
    }
    return lines.join(QStringLiteral("<br>"));
}

QString ChainQuestion(size_t bytes, Engine engine) {
    return QStringLiteral("The script has %1 bytes, more than %2 runs (%3). Save it as a chain "
                          "of files that run one after another?")
        .arg(bytes)
        .arg(GameName(engine))
        .arg(ProfileOf(engine).ScriptLimit);
}

QString LongCommandText(const LongCommand& command) {
    return QStringLiteral("Line %1 holds a command of %2 bytes. The game runs only its first %3 "
                          "bytes, loses the byte after them and runs the rest as a command of its "
                          "own: shorten it before saving.")
        .arg(command.Line)
        .arg(command.Bytes)
        .arg(CommandLineLimit);
}

// The chain's first file is the chosen one; a ".cfg" the user typed is not part of the name.
QString ChainBaseName(const QString& fileName) {
    const QString extension = QStringLiteral(".cfg");
    return fileName.endsWith(extension, Qt::CaseInsensitive) ? fileName.chopped(extension.size())
                                                             : fileName;
}

// exec adds ".cfg" only to a name without a dot.
std::string ExecCommand(const std::string& baseName) {
    return "exec " + (baseName.find('.') == std::string::npos ? baseName : baseName + ".cfg");
}

// The findings of the check, as many as there are, laid out by the view only when shown.
class FindingsModel : public QAbstractListModel {
  public:
    FindingsModel(std::vector<GameFinding> findings, QObject* parent)
        : QAbstractListModel(parent), findings_(std::move(findings)) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(findings_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index,
                        CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
            return {};
        }
        const GameFinding& finding = findings_[static_cast<size_t>(index.row())];
        if (role == Qt::DisplayRole) {
            return FindingRowText(finding);
        }
        if (role == PositionRole) {
            return finding.Position;
        }
        return {};
    }

  private:
    std::vector<GameFinding> findings_;
};

// The pane below the text: the splitter never makes it lower than its wrapped lines need at
// the width it has.
class FindingsPane : public QWidget {
  public:
    using QWidget::QWidget;

    QSize minimumSizeHint() const override {
        QSize least = QWidget::minimumSizeHint();
        // Before it is laid out its width says nothing yet.
        if (!isVisible()) {
            return least;
        }
        for (const QLabel* label : findChildren<QLabel*>()) {
            if (label->wordWrap() && label->isVisible()) {
                least.rheight() +=
                    label->heightForWidth(label->width()) - label->minimumSizeHint().height();
            }
        }
        return least;
    }

    // It opens as low as it can be; the text takes the rest.
    QSize sizeHint() const override { return minimumSizeHint(); }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (event->oldSize().width() != event->size().width()) {
            updateGeometry();
        }
    }
};

GameSetup& RunGame() {
    static GameSetup game;
    return game;
}

constexpr const char* StepperTitle = "Save as key-stepped script";

// The generator tells of each Time that is not a number in script order; each such notice is
// given its line. The count of them.
size_t NumberTimeNotices(const AnimationScript& script, std::vector<std::string>& notices) {
    int position = 0;
    size_t count = 0;
    for (std::string& notice : notices) {
        if (!notice.starts_with("no number _")) {
            continue;
        }
        do {
            ++position;
        } while (position < script.LineCount() && IsNumericText(script.LineAt(position).Time));
        notice = "line " + std::to_string(position) + ": " + notice;
        ++count;
    }
    return count;
}

using SharedScript = std::shared_future<std::shared_ptr<const AnimationScript>>;

// Packed on a thread of its own while the window is made; the caller's script must stay until
// the future is ready, which its destructor waits for should the window's making throw.
std::future<std::shared_ptr<const PackedScript>> StartPacking(const AnimationScript& script) {
    return std::async(std::launch::async,
                      [&script] { return std::make_shared<const PackedScript>(script); });
}

// Unpacked only when a script is needed, as for the key stepper; the checks read the packed lines.
SharedScript Unpacked(std::shared_ptr<const PackedScript> packed) {
    return std::async(std::launch::deferred,
                      [packed = std::move(packed)] {
                          return std::make_shared<const AnimationScript>(packed->Unpack());
                      })
        .share();
}

SharedScript CopiedNow(const AnimationScript& script) {
    std::promise<std::shared_ptr<const AnimationScript>> copy;
    copy.set_value(std::make_shared<const AnimationScript>(script));
    return copy.get_future().share();
}

} // namespace

Engine ScriptCheckEngine() {
    return RunGame().Id;
}

void SetScriptCheckEngine(Engine engine) {
    RunGame() = GameSetup(engine);
}

GameSetup ScriptCheckGame() {
    return RunGame();
}

void SetScriptCheckMaxFps(int maxFps) {
    RunGame().MaxFps = maxFps;
}

QString NoticesMessage(const std::vector<std::string>& notices) {
    QStringList lines;
    const size_t shown = std::min(notices.size(), static_cast<size_t>(MaxNoticesShown));
    for (size_t i = 0; i < shown; ++i) {
        lines.append(ToDisplayText(notices[i]));
    }
    if (notices.size() > shown) {
        lines.append(QStringLiteral("... and %1 more").arg(notices.size() - shown));
    }
    return lines.join(QLatin1String(LineEnd));
}

ScriptWindow::ScriptWindow(const AnimationScript& script, const AppSettings& settings,
                           Services& services, QWidget* parent,
                           std::function<void(int position)> selectLine)
    : QDialog(parent), settings_(settings), services_(services),
      selectLine_(std::move(selectLine)) {
    lineCount_ = script.LineCount();
    std::future<std::shared_ptr<const PackedScript>> packing;
    if (lineCount_ > ImmediateCheckLines) {
        packing = StartPacking(script);
    }
    setObjectName(QStringLiteral("frmScript"));
    setWindowTitle(QStringLiteral("Generate RtCW Script"));
    setSizeGripEnabled(true);

    auto* menuBar = new QMenuBar(this);
    QAction* mnuSave = menuBar->addAction(QStringLiteral("&Save"));
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    mnuSave->setShortcut(QKeySequence::Save);
    connect(mnuSave, &QAction::triggered, this, &ScriptWindow::SaveGameScript);
    QAction* mnuSaveStepper = menuBar->addAction(QStringLiteral("Save as &key-stepped script"));
    mnuSaveStepper->setObjectName(QStringLiteral("mnuSaveStepper"));
    connect(mnuSaveStepper, &QAction::triggered, this, &ScriptWindow::SaveKeyStepper);

    scriptText_ = new ScriptTextEdit(this);
    scriptText_->setObjectName(QStringLiteral("txtScript"));
    scriptText_->setAccessibleName(QStringLiteral("Game script"));
    scriptText_->setAccessibleDescription(
        QStringLiteral("The generated game script; what it shows is what Save writes"));
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    font.setStyleHint(QFont::TypeWriter);
    scriptText_->setFont(font);

    std::vector<std::string> notices;
    std::string text = GenerateGameScript(
        script, [&notices](const std::string& notice) { notices.push_back(notice); });
    missingTimes_ = ShowNotices(script, notices);
    scriptText_->SetText(std::move(text));
    keptText_ = scriptText_->Text();
    // What the user changes is checked as it stands once the typing pauses.
    recheckTimer_ = services_.MakeTimer(this, QStringLiteral("timRecheck"));
    recheckTimer_->OnTick = [this] {
        recheckTimer_->Stop();
        textEdited_ = true;
        lstFindings_->setToolTip(QStringLiteral("Double-click a finding to go to its line"));
        StartCheck(ScriptCheckGame());
    };
    connect(scriptText_, &ScriptTextEdit::TextChanged, this,
            [this] { recheckTimer_->Start(RecheckDelayMilliseconds); });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splScript"));
    splitter->addWidget(scriptText_);
    splitter->addWidget(MakeFindingsPane());
    if (packing.valid()) {
        packed_ = packing.get();
        script_ = Unpacked(packed_);
    } else {
        script_ = CopiedNow(script);
    }
    StartCheck(ScriptCheckGame());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menuBar);
    layout->addWidget(splitter);
    resize(TwipsSize(this, 9600, 7200));
}

const AnimationScript& ScriptWindow::Script() const {
    return *script_.get();
}

QWidget* ScriptWindow::MakeFindingsPane() {
    auto* pane = new FindingsPane(this);
    pane->setObjectName(QStringLiteral("fraFindings"));

    playerNotes_ = new QLabel(pane);
    playerNotes_->setObjectName(QStringLiteral("lblPlayer"));
    playerNotes_->setTextFormat(Qt::RichText);
    playerNotes_->setWordWrap(true);
    playerNotes_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    sizeWarningMark_ = new QLabel(pane);
    sizeWarningMark_->setObjectName(QStringLiteral("imgScriptSize"));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    sizeWarningMark_->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    sizeWarningMark_->setAlignment(Qt::AlignTop);

    scriptSize_ = new QLabel(pane);
    scriptSize_->setObjectName(QStringLiteral("lblScriptSize"));
    scriptSize_->setTextFormat(Qt::RichText);
    scriptSize_->setWordWrap(true);
    scriptSize_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    engineChoice_ = new QComboBox(pane);
    engineChoice_->setObjectName(QStringLiteral("cmbEngine"));
    engineChoice_->setToolTip(QStringLiteral("The game the script is checked for"));
    for (Engine engine : AllEngines()) {
        engineChoice_->addItem(QString::fromLatin1(ProfileOf(engine).Title));
    }
    engineChoice_->setCurrentIndex(static_cast<int>(ScriptCheckEngine()));
    connect(engineChoice_, &QComboBox::currentIndexChanged, this, &ScriptWindow::OnEngineChosen);

    // A spin box takes no value outside the range: 0, 1001 or a letter are refused as typed.
    maxFpsBox_ = new QSpinBox(pane);
    maxFpsBox_->setObjectName(QStringLiteral("txtMaxFps"));
    maxFpsBox_->setRange(LeastMaxFps, MostMaxFps);
    maxFpsBox_->setPrefix(QStringLiteral("com_maxfps "));
    maxFpsBox_->setAccessibleName(QStringLiteral("com_maxfps"));
    maxFpsBox_->setToolTip(
        QStringLiteral("The player's com_maxfps: a game frame lasts 1000 / com_maxfps whole "
                       "milliseconds, and every wait with it"));
    maxFpsBox_->setValue(ScriptCheckGame().MaxFps);
    // Never lower than its text needs, whatever room the pane has.
    maxFpsBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(maxFpsBox_, &QSpinBox::valueChanged, this, &ScriptWindow::OnMaxFpsChosen);

    lstFindings_ = new QListView(pane);
    lstFindings_->setObjectName(QStringLiteral("lstFindings"));
    lstFindings_->setAccessibleName(QStringLiteral("What the game makes of the script"));
    // A long finding takes more lines rather than being cut at the edge; the rows are laid
    // out in batches, so thousands of them never hold up the window.
    lstFindings_->setWordWrap(true);
    lstFindings_->setTextElideMode(Qt::ElideNone);
    lstFindings_->setResizeMode(QListView::Adjust);
    lstFindings_->setLayoutMode(QListView::Batched);
    lstFindings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Empty and hidden until the check has run, which for a long text is after it shows.
    lstFindings_->setModel(new FindingsModel({}, lstFindings_));
    lstFindings_->hide();
    if (selectLine_) {
        lstFindings_->setToolTip(
            QStringLiteral("Double-click a finding to select its line in the main window"));
    }
    connect(lstFindings_, &QAbstractItemView::doubleClicked, this, &ScriptWindow::GoToFinding);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeWarningMark_);
    sizeRow->addWidget(scriptSize_, 1);
    sizeRow->addWidget(engineChoice_, 0, Qt::AlignTop);
    sizeRow->addWidget(maxFpsBox_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(playerNotes_);
    layout->addLayout(sizeRow);
    layout->addWidget(lstFindings_, 1);
    return pane;
}

bool ScriptWindow::Checking() const {
    return checking_ != nullptr;
}

// Until the user edits the text, the script it was made from is checked; after, the text.
void ScriptWindow::StartCheck(GameSetup game) {
    // Whatever verdict is still on its way is for a choice the user has since changed.
    delete checking_;
    checking_ = nullptr;
    if (textEdited_) {
        // The bytes Save writes, positions being the lines of the text.
        std::string bytes = scriptText_->Text(LineEnd) + LineEnd;
        if (scriptText_->Lines().Count() <= ImmediateCheckLines) {
            ShowVerdict(CheckGameScriptText(bytes, game));
            return;
        }
        return CheckInBackground(
            [bytes = std::move(bytes), game] { return CheckGameScriptText(bytes, game); });
    }
    if (lineCount_ <= ImmediateCheckLines) {
        ShowVerdict(CheckScript(Script(), game));
        return;
    }
    CheckInBackground([packed = packed_, game] {
        return CheckLineRecords(
            [&packed](const RecordVisitor& visit) { packed->ForEachLine(visit); }, game);
    });
}

// The worker holds what it checks and the promise with it, so it outlives a closed window; a
// watcher deleted with the window or by a newer check never delivers.
void ScriptWindow::CheckInBackground(std::function<ScriptVerdict()> check) {
    auto promise = std::make_shared<QPromise<ScriptVerdict>>();
    checking_ = new QFutureWatcher<ScriptVerdict>(this);
    connect(checking_, &QFutureWatcherBase::finished, this, &ScriptWindow::OnChecked);
    checking_->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, check = std::move(check)] {
        promise->start();
        promise->addResult(check());
        promise->finish();
    });
}

// A finding of the script selects its line in the main window; once the text is edited, the
// findings are of the text's lines, and the caret goes there.
void ScriptWindow::GoToFinding(const QModelIndex& index) {
    const int position = index.data(PositionRole).toInt();
    if (position <= 0) {
        return;
    }
    if (textEdited_) {
        scriptText_->SetCaret({static_cast<size_t>(position - 1), 0});
        scriptText_->setFocus();
    } else if (selectLine_) {
        selectLine_(position);
    }
}

void ScriptWindow::OnChecked() {
    QFutureWatcher<ScriptVerdict>* watcher = checking_;
    checking_ = nullptr;
    // Deleted later: this may run inside the watcher's own signal.
    disconnect(watcher, nullptr, this, nullptr);
    watcher->deleteLater();
    ShowVerdict(watcher->future().takeResult());
}

void ScriptWindow::FinishCheck() {
    if (checking_ != nullptr) {
        checking_->waitForFinished();
        OnChecked();
    }
}

void ScriptWindow::ShowVerdict(ScriptVerdict verdict) {
    // Of the script's lines; an edited text holds its own waits.
    if (missingTimes_ > 0 && !textEdited_) {
        verdict.Findings.insert(verdict.Findings.begin(),
                                {0, GameFindingKind::MissingTime, MissingTimesText(missingTimes_)});
    }
    playerNotes_->setText(PlayerText(verdict.Notes));
    playerNotes_->setVisible(!verdict.Notes.empty());
    sizeWarningMark_->setVisible(!verdict.RunsInEngine);
    scriptSize_->setText(ScriptSizeText(verdict));
    QAbstractItemModel* old = lstFindings_->model();
    lstFindings_->setVisible(!verdict.Findings.empty());
    lstFindings_->setModel(new FindingsModel(std::move(verdict.Findings), lstFindings_));
    delete old;
    emit Checked();
}

void ScriptWindow::OnEngineChosen(int index) {
    if (index < 0) {
        return;
    }
    const Engine engine = AllEngines().at(static_cast<size_t>(index));
    // The next start checks for the same engine.
    if (const Status kept = WriteSetting(*services_.Settings, SettingsKey, EngineValue,
                                         std::string(ProfileOf(engine).Key));
        !kept) {
        qWarning("The engine is not kept: %s", kept.error().Description.c_str());
    }
    // The box follows the engine's own rate until the user sets another.
    RunGame() = RunGame().WithEngine(engine);
    const QSignalBlocker quiet(maxFpsBox_);
    maxFpsBox_->setValue(RunGame().MaxFps);
    StartCheck(RunGame());
}

void ScriptWindow::OnMaxFpsChosen(int maxFps) {
    SetScriptCheckMaxFps(maxFps);
    StartCheck(ScriptCheckGame());
}

size_t ScriptWindow::ShowNotices(const AnimationScript& script, std::vector<std::string> notices) {
    const size_t numbered = NumberTimeNotices(script, notices);
    // The wizard and the importer make lines without a Time by the thousand: a box of them
    // would tell nothing a line in the findings does not.
    const std::string noTime = ": " + NoNumberNotice("");
    const auto missing = static_cast<size_t>(std::erase_if(
        notices, [&noTime](const std::string& notice) { return notice.ends_with(noTime); }));
    if (notices.empty()) {
        return missing;
    }
    QString text = NoticesMessage(notices);
    if (numbered > missing) {
        text += QLatin1String(LineEnd) + QLatin1String(LineEnd) +
                QStringLiteral("Those lines wait 15.");
    }
    services_.Messages->Show(parentWidget(), {text, QStringLiteral("Chromamarquee"),
                                              MessageIcon::None, MessageButtons::Ok});
    return missing;
}

MessageAnswer ScriptWindow::Ask(const QString& text, MessageIcon icon, MessageButtons buttons) {
    return services_.Messages->Show(this,
                                    {text, QString::fromLatin1(SaveMessageTitle), icon, buttons});
}

void ScriptWindow::SaveGameScript() {
    // Its lines as shown, each with the line end the game script uses.
    if (SaveBytes(scriptText_->Text(LineEnd) + LineEnd)) {
        keptText_ = scriptText_->Text();
    }
}

bool ScriptWindow::HasUnsavedEdits() const {
    return scriptText_->Text() != keptText_;
}

void ScriptWindow::reject() {
    if (HasUnsavedEdits() &&
        services_.Messages->Show(this, {QStringLiteral("Discard the changes to the game script?"),
                                        windowTitle(), MessageIcon::Question,
                                        MessageButtons::YesNo}) != MessageAnswer::Yes) {
        return;
    }
    QDialog::reject();
}

// A key the game does not know is told, and the box comes back with it for the user to correct.
void ScriptWindow::SaveKeyStepper() {
    QString key = QStringLiteral("F9");
    for (;;) {
        key = services_.Input->Ask(this, QStringLiteral("The key that shows the next frame:"),
                                   QString::fromLatin1(StepperTitle), key);
        if (key.isEmpty()) {
            return;
        }
        const auto stepper = BuildKeyStepper(Script(), FromDisplayText(key), ScriptCheckEngine());
        if (stepper) {
            ShowNotices(Script(), stepper.value().Notices);
            SaveBytes(stepper.value().Text);
            return;
        }
        Ask(ToDisplayText(stepper.error().Description), MessageIcon::Error, MessageButtons::Ok);
        if (stepper.error().Number != ErrorNumber::KeyNotBindable) {
            return;
        }
    }
}

bool ScriptWindow::SaveBytes(const std::string& bytes) {
    // The game would run the tail of such a command as one of its own; only the user can say
    // how the line should be shortened, so nothing is written.
    if (const auto command = FindLongCommand(bytes)) {
        Ask(LongCommandText(*command), MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    bool chained = false;
    const Engine engine = ScriptCheckEngine();
    if (bytes.size() > ProfileOf(engine).ScriptLimit) {
        const MessageAnswer answer = Ask(ChainQuestion(bytes.size(), engine), MessageIcon::Question,
                                         MessageButtons::YesNoCancel);
        if (answer != MessageAnswer::Yes && answer != MessageAnswer::No) {
            return false;
        }
        chained = answer == MessageAnswer::Yes;
    }
    SaveFlow flow;
    flow.Parent = this;
    flow.Platform = &services_;
    flow.Dialog = {QString::fromLatin1(SaveDialogTitle),
                   QString::fromLatin1(SaveDialogFilter),
                   settings_.SaveDir.empty() ? QString() : FolderText(settings_.SaveDir),
                   {}};
    flow.OverwriteText = QStringLiteral("File Exists! Overwrite?");
    flow.OverwriteTitle = QString::fromLatin1(SaveMessageTitle);
    std::vector<ChainPart> parts;
    std::string baseName;
    if (chained) {
        flow.Prepare = [&](const QString& path) {
            // Parts as large as the chosen engine runs, with room for what queues behind.
            return PrepareChain(path, bytes, ChainPartLimitFor(ProfileOf(engine).ScriptLimit),
                                parts, baseName);
        };
    } else {
        // exec looks for a ".cfg" when the name has no extension.
        flow.Prepare = [&bytes](const QString& path) -> Result<SaveTarget> {
            const std::string file = NativePath(WithExtension(path, QStringLiteral(".cfg")));
            return SaveTarget{{file}, [file, &bytes] { return WriteEditorFile(file, bytes); }};
        };
    }
    if (!AskAndSave(flow, lastFileName_)) {
        return false;
    }
    if (chained) {
        ReportChainWritten(parts, baseName);
    }
    return true;
}

// The parts of the chain a path names; each replaces a file of its own in the path's folder.
Result<SaveTarget> ScriptWindow::PrepareChain(const QString& path, const std::string& bytes,
                                              size_t partLimit, std::vector<ChainPart>& parts,
                                              std::string& baseName) {
    const QFileInfo file(path);
    const std::string folder = NativePath(file.absolutePath());
    // UTF-8, so a name with accents reaches the check as bytes it refuses, never as '?'.
    baseName = ChainBaseName(file.fileName()).toStdString();
    auto split = SplitIntoChain(bytes, baseName, partLimit);
    if (!split) {
        return split.error();
    }
    parts = std::move(split).value();
    SaveTarget target;
    for (const ChainPart& part : parts) {
        target.Files.push_back(folder + "/" + part.FileName);
    }
    target.Write = [folder, &parts] { return WriteChain(folder, parts); };
    return target;
}

void ScriptWindow::ReportChainWritten(const std::vector<ChainPart>& parts,
                                      const std::string& baseName) {
    std::vector<std::string> names;
    for (const ChainPart& part : parts) {
        names.push_back(part.FileName);
    }
    const QString text =
        QStringLiteral("The script was saved as a chain of %1 files:").arg(parts.size()) +
        QLatin1String(LineEnd) + NoticesMessage(names) + QLatin1String(LineEnd) +
        QLatin1String(LineEnd) +
        QStringLiteral("\"%1\" in the game plays the whole animation.")
            .arg(QString::fromStdString(ExecCommand(baseName)));
    Ask(text, MessageIcon::Information, MessageButtons::Ok);
}

void OpenScriptWindow(QWidget* parent, const AnimationScript& script, const AppSettings& settings,
                      Services& services, std::function<void(int position)> selectLine) {
    ScriptWindow window(script, settings, services, parent, std::move(selectLine));
    window.exec();
}

} // namespace cmq
