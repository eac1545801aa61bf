#pragma once
// Tracking consent: nothing to ask on this platform.
#include "platform/runtime/Component.h"

class AppTracking : public Component {};
