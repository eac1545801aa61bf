#pragma once
// Layouts are built inside a scene or template build, before any Awake; elements are reached through
// their components (RectOf), not through links set up on waking.
#include "platform/ui/RectOf.h"
