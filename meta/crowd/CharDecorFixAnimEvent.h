#pragma once
// Takes the training clip events of the shared character animations on a decorative character, where
// they pay nothing.
#include "platform/runtime/Component.h"

class CharDecorFixAnimEvent : public Component {
public:
    void Train() {}
    void TrainBodyEvent() {}

    bool OnAnimationEvent(std::string_view function, std::string_view) override {
        if (function == "Train") {
            Train();
            return true;
        }
        if (function == "TrainBodyEvent") {
            TrainBodyEvent();
            return true;
        }
        return false;
    }
};
