#pragma once
// The tutorial's guide line: a ribbon over the walkable ground from where the hero stands to the next
// place, recomputed a few times a second, with its texture running along it towards the target.
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

class LineRenderer;
class Transform;

class DirectionArrow : public Component {
public:
    Transform* startPos = nullptr;  // followed every frame (the hero)
    Transform* target = nullptr;    // where the line leads; set by the steps
    LineRenderer* Path = nullptr;   // found on the same object at set-up
    float PathHeightOffset = 1.0f;
    float PathUpdateSpeed = 0.25f;
    RoutineHandle DrawPathCoroutine;
    float scrollSpeed = 0.5f;
    float offset = 0.0f;

    // Restarts the path loop; the line shows from this frame on.
    void Draw();
    // Stops the loop and clears the line (no points).
    void EndDraw();
    // Whether the line is being drawn.
    bool Drawing() const { return drawing; }

    void Awake() override;
    void Update() override;

private:
    Routine DrawPath();
    void UpdatePath();
    bool started = false;  // a first Draw has happened: the line follows its start from then on
    bool drawing = false;
};
