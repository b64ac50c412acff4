#pragma once

namespace cmq {

// Lets screen readers read the script text box through Qt's text interface; the first call
// installs it, later ones do nothing.
void InstallScriptTextAccessibility();

} // namespace cmq
