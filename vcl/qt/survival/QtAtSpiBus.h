#pragma once

// What the program answers and says on the accessibility bus itself, in
// front of Qt's own AT-SPI bridge.

class QWidget;

// Puts a guard in front of the bridge's objects on the accessibility bus,
// now if the bridge is connected to it and whenever it connects later: a
// call the window's objects do not take, or one without the arguments
// they take, gets an error reply instead of reaching the bridge, which
// would read arguments that are not there; a text range is cut to the
// text, so that a query's work is bounded by the text's length; and a
// character is answered with its code point.
void GuardAccessibilityBus();

// Tells screen readers that the control's description changed, with the
// new description itself: a reader speaks what the event carries (Qt's
// bridge sends a reference to the control instead).
void TellDescriptionChanged(QWidget* Control);
