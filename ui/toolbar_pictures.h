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

// The desktop theme's pictures when it has the whole set, else the program's own, so that
// the toolbar never mixes two styles.
QIcon ToolbarIcon(ToolbarPicture picture);

} // namespace cmq
