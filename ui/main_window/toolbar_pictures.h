#pragma once

#include <QIcon>

namespace cmq {

// The pictures of the toolbar's image list, numbered from 1; Play shows 8 while stopped and
// 10 while playing.
enum class ToolbarPicture {
    NoPicture = 0,
    New = 1,
    Open,
    Save,
    Add,
    Remove,
    Edit,
    Wizard,
    Play,
    Generate,
    Stop,
};

// The program's own picture, drawn at whatever size and device pixel ratio it is shown at; the
// desktop theme is not asked, as its lookups cost start-up time and may mix two styles.
QIcon ToolbarIcon(ToolbarPicture picture);

} // namespace cmq
