/*
 * Shows a message with an OK button over the context's parent window, under the given title or the
 * program's name.
 */
#include "command_context.h"

namespace cmq {

void ShowMessage(const CommandContext& context, const QString& text, const QString& title,
                 MessageIcon icon) {
    const QString shownTitle = title.isEmpty() ? QString::fromLatin1(ProgramName) : title;
    context.Platform.Messages->Show(context.Parent, {text, shownTitle, icon, MessageButtons::Ok});
}

} // namespace cmq
