/*
 * Says which mouse button an input concerns; SDL numbers middle before right, so map values, don't
 * cast.
 */
#pragma once
enum class MouseButton { Left, Right, Middle };
