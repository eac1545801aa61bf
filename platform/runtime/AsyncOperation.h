#pragma once
// Progress of a scene load. With allowSceneActivation false the load stops at progress 0.9 and finishes
// on the first frame after activation is allowed.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};
