#pragma once
// Draws a mesh at its object's transform.
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

class MeshRenderer : public Renderer {
public:
    MeshPtr mesh;
    Kind kind() const override { return Kind::Mesh; }
};
