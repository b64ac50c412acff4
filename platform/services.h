#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWidget;

namespace cmq {

class SettingsStore;

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveQuitCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel, Save, Quit };

struct MessageRequest {
    QString Text;
    QString Title;
    MessageIcon Icon = MessageIcon::None;
    MessageButtons Buttons = MessageButtons::Ok;
};

// Modal message boxes; the answer is the button pressed (closing the box counts as the
// last button: Ok, Cancel, No or Cancel).
class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    virtual MessageAnswer Show(QWidget* parent, const MessageRequest& request) = 0;
};

// A modal input box: the answer, or the empty text on cancel.
class InputBoxService {
  public:
    virtual ~InputBoxService() = default;
    virtual QString Ask(QWidget* parent, const QString& prompt, const QString& title,
                        const QString& defaultAnswer) = 0;
};

struct FileDialogRequest {
    QString Title;
    // Entries as "Description|pattern", several joined by "|": "RtCW Script (*.cfg)|*.cfg".
    QString Filter;
    QString InitialFolder; // empty: wherever the dialog starts by itself
    QString FileName;      // offered again from the last use
};

// Open and save dialogs; nothing on cancel. They neither require the file to exist nor ask
// before overwriting: the commands do that.
class FileDialogService {
  public:
    virtual ~FileDialogService() = default;
    virtual std::optional<QString> OpenFileName(QWidget* parent,
                                                const FileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* parent,
                                                const FileDialogRequest& request) = 0;
};

class FolderPickerService {
  public:
    virtual ~FolderPickerService() = default;
    virtual std::optional<QString> PickFolder(QWidget* parent, const QString& title,
                                              const QString& startFolder) = 0;
};

class ClipboardService {
  public:
    virtual ~ClipboardService() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

// A repeating timer whose ticks arrive on the user-interface thread.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual void Start(int intervalMilliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    std::function<void()> OnTick;
};

// Everything the windows need from the window system, injected so tests can script it.
struct Services {
    std::shared_ptr<MessageBoxService> Messages;
    std::shared_ptr<InputBoxService> Input;
    std::shared_ptr<FileDialogService> Files;
    std::shared_ptr<FolderPickerService> Folders;
    std::shared_ptr<ClipboardService> Clipboard;
    std::shared_ptr<SettingsStore> Settings;
    // The folder for the program's own state, such as a script not yet saved at the end;
    // empty keeps no state.
    QString StateFolder;
    // Makes a timer owned by parent, carrying the given objectName.
    std::function<std::unique_ptr<Timer>(QObject* parent, const QString& objectName)> MakeTimer;
};

} // namespace cmq
