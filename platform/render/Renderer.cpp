/*
 * Holds material slots and, in step with them, a flag per slot saying whether this renderer owns
 * that material. The shared setters clear the flag, while material() and materials() clone a slot
 * on first use and set it, so mats and owned must keep equal length.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> m) {
    mats = std::move(m);
    owned.assign(mats.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (mats.empty()) {
        mats.push_back(std::move(m));
        owned.push_back(false);
    } else {
        mats[0] = std::move(m);
        owned[0] = false;
    }
}

MaterialPtr Renderer::material() {
    if (mats.empty()) {
        mats.push_back(Material::Toon());
        owned.push_back(true);
    }
    if (!owned[0]) {
        // A null slot gets a new toon material instead of a clone.
        mats[0] = mats[0] ? std::make_shared<Material>(*mats[0]) : Material::Toon();
        owned[0] = true;
    }
    return mats[0];
}

std::vector<MaterialPtr> Renderer::materials() {
    for (size_t i = 0; i < mats.size(); ++i)
        if (!owned[i]) {
            mats[i] = mats[i] ? std::make_shared<Material>(*mats[i]) : Material::Toon();
            owned[i] = true;
        }
    return mats;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> m) {
    mats = std::move(m);
    owned.assign(mats.size(), true);
}

void Renderer::OnEnable() {
    RenderSystem::Of(*world())->Add(this);
}

void Renderer::OnDisable() {
    // GetSystem, unlike Of, does not create a render system just to leave it.
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}

void Renderer::OnDestroy() {
    if (auto* rs = world()->GetSystem<RenderSystem>()) rs->Remove(this);
}
