#pragma once
// The hero's lesson levels as saved, for every system that prices or rewards by them: they are there
// before the hero is, and the hero's record is refreshed from them after every lesson.
#include "core/data/Attribute.h"

namespace LessonLevels {

// The three saved lesson levels. A level outside its lesson table (a damaged save) is logged with its key
// and read clamped into the table, so the stats formula always finds its row.
Attribute Saved();

// floor((arms + magic + body) / 3), in 32-bit float.
int Mean(const Attribute& levels);

}  // namespace LessonLevels
