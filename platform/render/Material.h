#pragma once
// Shader choice plus named properties: floats, colours and textures. Renderers share materials; the
// renderer's material() gives it its own copy on first use, as game code expects when it changes one
// character's glow.
//
// The toon shader's properties: "_Color", "_MainTex", "_ShadeColor" (shadow side tint), "_RimColor" and
// "_RimSize" (rim light colour and width; a larger size is a thinner rim), "_IridescenceColor" and
// "_IridescenceSize" (the glow around the silhouette; 5 = no visible glow, 0 = the strongest),
// "_DissolveAmount" (0 solid .. 1 gone) and "_DissolveEdgeColor".
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture2D.h"
#include "platform/runtime/Color.h"

enum class ShaderKind {
    Toon,      // lit, cel-shaded with rim light, glow and dissolve
    Unlit,     // colour times texture
    Sprite,    // unlit, alpha blended, no depth write
    Particle,  // unlit, additive or alpha blended, no depth write
};

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Toon, std::string name = {});
    static std::shared_ptr<Material> Toon(Color color = Color::white());
    static std::shared_ptr<Material> Unlit(Color color = Color::white());

    std::string name;
    ShaderKind shader;
    bool transparent = false;  // alpha blended, drawn after opaque geometry
    bool additive = false;     // particles only
    int renderQueue = 2000;

    void SetFloat(std::string_view property, float value);
    // 0 for a property never set.
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    // Clear for a property never set.
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, TexturePtr texture);
    TexturePtr GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_MainTex", std::move(t)); }

    const std::map<std::string, float, std::less<>>& floats() const { return floatProps; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colorProps; }

private:
    std::map<std::string, float, std::less<>> floatProps;
    std::map<std::string, Color, std::less<>> colorProps;
    std::map<std::string, TexturePtr, std::less<>> textureProps;
};

using MaterialPtr = std::shared_ptr<Material>;
