#pragma once

namespace cmq {

class MainWindow;

// Routes the main window's commands that open windows of their own to those windows.
void ConnectWindowCommands(MainWindow& window);

} // namespace cmq
