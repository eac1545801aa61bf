/*
 * Builds the dial as a stack of images around one hub, from back to front: a half-round rim, the
 * coloured bands, an inner disc that turns the bands into a ring, the pointer and a cap. The
 * caller gets the pieces it has to move or show in Parts; the whole meter is left inactive until
 * the caller activates it.
 */
#include "content/ArcMeter.h"

#include "content/UiBuild.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace ArcMeter {

Parts Build(const std::string& name, RectTransform* parent, const std::vector<Band>& bands, std::string hint,
            float bottom) {
    Parts parts;
    RectTransform* meter = UIFactory::CreateElement(name, parent, {640, 360});
    meter->SetAnchors({0.5f, 0}, {0.5f, 0});
    meter->SetAnchoredPosition({0, bottom});
    parts.root = meter;
    // The arc's centre sits near the bottom of the meter.
    RectTransform* hub = UIFactory::CreateElement("Hub", meter, {0, 0});
    hub->SetAnchoredPosition({0, -120});
    parts.hub = hub;
    Image* rim = UIFactory::CreateImage("Rim", hub, "RadialFill", Color(0.1f, 0.1f, 0.14f, 0.9f), {620, 620});
    rim->type = Image::Type::Filled;
    rim->fillOrigin = Image::OriginTop;
    rim->SetFillAmount(180.0f / 360.0f);
    rim->raycastTarget = false;
    RectOf(rim)->transform()->SetLocalEulerAngles({0, 0, 90});
    for (const Band& b : bands) {
        Image* arc = UIFactory::CreateImage(b.name, hub, "RadialFill", b.colour, {560, 560});
        arc->type = Image::Type::Filled;
        arc->fillMethod = Image::FillMethod::Radial360;
        arc->fillOrigin = Image::OriginTop;
        arc->fillClockwise = true;
        // The band is a clockwise pie slice whose starting edge is then turned counter-clockwise
        // to high, so it ends at low. For low -30 and high 30 the fill is 60/360, about 0.17,
        // running from 30 degrees left of straight up to 30 degrees right. A band with high below
        // low would give a negative fill.
        arc->SetFillAmount((b.high - b.low) / 360.0f);
        arc->raycastTarget = false;
        RectOf(arc)->transform()->SetLocalEulerAngles({0, 0, b.high});
    }
    Image* inner = UIFactory::CreateImage("Inner", hub, "Circle", Color(0.1f, 0.1f, 0.14f), {300, 300});
    inner->raycastTarget = false;
    Image* pointer = UIFactory::CreateImage("Pointer", hub, "Rounded", Color::white(), {18, 270});
    RectTransform* p = RectOf(pointer);
    // Puts the turning point 13.5 units up the 270-unit pointer, on the hub, so a plain Z rotation
    // swings it. The tip reaches 256.5 units, inside the bands' 280-unit radius, and the cap hides
    // the short tail.
    p->SetPivot({0.5f, 0.05f});
    p->SetAnchoredPosition({0, 0});
    pointer->raycastTarget = false;
    parts.pointer = p->transform();
    Image* cap = UIFactory::CreateImage("Cap", hub, "Circle", Color::white(), {54, 54});
    cap->raycastTarget = false;
    Text* label = UIFactory::CreateText("Hint", meter, std::move(hint), 54.0f, {600, 80});
    RectOf(label)->SetAnchoredPosition({0, -190});
    label->bold = true;
    label->outline = true;
    parts.hint = label;
    meter->gameObject()->SetActive(false);
    return parts;
}

}  // namespace ArcMeter
