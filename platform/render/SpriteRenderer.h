#pragma once
// A procedural sprite on a quad in the object's x-y plane (facing -z), pixelsPerUnit pixels of its native
// size to a world unit. Floor circles lie down by rotating the object.
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

class SpriteRenderer : public Renderer {
public:
    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100.0f;

    SpriteRenderer();
    Kind kind() const override { return Kind::Sprite; }
    void SetSprite(std::string_view name);
    // World units.
    Vector2 size() const;
    // The sprite rasterised once and shared by every renderer showing it.
    static TexturePtr TextureFor(const SpritePtr& sprite);
};
