#pragma once

// Where a form opens and at what scale it is drawn: one rule for every
// backend, which only reports the primary monitor's area and density.

#include "vcl/Peers.h"

// A window of the given outer size, frame included, centred on Area (the
// primary monitor's area, not the union of all monitors). Where the
// window is larger than the area, its left edge and title bar stay on it,
// so that it can still be moved.
TPeerRect CentredOn(const TPeerRect& Area, int Width, int Height);

// The layout is drawn at 96 pixels per inch and not rescaled for the
// densities a person reads at that size (up to 144); from twice that
// density on, it is drawn at the whole factor that keeps its physical
// size closest from below: 2 at 192, 3 at 288.
int LayoutScale(int ScreenPixelsPerInch);

// The largest whole factor up to Scale at which a length of the layout
// still fits in AreaLength, the work area's extent along it; at least 1,
// since a window larger than its screen at 1x keeps its title bar on it.
int ScaleThatFits(int Scale, int Length, int AreaLength);

// A length of the layout at Scale; EReadError ("Invalid property value")
// where it does not fit.
int ScaledLength(int Length, int Scale);
