#pragma once

// The platform's Classes module, where the program includes it: each part
// lives in a header of its own.

#include "vcl/ClassRegistry.h"
#include "vcl/Component.h"
#include "vcl/Events.h"
#include "vcl/FormReader.h"
