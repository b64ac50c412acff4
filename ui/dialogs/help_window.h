#pragma once

#include "services.h"

#include <QDialog>

namespace cmq {

// Where help is found and how the author is reached; values of the build.
extern const char* const SiteAddress;
extern const char* const ClanSiteAddress;
extern const char* const ForumAddress;
extern const char* const ContactEmail;
extern const char* const ContactMessengerNumber;

// The Help window: the help addresses, each with a button that copies it to the clipboard.
class HelpWindow : public QDialog {
    Q_OBJECT

  public:
    explicit HelpWindow(ClipboardService& clipboard, QWidget* parent = nullptr);

  protected:
    // Only Close and the window's close box close it, not Escape.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ClipboardService& clipboard_;
};

// Opens the Help window modal over parent.
void OpenHelpWindow(QWidget* parent, Services& services);

} // namespace cmq
