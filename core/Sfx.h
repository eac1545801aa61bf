#pragma once
// Sound effects for core's panels and markers. Core stands below the audio player, which registers how
// they play (see Hook.h); without one nothing plays.
#include <string_view>

#include "core/Hook.h"

namespace Sfx {

Hook<void(std::string_view name)>& Player();

inline void Play(std::string_view name) {
    Player()(name);
}

}  // namespace Sfx
