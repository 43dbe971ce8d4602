#include "game/shell/AttributionTrackerObject.h"

// The component carries no behaviour of its own; this file keeps the one-class-one-source layout.
