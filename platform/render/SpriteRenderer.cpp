/*
 * Gives a sprite its material, world size and texture, with textures cached per sprite object for
 * the life of the process.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <map>

#include "platform/render/SpriteLibrary.h"

SpriteRenderer::SpriteRenderer() {
    SetSharedMaterial(std::make_shared<Material>(ShaderKind::Sprite, "Sprite"));
}

void SpriteRenderer::SetSprite(std::string_view n) {
    sprite = SpriteLibrary::Get(n);
}

Vector2 SpriteRenderer::size() const {
    if (!sprite || pixelsPerUnit <= 0) return {1, 1};
    return sprite->nativeSize / pixelsPerUnit;
}

TexturePtr SpriteRenderer::TextureFor(const SpritePtr& s) {
    // The entry holds the SpritePtr too, so a cached address cannot be reused by another sprite.
    static std::map<const Sprite*, std::pair<SpritePtr, TexturePtr>> cache;
    if (!s) return nullptr;
    auto it = cache.find(s.get());
    if (it != cache.end()) return it->second.second;
    // The longer side becomes 128 texels: 200 x 120 gives scale 0.64 and a 128 x 76 texture.
    float scale = 128.0f / std::max(s->nativeSize.x, s->nativeSize.y);
    int w = std::max(8, static_cast<int>(s->nativeSize.x * scale));
    int h = std::max(8, static_cast<int>(s->nativeSize.y * scale));
    TexturePtr tex = Texture2D::FromSprite(*s, w, h);
    cache[s.get()] = {s, tex};
    return tex;
}
