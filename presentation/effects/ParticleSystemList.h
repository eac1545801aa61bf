#pragma once
// One named effect: every template in it is spawned together when the name is played.
#include <string>
#include <vector>

#include "platform/runtime/Template.h"

struct ParticleSystemList {
    std::string name;
    std::vector<Template> listEff;
};
