#include "analytics/InTrackingAuthorization.h"

// Intentionally empty: the component has no behaviour of its own (see the header).
