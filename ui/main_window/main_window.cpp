#include "main_window.h"

#include "coded_text_view.h"
#include "game_check.h"
#include "game_text.h"
#include "palette.h"
#include "palette_panel.h"
#include "preview_edit.h"
#include "recent_files.h"
#include "script_list_view.h"
#include "script_table_model.h"
#include "script_window.h"
#include "twips.h"
#include "unsaved_script.h"
#include "window_state.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace cmq {
namespace {

constexpr int PreviewHeight = 495;
constexpr int ListGap = 20;
constexpr int LeastWidth = 7500;
constexpr int DesignWidth = 7965;
constexpr int DesignHeight = 5655;
// The rows the list shows at the window's least height.
constexpr int LeastListRows = 3;

QFont CourierNew(double pointSize, bool bold) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void StylePreview(PreviewEdit* preview) {
    preview->setObjectName(QStringLiteral("txtPreview"));
    preview->setAccessibleName(QStringLiteral("Preview of the selected name"));
    preview->setAccessibleDescription(
        QStringLiteral("Type to change the name; Ctrl moves to the list of lines"));
    preview->setFont(CourierNew(14.25, true));
    preview->setUndoRedoEnabled(false);
    preview->document()->setDocumentMargin(2);
    QPalette colors = preview->palette();
    colors.setColor(QPalette::Base, ToQColor(PreviewBackground));
    // Text typed where no color is set yet is white, the color a rendering starts with.
    colors.setColor(QPalette::Text, QColor(255, 255, 255));
    preview->setPalette(colors);
}

void StyleList(ScriptListView* list) {
    list->setObjectName(QStringLiteral("lvwMain"));
    list->setAccessibleName(QStringLiteral("Lines of the animation"));
    list->setAccessibleDescription(QStringLiteral("One frame a line: its text, time and action"));
    list->setFont(CourierNew(9.75, false));
    list->setIconSize(QSize(ScriptTableModel::MarkSize, ScriptTableModel::MarkSize));
    QHeaderView* header = list->horizontalHeader();
    header->setSectionResizeMode(ScriptTableModel::TextColumn, QHeaderView::Stretch);
    header->resizeSection(ScriptTableModel::TimeColumn, 60);
    header->resizeSection(ScriptTableModel::ActionColumn, 80);
}

// The path of the one local animation file a drag carries; empty when it carries anything else.
QString DraggedAnimation(const QMimeData* data) {
    if (data == nullptr || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile()) {
        return {};
    }
    const QString path = data->urls().constFirst().toLocalFile();
    return QFileInfo(path).suffix().compare(QLatin1String("cmq"), Qt::CaseInsensitive) == 0
               ? path
               : QString();
}

} // namespace

// The status bar would measure a wrapped label at a width it never gives it; the label sets
// its height from the width it has.
class StatusMessage : public QLabel {
  public:
    using QLabel::QLabel;

    bool hasHeightForWidth() const override { return false; }

    // The label's own measure would not go below the minimum set before.
    void FitHeight() {
        const int height =
            text().isEmpty() || !isVisible()
                ? 0
                : fontMetrics()
                      .boundingRect(QRect(0, 0, contentsRect().width(), QWIDGETSIZE_MAX),
                                    Qt::TextWordWrap, text())
                      .height();
        if (height != minimumHeight()) {
            setMinimumHeight(height);
        }
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        FitHeight();
    }
};

MainWindow::MainWindow(Services services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)), unsaved_(services_.StateFolder) {
    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    EndProgram = [] { QCoreApplication::exit(0); };
    BuildControls();
    AddUndoEntries();
    ConnectControls();
    // Start-up: the palette hidden, the stored settings, then the placeholder.
    showColors_ = false;
    ReloadSettings();
    RestoreWindowState();
    SetPreview();
    ShowRestoreState();
    recentFiles_ = LoadRecentFiles(*services_.Settings);
    FillRecentMenu();
    ShowTitle();
    // The list is where the keys work from the start.
    scriptList_->setFocus();
}

// Restore is offered while another session's copy waits; at start the status bar says so.
void MainWindow::ShowRestoreState() {
    const std::vector<KeptScript> others = unsaved_.Others();
    findChild<QAction*>(QStringLiteral("mnuFileRestore"))->setEnabled(!others.empty());
    if (!others.empty()) {
        ShowNotice(tr("An unsaved script from %1 can be restored: File > Restore Unsaved Script")
                       .arg(KeptTimeText(others.front().Time)));
    }
}

bool MainWindow::MayEnd() {
    const Status kept = KeepUnsavedChanges();
    return kept || QuitWithoutKeeping(kept.error());
}

bool MainWindow::QuitWithoutKeeping(const Error& why) {
    QString reason = QString::fromStdString(why.Description);
    if (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    const MessageAnswer answer = services_.Messages->Show(
        this,
        {tr("Your changes could not be kept (%1). Quit anyway?").arg(reason),
         QStringLiteral("Chromamarquee"), MessageIcon::Warning, MessageButtons::SaveQuitCancel});
    switch (answer) {
    case MessageAnswer::Save:
        RunCommand(MainCommand::SaveAnimation);
        return !document_.IsModified();
    case MessageAnswer::Quit:
        return true;
    default:
        return false;
    }
}

// Nothing is kept of a script that matches its file or has no lines.
Status MainWindow::KeepUnsavedChanges() {
    if (!document_.IsModified() || document_.Script().LineCount() == 0) {
        unsaved_.Forget();
        return {};
    }
    return unsaved_.Keep(document_.Script(), document_.FilePath());
}

// A copy that cannot be kept is told once, not at every pause in typing.
void MainWindow::OnRecoveryTick() {
    recoveryTimer_->Stop();
    const Status kept = KeepUnsavedChanges();
    if (!kept && !keepFailureTold_) {
        ShowNotice(tr("Your changes could not be kept: %1")
                       .arg(QString::fromStdString(kept.error().Description)));
    }
    keepFailureTold_ = !kept;
}

// The list and its model read the document: they go before it does.
MainWindow::~MainWindow() {
    // The document outlives the window's own members, and its undo stack still signals; its
    // clearing on the way out is no saved work, so the kept copy stays.
    disconnect(&document_, nullptr, this, nullptr);
    disconnect(&document_.UndoStack(), nullptr, this, nullptr);
    scriptList_->viewport()->removeEventFilter(this);
    centralWidget()->removeEventFilter(this);
    delete centralWidget();
    delete model_;
}

const AnimationScript& MainWindow::Script() const {
    return document_.Script();
}

void MainWindow::ReplaceScript(AnimationScript script, const QString& stepName) {
    document_.ReplaceScript(std::move(script), stepName);
    SetPreview();
}

void MainWindow::ReloadSettings() {
    settings_ = LoadSettings(*services_.Settings);
    scriptList_->SetInPlaceEditing(settings_.EditItem);
}

void MainWindow::ApplyWrittenSettings(const AppSettings& written, const Status& saved) {
    if (saved) {
        ReloadSettings();
        return;
    }
    settings_ = written;
    scriptList_->SetInPlaceEditing(settings_.EditItem);
    ShowNotice(tr("The settings could not be saved: %1 They hold until the editor ends.")
                   .arg(QString::fromStdString(saved.error().Description)));
}

void MainWindow::ShowNotice(const QString& text) {
    noticeMessage_->setText(text);
    noticeMessage_->setVisible(!text.isEmpty());
    noticeMessage_->FitHeight();
}

CommandContext MainWindow::Context() {
    return {document_, services_, fileDialog_, settings_, this, RunModal};
}

// Every command that may change the script or the selection shows the selected line after.
void MainWindow::RunAndRefresh(void (*command)(const CommandContext&)) {
    command(Context());
    SetPreview();
}

void MainWindow::BuildControls() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(MainWindowTitle));
    const CommandDispatch dispatch = [this](MainCommand command) { RunCommand(command); };
    BuildMainMenus(menuBar(), dispatch);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tlbMain"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->toggleViewAction()->setVisible(false);
    BuildToolbar(toolbar, dispatch);
    addToolBar(toolbar);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client);
    model_ = new ScriptTableModel(document_, this);
    preview_ = new PreviewEdit(client);
    StylePreview(preview_);
    palette_ = new PalettePanel(MainPaletteSize, client);
    palette_->hide();
    scriptList_ = new ScriptListView(client);
    scriptList_->setModel(model_);
    StyleList(scriptList_);
    player_ = std::make_unique<AnimationPlayer>(
        services_.MakeTimer(this, QStringLiteral("timAni")), document_,
        AnimationPlayer::Hooks{[this](const std::string& text) {
                                   preview_->ShowCodedName(text);
                                   ShowPlayTime();
                                   // The list shows where in the animation the frame is.
                                   document_.SelectLine(player_->FrameIndex());
                               },
                               [this](bool playing) { OnPlayerStateChanged(playing); }});
    recoveryTimer_ = services_.MakeTimer(this, QStringLiteral("timRecovery"));
    BuildStatusBar();
    ChainTabOrder(toolbar);
    AddMenuKey();

    ApplyLeastSize(toolbar);
}

// Never narrower than 7500 twips nor than the toolbar's buttons, whose font may be larger
// than the design's; never so low that the list loses its header and first rows.
void MainWindow::ApplyLeastSize(const QToolBar* toolbar) {
    setMinimumWidth(std::max(TwipsToPixelsX(LeastWidth, this), toolbar->sizeHint().width()));
    const int frame = 2 * scriptList_->frameWidth();
    const int list = scriptList_->horizontalHeader()->sizeHint().height() +
                     LeastListRows * scriptList_->verticalHeader()->defaultSectionSize() + frame;
    centralWidget()->setMinimumHeight(TwipsToPixelsY(PreviewHeight + ListGap, this) + list);
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    resize(std::max(TwipsToPixelsX(DesignWidth, this), least.width()),
           std::max(TwipsToPixelsY(DesignHeight, this), least.height()));
}

// Tab runs along the toolbar from left to right, then the preview, the palette and the list.
void MainWindow::ChainTabOrder(QToolBar* toolbar) {
    QList<QWidget*> chain;
    for (QAction* action : toolbar->actions()) {
        if (!action->isSeparator()) {
            chain.append(toolbar->widgetForAction(action));
        }
    }
    chain.append(preview_);
    for (QPushButton* button : palette_->findChildren<QPushButton*>()) {
        chain.append(button);
    }
    chain.append(scriptList_);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        setTabOrder(chain[i - 1], chain[i]);
    }
}

// F10 opens the first menu, as on other desktops; the menus' own letters work with Alt.
void MainWindow::AddMenuKey() {
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("actMenuKey"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
    addAction(menuKey);
}

void MainWindow::ConnectControls() {
    centralWidget()->installEventFilter(this);
    // An animation file dropped anywhere opens: the controls that take drops refuse files, and
    // what they refuse comes here.
    setAcceptDrops(true);
    connect(preview_, &QTextEdit::textChanged, this, &MainWindow::WriteBack);
    connect(preview_, &PreviewEdit::ctrlPressed, this, [this] { scriptList_->setFocus(); });
    connect(palette_, &PalettePanel::colorClicked, this, &MainWindow::ApplyPaletteColor);
    connect(scriptList_, &ScriptListView::keyPressed, this, &MainWindow::OnListKey);
    connect(scriptList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MainWindow::OnViewRowChosen);
    // A click on the line already selected shows it again too, even while the player runs; a
    // click on another line has shown that one on the press already.
    scriptList_->viewport()->installEventFilter(this);
    connect(scriptList_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (pressOnCurrentRow_) {
            OnViewRowChosen(index);
        }
    });
    connect(scriptList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::OnViewSelectionLost);
    connect(scriptList_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            &MainWindow::SetPreview);
    connect(model_, &ScriptTableModel::selectedPositionChanged, this,
            &MainWindow::SyncViewSelection);
    connect(model_, &ScriptTableModel::selectedPositionChanged, this, &MainWindow::ShowLineStatus);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                const int row = document_.SelectedPosition() - 1;
                if (row >= topLeft.row() && row <= bottomRight.row()) {
                    ShowLineStatus();
                }
            });
    connect(&document_, &ScriptDocument::fileStateChanged, this, &MainWindow::ShowFileStatus);
    connect(&document_, &ScriptDocument::fileStateChanged, this, &MainWindow::ShowTitle);
    connect(&document_, &ScriptDocument::fileStateChanged, this, &MainWindow::RememberFileInUse);
    // A crash loses at most the last few seconds: the script is kept once typing pauses.
    connect(&document_.UndoStack(), &QUndoStack::indexChanged, this, [this] {
        if (document_.IsModified()) {
            recoveryTimer_->Start(UnsavedKeepDelayMilliseconds);
        }
    });
    recoveryTimer_->OnTick = [this] { OnRecoveryTick(); };
    // Saved work needs no copy; one kept before the save would only be offered in vain.
    connect(&document_, &ScriptDocument::fileStateChanged, this, [this] {
        if (!document_.IsModified()) {
            unsaved_.Forget();
        }
    });
    // Another editor may have ended since this one started.
    connect(
        menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile")), &QMenu::aboutToShow, this, [this] {
            findChild<QAction*>(QStringLiteral("mnuFileRestore"))->setEnabled(unsaved_.HasOthers());
        });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!MayEnd()) {
        event->ignore();
        return;
    }
    event->accept();
    KeepWindowPlace();
    wizard_.Close();
    if (EndProgram) {
        EndProgram();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        ApplyLayout();
    }

    if (watched == scriptList_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        pressOnCurrentRow_ = scriptList_->indexAt(point).row() == scriptList_->currentIndex().row();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The palette sits right of the preview while shown; the list fills the width and, when
// there is room, the height below them.
void MainWindow::ApplyLayout() {
    if (isMinimized()) {
        return;
    }
    const QSize client = centralWidget()->size();
    const int previewHeight = TwipsToPixelsY(PreviewHeight, this);
    int previewWidth = client.width();
    palette_->setVisible(showColors_);
    if (showColors_) {
        previewWidth -= palette_->width();
        palette_->move(previewWidth, 0);
    }
    preview_->setGeometry(0, 0, previewWidth, previewHeight);
    const int h = client.height() - (previewHeight + TwipsToPixelsY(ListGap, this));
    scriptList_->setGeometry(0, previewHeight, client.width(), h > 0 ? h : scriptList_->height());
}

// Undo and Redo close the Edit menu; after either the preview shows the line it touched.
void MainWindow::AddUndoEntries() {
    QMenu* edit = menuBar()->findChild<QMenu*>(QStringLiteral("mnuEdit"));
    edit->addSeparator()->setObjectName(QStringLiteral("mnuEditLine4"));
    QUndoStack& stack = document_.UndoStack();
    QAction* undo = stack.createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("mnuEditUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = stack.createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("mnuEditRedo"));
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    for (QAction* action : {undo, redo}) {
        connect(action, &QAction::triggered, this, &MainWindow::SetPreview);
        edit->addAction(action);
    }
    // The stack enables its entries as steps come and go, the player or not.
    connect(&stack, &QUndoStack::canUndoChanged, this, &MainWindow::ApplyPlayLocks);
    connect(&stack, &QUndoStack::canRedoChanged, this, &MainWindow::ApplyPlayLocks);
}

// The commands that add, remove or bring back lines wait while the player runs; Edit Line
// stays usable, as its button does.
void MainWindow::ApplyPlayLocks() {
    static constexpr const char* Locked[] = {"btnadd",           "btnremove",
                                             "mnuEditCut",       "mnuEditPaste",
                                             "mnuLineAddBefore", "mnuLineAddAfter",
                                             "mnuLineCopy",      "mnuLineCopyTimes",
                                             "mnuLineCopyAll",   "mnuLineCopyAllReverse",
                                             "mnuLineRemove"};
    const bool playing = player_ != nullptr && player_->IsPlaying();
    for (const char* name : Locked) {
        ToolbarAction(name)->setEnabled(!playing);
    }
    const QUndoStack& stack = document_.UndoStack();
    ToolbarAction("mnuEditUndo")->setEnabled(!playing && stack.canUndo());
    ToolbarAction("mnuEditRedo")->setEnabled(!playing && stack.canRedo());
}

// Taken as a copy, so that no file manager removes the file that was dropped. The file opens
// once the drop has returned: its messages must not hold up the program it came from.
void MainWindow::TakeDrag(QDropEvent* event) {
    const QString path = DraggedAnimation(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (event->type() == QEvent::Drop) {
        QMetaObject::invokeMethod(
            this, [this, path] { OpenFile(path); }, Qt::QueuedConnection);
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    TakeDrag(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    TakeDrag(event);
}

void MainWindow::dropEvent(QDropEvent* event) {
    TakeDrag(event);
}

void MainWindow::ToggleShowColors() {
    showColors_ = !showColors_;
    findChild<QAction*>(QStringLiteral("mnuEditShowColors"))->setChecked(showColors_);
    ApplyLayout();
    KeepFlag(ShowColorsValue, showColors_);
}

// Takes effect at the next start, with the engine the script window's check last chose.
void MainWindow::ToggleGameSpeed() {
    gameSpeed_ = !gameSpeed_;
    findChild<QAction*>(QStringLiteral("mnuEditGameSpeed"))->setChecked(gameSpeed_);
    KeepFlag(GameSpeedValue, gameSpeed_);
}

void MainWindow::RestoreWindowState() {
    const WindowState state = LoadWindowState(*services_.Settings);
    if (!state.Place.empty()) {
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(state.Place)));
    }
    showColors_ = state.ShowColors;
    findChild<QAction*>(QStringLiteral("mnuEditShowColors"))->setChecked(showColors_);
    gameSpeed_ = state.GameSpeed;
    findChild<QAction*>(QStringLiteral("mnuEditGameSpeed"))->setChecked(gameSpeed_);
    if (const auto engine = EngineFromKey(state.Engine)) {
        SetScriptCheckEngine(*engine);
    }
    ApplyLayout();
}

void MainWindow::KeepFlag(const char* valueName, bool on) {
    if (const Status kept = SaveFlag(*services_.Settings, valueName, on); !kept) {
        qWarning("%s is not kept: %s", valueName, kept.error().Description.c_str());
    }
}

void MainWindow::KeepWindowPlace() {
    const Status kept = WriteSetting(*services_.Settings, SettingsKey, WindowPlaceValue,
                                     saveGeometry().toBase64().toStdString());
    if (!kept) {
        qWarning("The window's place is not kept: %s", kept.error().Description.c_str());
    }
}

void MainWindow::SetPreview() {
    QScopedValueRollback suppressed(suppressWriteBack_, true);
    // What is typed into an empty text, and the placeholder, take the display's own color.
    preview_->setCurrentCharFormat(QTextCharFormat());
    if (document_.LineCount() >= 1) {
        preview_->setReadOnly(false);
        preview_->ShowCodedName(document_.Script().LineAt(document_.SelectedPosition()).Text);
    } else {
        preview_->setReadOnly(true);
        preview_->ShowPlaceholder(QStringLiteral("Preview"));
    }
}

void MainWindow::WriteBack() {
    QTextCursor cursor = preview_->textCursor();
    const int position = cursor.selectionStart();
    if (!suppressWriteBack_ && document_.LineCount() >= 1) {
        std::string text = BuildCodedText(preview_->ColoredName(), White);
        // A color given again changes nothing, and is no step to undo.
        if (text != document_.Script().LineAt(document_.SelectedPosition()).Text) {
            document_.TypeText(document_.SelectedPosition(), std::move(text));
        }
    }
    // Placing the caret measures the line up to it; a caret already in place is left alone.
    if (cursor.hasSelection() || cursor.position() != position) {
        cursor.setPosition(position);
        preview_->setTextCursor(cursor);
    }
}

// A recolor is a step of its own, never merged into the typing before or after it.
void MainWindow::ApplyPaletteColor(int index) {
    if (!preview_->toPlainText().isEmpty()) {
        ScriptDocument::Step step(document_, tr("Recolor"));
        preview_->setTextColor(
            ToQColor(CodeToColor(PaletteButtons[static_cast<size_t>(index)].Code)));
    }
}

void MainWindow::OnListKey(int key) {
    if (key == Qt::Key_Delete && document_.LineCount() > 0) {
        document_.RemoveLine(document_.SelectedPosition());
    }
    SetPreview();
}

// The user chose a row: it becomes the script's selected line.
void MainWindow::OnViewRowChosen(const QModelIndex& current) {
    if (syncingView_ || document_.IsChanging() || !current.isValid()) {
        return;
    }
    QScopedValueRollback choosing(viewChoosing_, true);
    document_.SelectLine(current.row() + 1);
    SetPreview();
}

// A single-selection list can still be left without a selected row (Ctrl+click); the
// script always has one while it has lines.
void MainWindow::OnViewSelectionLost() {
    if (!syncingView_ && !document_.IsChanging() &&
        !scriptList_->selectionModel()->hasSelection() && document_.LineCount() > 0) {
        SyncViewSelection();
    }
}

void MainWindow::SelectLine(int position) {
    if (document_.SelectLine(position)) {
        SetPreview();
    }
}

void MainWindow::SyncViewSelection() {
    QItemSelectionModel* selection = scriptList_->selectionModel();
    const int p = document_.SelectedPosition();
    QScopedValueRollback syncing(syncingView_, true);
    if (p == 0) {
        selection->clear();
        return;
    }
    const QModelIndex index = model_->index(p - 1, ScriptTableModel::TextColumn);
    if (selection->currentIndex().row() != index.row() || !selection->isRowSelected(p - 1)) {
        selection->setCurrentIndex(index,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The view shows its own choice; a scroll under a pressed mouse would select another row.
    if (!viewChoosing_) {
        scriptList_->scrollTo(index);
    }
}

void MainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbrMain"));
    nameSize_ = new QLabel(bar);
    nameSize_->setObjectName(QStringLiteral("lblNameSize"));
    nameSize_->setAccessibleName(QStringLiteral("Bytes of the selected name"));
    // Room for three digits, so that the message does not move with the count.
    nameSize_->setMinimumWidth(
        nameSize_->fontMetrics().horizontalAdvance(QStringLiteral("000/35 bytes")));
    findingMessage_ = new StatusMessage(bar);
    findingMessage_->setObjectName(QStringLiteral("lblFinding"));
    findingMessage_->setAccessibleName(QStringLiteral("What the game makes of the selected line"));
    findingMessage_->setTextFormat(Qt::PlainText);
    // A long message takes more lines rather than widening the window or being cut.
    findingMessage_->setWordWrap(true);
    findingMessage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Labels rather than a message: a menu's status tip would wipe a message away.
    bar->addWidget(nameSize_);
    bar->addWidget(findingMessage_, 1);
    noticeMessage_ = new StatusMessage(bar);
    noticeMessage_->setObjectName(QStringLiteral("lblNotice"));
    noticeMessage_->setTextFormat(Qt::PlainText);
    noticeMessage_->setWordWrap(true);
    noticeMessage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(noticeMessage_, 1);
    noticeMessage_->hide();
    fileLabel_ = new QLabel(bar);
    fileLabel_->setObjectName(QStringLiteral("lblFile"));
    fileLabel_->setAccessibleName(QStringLiteral("File in use"));
    fileLabel_->setTextFormat(Qt::PlainText);
    bar->addPermanentWidget(fileLabel_);
    // In place of the line's status while the player runs.
    playTime_ = new QLabel(bar);
    playTime_->setObjectName(QStringLiteral("lblPlayTime"));
    playTime_->setAccessibleName(QStringLiteral("Time played"));
    playTime_->setTextFormat(Qt::PlainText);
    bar->addWidget(playTime_, 1);
    playTime_->hide();
    ShowLineStatus();
    ShowFileStatus();
}

// The file in use and whether the script has changed since it was opened or saved.
void MainWindow::ShowFileStatus() {
    const QString name = QFileInfo(document_.FilePath()).fileName();
    const QString modified = document_.IsModified() ? tr("modified") : QString();
    fileLabel_->setText(name.isEmpty() || modified.isEmpty()
                            ? name + modified
                            : name + QStringLiteral(" - ") + modified);
}

void MainWindow::ShowTitle() {
    const QString caption = QString::fromLatin1(MainWindowTitle);
    QString name = QFileInfo(document_.FilePath()).fileName();
    if (name.isEmpty()) {
        setWindowTitle(caption);
        return;
    }
    // "[*]" in a title is Qt's mark for the modified state; doubled it stands for itself.
    name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(name + (document_.IsModified() ? QStringLiteral("*") : QString()) +
                   QStringLiteral(" - ") + caption);
}

void MainWindow::RememberFileInUse() {
    const QString path = document_.FilePath();
    if (path.isEmpty()) {
        return;
    }
    const std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    if (!recentFiles_.empty() && recentFiles_.front() == file) {
        return;
    }
    recentFiles_ = WithRecentFile(std::move(recentFiles_), file);
    StoreRecentFiles();
}

// The list holds for this run whether or not the store takes it.
void MainWindow::StoreRecentFiles() {
    FillRecentMenu();
    if (const Status saved = SaveRecentFiles(*services_.Settings, recentFiles_); !saved) {
        ShowNotice(tr("Open Recent could not be kept for the next start: %1")
                       .arg(QString::fromStdString(saved.error().Description)));
    }
}

void MainWindow::FillRecentMenu() {
    auto* menu = findChild<QMenu*>(QStringLiteral("mnuFileRecent"));
    menu->clear();
    menu->setToolTipsVisible(true);
    menu->menuAction()->setEnabled(!recentFiles_.empty());
    for (size_t i = 0; i < recentFiles_.size(); ++i) {
        const QString path = QString::fromStdString(recentFiles_[i]);
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        action->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
}

// A file gone since is taken off the list, and the user told why it went.
void MainWindow::OpenRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        recentFiles_ = WithoutRecentFile(std::move(recentFiles_), path.toStdString());
        StoreRecentFiles();
        ShowMessage(Context(),
                    QStringLiteral("File not found!\r\n%1\r\nIt is removed from Open Recent.")
                        .arg(QDir::toNativeSeparators(path)),
                    QStringLiteral("Error"), MessageIcon::Error);
        return;
    }
    OpenFile(path);
}

// One line checked per change, however long the script.
void MainWindow::ShowLineStatus() {
    const int p = document_.SelectedPosition();
    if (p == 0) {
        nameSize_->clear();
        findingMessage_->clear();
        findingMessage_->setToolTip({});
        findingMessage_->FitHeight();
        return;
    }
    // As the engine chosen in the script window keeps the name.
    const Engine engine = ScriptCheckEngine();
    const ScriptLine& line = document_.Script().LineAt(p);
    const std::vector<GameFinding> findings = CheckLine(line, p, engine);
    nameSize_->setText(ToDisplayText(NameSizeText(CheckName(line.Text, engine).KeptBytes)));
    findingMessage_->setText(findings.empty() ? QString()
                                              : ToDisplayText(findings.front().Message));
    findingMessage_->setToolTip(FindingsToolTip(findings));
    findingMessage_->FitHeight();
}

void MainWindow::ShowPlayTime() {
    playTime_->setText(QString::fromLatin1(
        PlayTimeText(player_->ElapsedMilliseconds(), player_->TotalMilliseconds())));
}

void MainWindow::TogglePlayer() {
    if (!player_->IsPlaying()) {
        player_->SetGamePace(gameSpeed_ ? std::optional(ScriptCheckGame()) : std::nullopt);
    }
    if (!player_->Toggle()) {
        services_.Messages->Show(this, {QStringLiteral("There is no animation to play!"),
                                        QStringLiteral("Preview Animation"), MessageIcon::Warning,
                                        MessageButtons::OkCancel});
    }
}

// While playing, the preview shows the frames and nothing is written back; stopping shows
// the selected line again.
void MainWindow::OnPlayerStateChanged(bool playing) {
    suppressWriteBack_ = playing;
    QAction* play = ToolbarAction("btnpreview");
    play->setText(playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
    play->setIcon(ToolbarIcon(playing ? ToolbarPicture::Stop : ToolbarPicture::Play));
    ApplyPlayLocks();
    nameSize_->setVisible(!playing);
    findingMessage_->setVisible(!playing);
    playTime_->setVisible(playing);
    if (playing) {
        ShowPlayTime();
    } else {
        SetPreview();
    }
}

QAction* MainWindow::ToolbarAction(const char* key) const {
    return findChild<QAction*>(QString::fromLatin1(key));
}

} // namespace cmq
