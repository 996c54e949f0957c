#pragma once

// The program's module for what its units share. They share nothing yet:
// the meter and the window each keep their own.
