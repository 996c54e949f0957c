#pragma once

// The Qt widgets behind the layer's controls, where the tests read what a
// person sees.

#include "vcl/Controls.h"
#include "vcl/qt/QtPeer.h"

inline QWidget* WidgetOf(TControl* Control) { return WidgetOfPeer(Control->Peer()); }
