/*
 * Stands in for the window system: requests are recorded and answered from queues filled
 * beforehand, settings live in memory, and timers fire only when told to. Each dialog service
 * stores the request first, then takes the next answer; a request the queue does not cover sets
 * the service's unexpected_ mark, logs a warning and gets a fallback. ScriptedServices owns the
 * services and hands them out through Bundle, so its holder can inspect the same objects that the
 * program uses. Timers enter themselves in a shared registry, through which FindTimer reaches them
 * by name.
 */
#include "scripted_services.h"

#include <QDebug>

#include <algorithm>
#include <cerrno>

namespace cmq {
namespace {

// The answer for a box that is dismissed, the same choice as Last in the Qt button sets; Show
// falls back on it when the queue is empty.
MessageAnswer LastButton(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::SaveQuitCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return MessageAnswer::Ok;
}

bool Offers(MessageButtons buttons, MessageAnswer answer) {
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return answer == MessageAnswer::Ok || answer == MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No ||
               answer == MessageAnswer::Cancel;
    case MessageButtons::SaveQuitCancel:
        return answer == MessageAnswer::Save || answer == MessageAnswer::Quit ||
               answer == MessageAnswer::Cancel;
    }
    // Reached only by a value outside the enumeration, for which no answer fits.
    return false;
}

// The queue must not be empty. The element is moved out before pop_front destroys it.
template <typename T> T PopFront(std::deque<T>& queue) {
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

MessageAnswer ScriptedMessageBoxService::Show(QWidget*, const MessageRequest& request) {
    requests_.push_back(request);
    std::optional<MessageAnswer> answer;
    if (!answers_.empty()) {
        answer = PopFront(answers_);
    }
    // An answer counts as expected only if the box has such a button.
    if (answer && Offers(request.Buttons, *answer)) {
        return *answer;
    }
    // A box with OK alone leaves no choice, so it needs no scripted answer and passes without a
    // mark.
    if (!answer && request.Buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    unexpected_ = true;
    qWarning() << "Unexpected message box:" << request.Title << request.Text;
    // An answer that does not fit is still returned, and is already gone from the queue: Yes for
    // an OkCancel box gives Yes with the mark set. An empty queue on a YesNo box gives No.
    return answer.value_or(LastButton(request.Buttons));
}

QString ScriptedInputBoxService::Ask(QWidget*, const QString& prompt, const QString& title,
                                     const QString& defaultAnswer) {
    requests_.push_back({prompt, title, defaultAnswer});
    if (!answers_.empty()) {
        return PopFront(answers_);
    }
    unexpected_ = true;
    qWarning() << "Unexpected input box:" << title << prompt;
    // A null string is also what the Qt input box gives when cancelled.
    return QString();
}

std::optional<QString> ScriptedFileDialogService::OpenFileName(QWidget*,
                                                               const FileDialogRequest& request) {
    return Answer(false, request);
}

std::optional<QString> ScriptedFileDialogService::SaveFileName(QWidget*,
                                                               const FileDialogRequest& request) {
    return Answer(true, request);
}

std::optional<QString> ScriptedFileDialogService::Answer(bool save,
                                                         const FileDialogRequest& request) {
    // The flag tells save requests from open requests in the one list; both kinds draw on the same
    // queue, so answers must be queued in the order of the calls.
    calls_.push_back({save, request});
    if (!answers_.empty()) {
        return PopFront(answers_);
    }
    unexpected_ = true;
    qWarning() << "Unexpected file dialog:" << request.Title;
    return std::nullopt;
}

std::optional<QString> ScriptedFolderPickerService::PickFolder(QWidget*, const QString& title,
                                                               const QString& startFolder) {
    requests_.push_back({title, startFolder});
    if (!answers_.empty()) {
        return PopFront(answers_);
    }
    unexpected_ = true;
    qWarning() << "Unexpected folder picker:" << title;
    return std::nullopt;
}

std::optional<std::string> MemorySettingsStore::Read(const std::string& key,
                                                     const std::string& valueName) const {
    auto it = values_.find({key, valueName});
    // A value that is not a string reads as if it were missing, as in QtSettingsStore.
    if (it == values_.end() || !it->second.IsString) {
        return std::nullopt;
    }
    return it->second.Text;
}

Status MemorySettingsStore::Write(const std::string& key, const std::string& valueName,
                                  const std::string& text) {
    // A refused write leaves the stored value and the count of writes as they were.
    if (failWrites_) {
        return Error{EACCES, failReason_};
    }
    values_[{key, valueName}] = Value{text, true};
    ++writes_;
    return {};
}

// Puts in a value that Read will refuse. It bypasses failWrites_ and is not counted as a write; a
// later Write under the same names makes it a string again.
void MemorySettingsStore::PutNonString(const std::string& key, const std::string& valueName,
                                       const std::string& text) {
    values_[{key, valueName}] = Value{text, false};
}

ManualTimer::ManualTimer(QObject* parent, QString objectName, std::weak_ptr<Registry> registry)
    : parent_(parent), objectName_(std::move(objectName)), registry_(std::move(registry)) {
    // The registry is held weakly, so a timer may outlive it; it is then simply not listed.
    if (auto timers = registry_.lock()) {
        timers->push_back(this);
    }
}

ManualTimer::~ManualTimer() {
    if (auto timers = registry_.lock()) {
        // The registry holds plain pointers, so without this FindTimer would look into destroyed
        // timers.
        std::erase(*timers, this);
    }
}

// Only notes the interval and the state; no time passes here, and OnTick runs only from Tick.
void ManualTimer::Start(int intervalMilliseconds) {
    interval_ = intervalMilliseconds;
    active_ = true;
}

// Plays one timeout and tells whether the timer was active. It stays active unless OnTick stops
// it, so repeated calls act as a repeating timer; the result is true even if OnTick stops it or
// none is set.
bool ManualTimer::Tick() {
    if (!active_) {
        return false;
    }
    if (OnTick) {
        OnTick();
    }
    return true;
}

ScriptedServices::ScriptedServices()
    : Messages(std::make_shared<ScriptedMessageBoxService>()),
      Input(std::make_shared<ScriptedInputBoxService>()),
      Files(std::make_shared<ScriptedFileDialogService>()),
      Folders(std::make_shared<ScriptedFolderPickerService>()),
      Clipboard(std::make_shared<MemoryClipboardService>()),
      Settings(std::make_shared<MemorySettingsStore>()),
      timers_(std::make_shared<ManualTimer::Registry>()) {}

Services ScriptedServices::Bundle() const {
    Services services;
    services.Messages = Messages;
    services.Input = Input;
    services.Files = Files;
    services.Folders = Folders;
    services.Clipboard = Clipboard;
    services.Settings = Settings;
    services.StateFolder = StateFolder;
    std::weak_ptr<ManualTimer::Registry> registry = timers_;
    // The function captures the weak registry and not this object, so it may still be called after
    // this object is gone.
    services.MakeTimer = [registry](QObject* parent,
                                    const QString& objectName) -> std::unique_ptr<Timer> {
        return std::make_unique<ManualTimer>(parent, objectName, registry);
    };
    return services;
}

// Among timers of the same name the one made first is found, as new ones go to the end. The
// pointer is not owned and holds only while that timer lives.
ManualTimer* ScriptedServices::FindTimer(const QString& objectName) const {
    auto it = std::find_if(timers_->begin(), timers_->end(),
                           [&](const ManualTimer* t) { return t->ObjectName() == objectName; });
    return it == timers_->end() ? nullptr : *it;
}

bool ScriptedServices::Unexpected() const {
    return Messages->Unexpected() || Input->Unexpected() || Files->Unexpected() ||
           Folders->Unexpected();
}

} // namespace cmq
