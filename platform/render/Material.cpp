/*
 * Keeps shader settings in maps keyed by property name, with separate maps for floats, colours and
 * textures. The constructor stores defaults for the chosen shader, and the setters then overwrite
 * or add entries. Getters do not insert, so reading an absent name leaves HasProperty false for
 * it.
 */
#include "platform/render/Material.h"

Material::Material(ShaderKind s, std::string n) : name(std::move(n)), shader(s) {
    SetColor("_Color", Color::white());
    // An absent name reads as 0 or clear, and for _IridescenceSize 0 means the strongest glow, so
    // the toon defaults have to be stored.
    if (shader == ShaderKind::Toon) {
        SetColor("_ShadeColor", Color(0.62f, 0.58f, 0.72f, 1));
        SetColor("_RimColor", Color(1, 1, 1, 0.25f));
        SetFloat("_RimSize", 1.0f);
        SetColor("_IridescenceColor", Color(0, 0, 0, 0));
        SetFloat("_IridescenceSize", 5.0f);
        SetFloat("_DissolveAmount", 0.0f);
        SetColor("_DissolveEdgeColor", Color(1.0f, 0.55f, 0.1f, 1));
    }
    if (shader == ShaderKind::Sprite || shader == ShaderKind::Particle) {
        transparent = true;
        renderQueue = 3000;
    }
}

std::shared_ptr<Material> Material::Toon(Color color) {
    auto m = std::make_shared<Material>(ShaderKind::Toon, "Toon");
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Material::Unlit(Color color) {
    auto m = std::make_shared<Material>(ShaderKind::Unlit, "Unlit");
    m->SetColor(color);
    return m;
}

void Material::SetFloat(std::string_view p, float v) {
    // Effects set the same few names every frame: no key string for one already there.
    if (auto it = floatProps.find(p); it != floatProps.end())
        it->second = v;
    else
        floatProps.emplace(std::string(p), v);
}

float Material::GetFloat(std::string_view p) const {
    // The map's std::less<> comparator accepts a string_view directly, so a lookup builds no
    // string.
    auto it = floatProps.find(p);
    return it != floatProps.end() ? it->second : 0.0f;
}

void Material::SetColor(std::string_view p, Color v) {
    if (auto it = colorProps.find(p); it != colorProps.end())
        it->second = v;
    else
        colorProps.emplace(std::string(p), v);
}

Color Material::GetColor(std::string_view p) const {
    auto it = colorProps.find(p);
    return it != colorProps.end() ? it->second : Color::clear();
}

void Material::SetTexture(std::string_view p, TexturePtr t) {
    // A null texture is stored as well, so HasProperty is true afterwards although GetTexture
    // returns null.
    textureProps.insert_or_assign(std::string(p), std::move(t));
}

TexturePtr Material::GetTexture(std::string_view p) const {
    auto it = textureProps.find(p);
    return it != textureProps.end() ? it->second : nullptr;
}

bool Material::HasProperty(std::string_view p) const {
    return floatProps.contains(p) || colorProps.contains(p) || textureProps.contains(p);
}
