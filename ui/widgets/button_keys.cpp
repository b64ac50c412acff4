/*
 * Handles a few keys for a button through an event filter, which sees each key press before the
 * button does. A press it acts on is swallowed; the others go on to the button.
 */
#include "button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QToolButton>

namespace cmq {
namespace {

class EnterPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* button = static_cast<QAbstractButton*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            button->click();
            return true;
        }
        auto* tool = qobject_cast<QToolButton*>(button);
        if (key == Qt::Key_Down && tool != nullptr && tool->menu() != nullptr) {
            tool->showMenu();
            return true;
        }
        return false;
    }
};

} // namespace

void PressOnEnter(QAbstractButton* button) {
    // The button owns its filter, so both are deleted together. The filter's cast holds because it
    // is installed on buttons only.
    button->installEventFilter(new EnterPresses(button));
}

} // namespace cmq
