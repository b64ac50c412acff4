#pragma once

#include "services.h"
#include "settings_store.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cmq {

// Stand-ins for the window system in tests: a test queues the user's answers and reads back
// what was asked. A request that finds no fitting answer queued is warned about and marks
// the stand-in Unexpected(), so the test can fail on it.

class ScriptedMessageBoxService : public MessageBoxService {
  public:
    // The answer to the next box, whatever its buttons.
    void QueueAnswer(MessageAnswer answer) { answers_.push_back(answer); }
    // Takes the next queued answer; with none, an Ok box answers Ok and a question is
    // unexpected and answers its last button (No or Cancel), as closing it would.
    MessageAnswer Show(QWidget* parent, const MessageRequest& request) override;

    const std::vector<MessageRequest>& Requests() const { return requests_; }
    size_t PendingAnswers() const { return answers_.size(); }
    bool Unexpected() const { return unexpected_; }

  private:
    std::deque<MessageAnswer> answers_;
    std::vector<MessageRequest> requests_;
    bool unexpected_ = false;
};

struct InputRequest {
    QString Prompt;
    QString Title;
    QString DefaultAnswer;
};

class ScriptedInputBoxService : public InputBoxService {
  public:
    void QueueAnswer(const QString& answer) { answers_.push_back(answer); }
    // Cancelling answers the empty text.
    void QueueCancel() { answers_.push_back(QString()); }
    QString Ask(QWidget* parent, const QString& prompt, const QString& title,
                const QString& defaultAnswer) override;

    const std::vector<InputRequest>& Requests() const { return requests_; }
    size_t PendingAnswers() const { return answers_.size(); }
    bool Unexpected() const { return unexpected_; }

  private:
    std::deque<QString> answers_;
    std::vector<InputRequest> requests_;
    bool unexpected_ = false;
};

struct FileDialogCall {
    bool Save = false; // an open dialog otherwise
    FileDialogRequest Request;
};

class ScriptedFileDialogService : public FileDialogService {
  public:
    void QueueFileName(const QString& path) { answers_.emplace_back(path); }
    void QueueCancel() { answers_.emplace_back(std::nullopt); }
    std::optional<QString> OpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> SaveFileName(QWidget* parent, const FileDialogRequest& request) override;

    const std::vector<FileDialogCall>& Calls() const { return calls_; }
    size_t PendingAnswers() const { return answers_.size(); }
    bool Unexpected() const { return unexpected_; }

  private:
    std::optional<QString> Answer(bool save, const FileDialogRequest& request);

    std::deque<std::optional<QString>> answers_;
    std::vector<FileDialogCall> calls_;
    bool unexpected_ = false;
};

struct FolderRequest {
    QString Title;
    QString StartFolder;
};

class ScriptedFolderPickerService : public FolderPickerService {
  public:
    void QueueFolder(const QString& folder) { answers_.emplace_back(folder); }
    void QueueCancel() { answers_.emplace_back(std::nullopt); }
    std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                      const QString& startFolder) override;

    const std::vector<FolderRequest>& Requests() const { return requests_; }
    size_t PendingAnswers() const { return answers_.size(); }
    bool Unexpected() const { return unexpected_; }

  private:
    std::deque<std::optional<QString>> answers_;
    std::vector<FolderRequest> requests_;
    bool unexpected_ = false;
};

class MemoryClipboardService : public ClipboardService {
  public:
    QString Text() const override { return text_; }
    void SetText(const QString& text) override { text_ = text; }

  private:
    QString text_;
};

// Values by key and name. A value may be marked as not being a string, which reads as
// absent; texts may hold zero bytes.
class MemorySettingsStore : public SettingsStore {
  public:
    struct Value {
        std::string Text;
        bool IsString = true;
        friend bool operator==(const Value&, const Value&) = default;
    };
    using Values = std::map<std::pair<std::string, std::string>, Value>;

    std::optional<std::string> Read(const std::string& key,
                                    const std::string& valueName) const override;
    // Leaves the store as it was and answers false while writes are set to fail.
    Status Write(const std::string& key, const std::string& valueName,
                 const std::string& text) override;

    void PutNonString(const std::string& key, const std::string& valueName,
                      const std::string& text = "1");
    // Failed writes give reason as their description.
    void FailWrites(bool fail, std::string reason = "Permission denied") {
        failWrites_ = fail;
        failReason_ = std::move(reason);
    }
    const Values& Stored() const { return values_; }
    // Values written so far.
    int Writes() const { return writes_; }

  private:
    Values values_;
    bool failWrites_ = false;
    std::string failReason_;
    int writes_ = 0;
};

// A timer that ticks only when the test says so.
class ManualTimer : public Timer {
  public:
    using Registry = std::vector<ManualTimer*>;

    ManualTimer(QObject* parent, QString objectName, std::weak_ptr<Registry> registry = {});
    ~ManualTimer() override;
    ManualTimer(const ManualTimer&) = delete;
    ManualTimer& operator=(const ManualTimer&) = delete;

    void Start(int intervalMilliseconds) override;
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }

    // Delivers one tick while running, as the real timer would; false when stopped.
    bool Tick();
    int Interval() const { return interval_; }
    const QString& ObjectName() const { return objectName_; }
    QObject* Parent() const { return parent_; }

  private:
    QPointer<QObject> parent_;
    QString objectName_;
    std::weak_ptr<Registry> registry_;
    int interval_ = 0;
    bool active_ = false;
};

// One set of stand-ins; Bundle() hands them to a window, the test keeps these handles.
class ScriptedServices {
  public:
    ScriptedServices();

    Services Bundle() const;
    // The timer a window made with that objectName and still holds; null otherwise.
    ManualTimer* FindTimer(const QString& objectName) const;
    // True when any stand-in met a request it had no answer for.
    bool Unexpected() const;

    std::shared_ptr<ScriptedMessageBoxService> Messages;
    std::shared_ptr<ScriptedInputBoxService> Input;
    std::shared_ptr<ScriptedFileDialogService> Files;
    std::shared_ptr<ScriptedFolderPickerService> Folders;
    std::shared_ptr<MemoryClipboardService> Clipboard;
    std::shared_ptr<MemorySettingsStore> Settings;
    // Empty unless a test gives the windows a folder of their own.
    QString StateFolder;

  private:
    std::shared_ptr<ManualTimer::Registry> timers_;
};

} // namespace cmq
