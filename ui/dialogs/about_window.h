#pragma once

#include <QDialog>

#include <string>

namespace cmq {

struct ProgramVersion {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

// The version this program was built as.
ProgramVersion BuildVersion();

// The coded text the About window renders: title, version and author in color.
std::string AboutText(const ProgramVersion& version);

// The About window: the program's title and version in color, and its web addresses.
class AboutWindow : public QDialog {
    Q_OBJECT

  public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

// Opens the About window modal over parent.
void OpenAboutWindow(QWidget* parent);

} // namespace cmq
