#pragma once

class QAbstractButton;

namespace cmq {

// Enter and Return press the button while it has the focus, as Space does; a tool button with
// a menu opens it with the Down key.
void PressOnEnter(QAbstractButton* button);

} // namespace cmq
