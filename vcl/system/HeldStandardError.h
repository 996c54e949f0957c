#pragma once

// What the process writes to its standard error, by any library and at
// the level of the descriptor, can be held back for a while and then
// written after all or dropped. One hold at a time, for the whole process.

// From here on standard error is held; false where it could not be (and
// it is then left as it was).
bool HoldStandardError();

// Standard error is the process's own again, and what was held is
// written to it. Does nothing where nothing is held.
void ReleaseStandardError();

// Standard error is the process's own again, and what was held is
// dropped. Does nothing where nothing is held; safe from a handler that
// is about to end the process.
void DropHeldStandardError();
