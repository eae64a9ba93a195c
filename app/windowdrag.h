#pragma once

class QWidget;

// Starts moving the top-level window of the widget through the window system,
// as if its title bar had been pressed: the window then follows the pointer
// until the button is released. Called from a press on a panel's background.
void beginWindowDrag(QWidget* widget);
