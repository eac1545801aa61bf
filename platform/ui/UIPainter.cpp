/*
 * Turns sprites, partial fills and text into vertices of an ImGui draw list. Geometry is first
 * generated in the element's local units with y negated, between Begin and End; End then rewrites
 * just those vertices into screen pixels. Radii, line widths and font sizes handed to ImGui are
 * therefore local units and scale with the element. Whole sprites and straight fills go through
 * Shape, while radial fills build their own wedges in RadialLayer from points where rays leave the
 * layer's outline.
 */
#include "platform/ui/UIPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

ImU32 ToU32(Color c) {
    // Clamping keeps values above 1 from spilling into the neighbouring channel's bits. Adding 0.5
    // rounds to nearest, so 0.5 becomes 128.
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Paint space is local units with y flipped, so the draw list's winding and rounding come out right.
ImVec2 P(float x, float y) {
    // End negates y again before it applies the matrix, so a point added without this flip would
    // come out mirrored.
    return {x, -y};
}

Rect LayerBox(const SpriteLayer& l, Rect r) {
    // Layer bounds are fractions of the sprite's rectangle. With min.x 0.25 and max.x 0.75, a
    // rectangle at x -100 and 200 wide gives a layer at x -50, 100 wide.
    return {r.x + l.min.x * r.width, r.y + l.min.y * r.height, (l.max.x - l.min.x) * r.width,
            (l.max.y - l.min.y) * r.height};
}

// Outline of a star-shaped layer in local units (y up), counter-clockwise.
std::vector<Vector2> Outline(SpriteShape shape, Rect b, float param) {
    std::vector<Vector2> pts;
    Vector2 c = b.center();
    float rx = b.width * 0.5f, ry = b.height * 0.5f;
    switch (shape) {
        case SpriteShape::Rect:
        case SpriteShape::RoundedRect:
            pts = {{b.xMin(), b.yMin()}, {b.xMax(), b.yMin()}, {b.xMax(), b.yMax()}, {b.xMin(), b.yMax()}};
            break;
        case SpriteShape::Circle:
        case SpriteShape::Ring: {
            // The 48 directions, 7.5 degrees apart, are computed once and then scaled by the two
            // radii, so a box that is not square gives an ellipse.
            static const auto unit = [] {
                std::vector<Vector2> u;
                for (int i = 0; i < 48; ++i) {
                    float a = static_cast<float>(i) * 2.0f * 3.14159265f / 48.0f;
                    u.push_back({std::cos(a), std::sin(a)});
                }
                return u;
            }();
            pts.reserve(unit.size());
            for (const Vector2& u : unit)
                pts.push_back({c.x + u.x * rx, c.y + u.y * ry});
            break;
        }
        case SpriteShape::Diamond:
            pts = {{c.x, b.yMin()}, {b.xMax(), c.y}, {c.x, b.yMax()}, {b.xMin(), c.y}};
            break;
        case SpriteShape::Triangle:
            pts = {{b.xMin(), b.yMin()}, {b.xMax(), b.yMin()}, {c.x, b.yMax()}};
            break;
        case SpriteShape::LineUp:
        case SpriteShape::LineDown: {
            // The bar as a quad around the diagonal.
            const bool up = shape == SpriteShape::LineUp;
            const Vector2 a{b.xMin(), up ? b.yMin() : b.yMax()}, e{b.xMax(), up ? b.yMax() : b.yMin()};
            Vector2 d = e - a;
            // The lower bound avoids a division by zero when the box has no size.
            const float len = std::max(d.magnitude(), 1e-6f);
            // The bar's thickness is a fraction of the shorter side, 0.2 when param is not
            // positive. In a 100 by 50 box that is 10, so each edge lies 5 from the diagonal.
            const float half = 0.5f * (param > 0.0f ? param : 0.2f) * std::min(b.width, b.height);
            // The diagonal turned a quarter to the left. Starting on the side of -n is what makes
            // the quad below counter-clockwise.
            const Vector2 n{-d.y / len * half, d.x / len * half};
            pts = {a - n, e - n, e + n, a + n};
            break;
        }
        case SpriteShape::Star: {
            float inner = param > 0.0f ? param : 0.45f;
            for (int i = 0; i < 10; ++i) {
                // Starts at the top and advances 36 degrees a step. Even points are the five tips
                // at full radius, odd ones the notches at the inner fraction of it.
                float a = 3.14159265f * 0.5f + i * 3.14159265f / 5.0f;
                float k = (i % 2 == 0) ? 1.0f : inner;
                pts.push_back({c.x + std::cos(a) * rx * k, c.y + std::sin(a) * ry * k});
            }
            break;
        }
    }
    return pts;
}

// Farthest point where the ray from o along d leaves the polygon; o itself when it never does.
Vector2 RayExit(const std::vector<Vector2>& poly, Vector2 o, Vector2 d) {
    float best = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vector2 e = b - a;
        float den = d.x * e.y - d.y * e.x;
        // A ray parallel to the edge has no single crossing, and dividing by den would blow up.
        if (std::fabs(den) < 1e-9f) continue;
        Vector2 ao = a - o;
        // Solves o + d*t = a + e*u with cross products: t is the distance along the ray in units
        // of d, u the position along the edge from 0 to 1.
        float t = (ao.x * e.y - ao.y * e.x) / den;
        float u = (ao.x * d.y - ao.y * d.x) / den;
        // The slack on u keeps a ray aimed at a corner from slipping between its two edges. The
        // largest t wins because a ray can cross a concave star's outline more than once.
        if (t >= 0.0f && u >= -1e-4f && u <= 1.0f + 1e-4f) best = std::max(best, t);
    }
    return o + d * best;
}

// Where the ray from o along d leaves the box's ellipse (o inside it).
Vector2 EllipseExit(Rect b, Vector2 o, Vector2 d) {
    Vector2 c = b.center();
    float rx = std::max(b.width * 0.5f, 1e-6f), ry = std::max(b.height * 0.5f, 1e-6f);
    // Dividing by the radii turns the ellipse into a unit circle, leaving a quadratic in t. From
    // the centre of a circle of radius 50 with d = (1, 0), a is 0.0004, bb 0 and cc -1, which
    // gives t = 50.
    float px = (o.x - c.x) / rx, py = (o.y - c.y) / ry, qx = d.x / rx, qy = d.y / ry;
    float a = qx * qx + qy * qy, bb = 2 * (px * qx + py * qy), cc = px * px + py * py - 1;
    float disc = bb * bb - 4 * a * cc;
    // A zero direction or a ray that misses the ellipse has no exit, so the start point is
    // returned.
    if (a <= 0 || disc < 0) return o;
    return o + d * std::max(0.0f, (-bb + std::sqrt(disc)) / (2 * a));
}

// Where the ray from o along d leaves the box (o inside it).
Vector2 BoxExit(Rect b, Vector2 o, Vector2 d) {
    // Only the walls that d points towards are tried, and the nearest one is the exit. From the
    // centre of a 100 by 50 box with d = (0.8, 0.6), the right wall is at t = 62.5 and the top at
    // about 41.7, so the ray leaves through the top.
    float t = 1e30f;
    if (d.x > 1e-9f) t = std::min(t, (b.xMax() - o.x) / d.x);
    if (d.x < -1e-9f) t = std::min(t, (b.xMin() - o.x) / d.x);
    if (d.y > 1e-9f) t = std::min(t, (b.yMax() - o.y) / d.y);
    if (d.y < -1e-9f) t = std::min(t, (b.yMin() - o.y) / d.y);
    return t < 1e29f ? o + d * std::max(0.0f, t) : o;
}

}  // namespace

void UIPainter::Begin() {
    // There is a single start index, so Begin and End pairs must not nest: an inner Begin would
    // make the outer End miss its earlier vertices.
    vtxStart = list.VtxBuffer.Size;
}

void UIPainter::End() {
    for (int i = vtxStart; i < list.VtxBuffer.Size; ++i) {
        ImDrawVert& v = list.VtxBuffer[i];
        // The position is turned back to y up before the matrix is applied. Running this twice
        // over the same vertices would transform them twice.
        Vector4 s = matrix * Vector4(v.pos.x, -v.pos.y, 0.0f, 1.0f);
        // A w close to zero is replaced so that the division stays finite. For a plain 2D matrix w
        // is 1 and the division changes nothing.
        float w = std::fabs(s.w) > 1e-6f ? s.w : 1e-6f;
        v.pos = {s.x / w, screenHeight - s.y / w};
    }
}

void UIPainter::Shape(SpriteShape shape, Rect b, Color color, float param) {
    if (color.a <= 0.0f || b.width <= 0.0f || b.height <= 0.0f) return;
    ImU32 col = ToU32(color);
    Begin();
    switch (shape) {
        case SpriteShape::Rect:
            // ImGui wants the corner with the smaller coordinates first, and after the flip that
            // is the one at yMax.
            list.AddRectFilled(P(b.xMin(), b.yMax()), P(b.xMax(), b.yMin()), col);
            break;
        case SpriteShape::RoundedRect: {
            // For this shape param is a radius in local units, not a fraction. It is capped at
            // half the shorter side: 80 in a 300 by 120 box becomes 60.
            float radius = std::min(param, std::min(b.width, b.height) * 0.5f);
            list.AddRectFilled(P(b.xMin(), b.yMax()), P(b.xMax(), b.yMin()), col, radius);
            break;
        }
        case SpriteShape::Ring: {
            float t = std::clamp(param > 0.0f ? param : 0.2f, 0.01f, 1.0f);
            float rx = b.width * 0.5f, ry = b.height * 0.5f;
            Vector2 c = b.center();
            // The ring is a stroke along the middle of its band. With radius 50 and t 0.2 the line
            // runs at radius 45 and is 10 wide, covering 40 to 50.
            Rect mid{c.x - rx * (1 - t * 0.5f), c.y - ry * (1 - t * 0.5f), b.width * (1 - t * 0.5f),
                     b.height * (1 - t * 0.5f)};
            auto pts = Outline(SpriteShape::Circle, mid, 0);
            std::vector<ImVec2> im;
            for (auto& p : pts)
                im.push_back(P(p.x, p.y));
            list.AddPolyline(im.data(), static_cast<int>(im.size()), col, ImDrawFlags_Closed,
                             std::min(rx, ry) * t);
            break;
        }
        case SpriteShape::Star: {
            auto pts = Outline(shape, b, param);
            Vector2 c = b.center();
            // A star is concave, which the convex fill cannot handle, so it is cut into triangles
            // around the centre.
            for (size_t i = 0; i < pts.size(); ++i) {
                Vector2 a = pts[i], d = pts[(i + 1) % pts.size()];
                list.AddTriangleFilled(P(c.x, c.y), P(a.x, a.y), P(d.x, d.y), col);
            }
            break;
        }
        default: {
            auto pts = Outline(shape, b, param);
            std::vector<ImVec2> im;
            // Outline runs counter-clockwise as seen on screen, while ImGui's anti-aliased convex
            // fill expects clockwise points; hence the reversed walk.
            for (auto it = pts.rbegin(); it != pts.rend(); ++it)
                im.push_back(P(it->x, it->y));
            list.AddConvexPolyFilled(im.data(), static_cast<int>(im.size()), col);
            break;
        }
    }
    End();
}

void UIPainter::SpriteShapes(const Sprite* sprite, Rect r, Color color) {
    if (!sprite || sprite->layers.empty()) {
        Shape(SpriteShape::Rect, r, color, 0);
        return;
    }
    // Layers are painted in list order, so later ones cover earlier ones.
    for (const SpriteLayer& l : sprite->layers)
        Shape(l.shape, LayerBox(l, r), color * l.color, l.param);
}

void UIPainter::FilledSprite(const Sprite* sprite, Rect r, Color color, Image::FillMethod method, int origin,
                             float amount, bool clockwise) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    static const Sprite plain{"", {1, 1}, {SpriteLayer{}}};
    // Swapping in a one-layer sprite lets the fills below loop over layers without a separate case
    // for a missing one.
    if (!sprite || sprite->layers.empty()) sprite = &plain;
    if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
        // Rectangular layers shrink to the filled part; others are clipped by a scissor rectangle.
        Rect part = r;
        if (method == Image::FillMethod::Horizontal) {
            part.width = r.width * amount;
            // The filled part starts at the left unless moved here. A quarter of a rectangle from
            // -100 to 100 is 50 wide, and with origin Right it begins at x = 50.
            if (origin == Image::Right) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * amount;
            if (origin == Image::Top) part.y = r.yMax() - part.height;
        }
        // Clip rectangles are needed in screen pixels now, whereas vertices stay local until End,
        // so the corners are mapped by hand. Taking min and max puts them in order again when the
        // matrix mirrors an axis.
        Vector3 a = matrix.MultiplyPoint({part.xMin(), part.yMin(), 0});
        Vector3 b = matrix.MultiplyPoint({part.xMax(), part.yMax(), 0});
        ImVec2 cmin{std::min(a.x, b.x), screenHeight - std::max(a.y, b.y)};
        ImVec2 cmax{std::max(a.x, b.x), screenHeight - std::min(a.y, b.y)};
        for (const SpriteLayer& l : sprite->layers) {
            Rect box = LayerBox(l, r);
            if (l.shape == SpriteShape::Rect || l.shape == SpriteShape::RoundedRect) {
                // The layer is cut to its overlap with the filled part and drawn as a smaller box,
                // so a rounded layer has round corners at the cut edge too. A layer wholly outside
                // the part draws nothing.
                float x0 = std::max(box.xMin(), part.xMin()), x1 = std::min(box.xMax(), part.xMax());
                float y0 = std::max(box.yMin(), part.yMin()), y1 = std::min(box.yMax(), part.yMax());
                if (x1 > x0 && y1 > y0)
                    Shape(l.shape, Rect{x0, y0, x1 - x0, y1 - y0}, color * l.color, l.param);
            } else {
                // Passing true intersects with the clip rectangle already in force, so a fill
                // cannot paint outside an enclosing one.
                list.PushClipRect(cmin, cmax, true);
                Shape(l.shape, box, color * l.color, l.param);
                list.PopClipRect();
            }
        }
        return;
    }
    // Radial fills sweep around a centre (the box centre, an edge middle or a corner).
    float sweep = method == Image::FillMethod::Radial360   ? 360.0f
                  : method == Image::FillMethod::Radial180 ? 180.0f
                                                           : 90.0f;
    Vector2 center = r.center();
    float start = 0.0f;
    // Wraps the origin into 0 to 3 so that it can index the tables; -1 becomes 3, which a bare
    // remainder would not do.
    int o = ((origin % 4) + 4) % 4;
    if (method == Image::FillMethod::Radial360) {
        static const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        start = starts[o];
    } else if (method == Image::FillMethod::Radial180) {
        // Edge middles in the order bottom, left, top, right. The start angles suit a clockwise
        // sweep: from the bottom edge it runs from 180 degrees over the top to 0.
        static const Vector2 edges[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        static const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        center = {r.x + edges[o].x * r.width, r.y + edges[o].y * r.height};
        start = starts[o];
        // The opposite sweep covers the same half but has to begin at its other end.
        if (!clockwise) start += 180.0f;
    } else {
        // Corners in the order lower left, upper left, upper right, lower right. Clockwise from
        // the lower left the sweep goes from 90 degrees down to 0; the other way it starts at 0.
        static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float starts[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        center = {r.x + corners[o].x * r.width, r.y + corners[o].y * r.height};
        start = starts[o];
        if (!clockwise) start -= 90.0f;
    }
    // With y up, positive angles run counter-clockwise. A quarter of a clockwise full circle is
    // -90, so from the bottom it opens towards the left.
    float signedSweep = (clockwise ? -1.0f : 1.0f) * sweep * amount;
    // The centre belongs to the whole rectangle rather than to the layer, so the layers are cut
    // along the same lines.
    for (const SpriteLayer& l : sprite->layers)
        RadialLayer(l, LayerBox(l, r), color * l.color, center, start, signedSweep);
}

void UIPainter::RadialLayer(const SpriteLayer& layer, Rect box, Color color, Vector2 center, float startDeg,
                            float sweepDeg) {
    if (color.a <= 0.0f || box.width <= 0.0f || box.height <= 0.0f) return;
    // Circles, rings and boxes have exact exits; the other shapes go through their outline.
    bool round = layer.shape == SpriteShape::Circle || layer.shape == SpriteShape::Ring;
    // Rounded boxes count as plain ones here, so a radial fill gives them square corners.
    bool boxy = layer.shape == SpriteShape::Rect || layer.shape == SpriteShape::RoundedRect;
    std::vector<Vector2> outline;
    if (!round && !boxy) outline = Outline(layer.shape, box, layer.param);
    bool ring = layer.shape == SpriteShape::Ring;
    Rect in{};
    if (ring) {
        // The same thickness rule as in Shape, used to find the hole: with t 0.2 the inner ellipse
        // is 80 percent of the outer one.
        float t = std::clamp(layer.param > 0.0f ? layer.param : 0.2f, 0.01f, 1.0f);
        Vector2 c = box.center();
        in = {c.x - box.width * 0.5f * (1 - t), c.y - box.height * 0.5f * (1 - t), box.width * (1 - t),
              box.height * (1 - t)};
    }
    auto exit = [&](Vector2 d) {
        if (round) return EllipseExit(box, center, d);
        if (boxy) return BoxExit(box, center, d);
        return RayExit(outline, center, d);
    };
    // Wedges span about 4 degrees, and there are at least two. A sweep of 90 gives 22, one of 10
    // gives two of 5 degrees each.
    int steps = std::max(2, static_cast<int>(std::fabs(sweepDeg) / 4.0f));
    ImU32 col = ToU32(color);
    // The font texture's white pixel leaves the vertex colour unchanged, so these triangles can
    // share a draw command with text.
    ImVec2 uv = list._Data->TexUvWhitePixel;
    // Must come before PrimReserve, which grows the vertex buffer at once; a start index taken
    // afterwards would leave the wedges untransformed.
    Begin();
    int quads = steps;
    // The reservation has to match what the loop writes exactly: six indices and four vertices a
    // wedge.
    list.PrimReserve(quads * 6, quads * 4);
    auto vtx = [&](Vector2 p) { list.PrimWriteVtx(P(p.x, p.y), uv, col); };
    for (int k = 0; k < steps; ++k) {
        // Angles are computed from k rather than summed up, so the end of one wedge equals the
        // start of the next and no crack opens between them.
        float a0 = (startDeg + sweepDeg * k / steps) * 3.14159265f / 180.0f;
        float a1 = (startDeg + sweepDeg * (k + 1) / steps) * 3.14159265f / 180.0f;
        Vector2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        // Only a ring has an inner edge. For other shapes both inner points are the centre, and
        // the quad shrinks to a triangle.
        Vector2 o0 = ring ? EllipseExit(in, center, d0) : center;
        Vector2 o1 = ring ? EllipseExit(in, center, d1) : center;
        Vector2 e0 = exit(d0), e1 = exit(d1);
        // Read before the vertices are written, because each write advances the current index.
        auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
        vtx(o0);
        vtx(e0);
        vtx(e1);
        vtx(o1);
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 3));
    }
    End();
}

void UIPainter::Text(std::string_view text, Rect r, float size, Color color, TextAnchor alignment, bool wrap,
                     bool bold, Color outline) {
    if (!font || text.empty() || color.a <= 0.0f || size <= 0.0f) return;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    float wrapWidth = wrap ? std::max(r.width, 1.0f) : 0.0f;
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so row 1 and
    // column 2.
    int a = static_cast<int>(alignment);
    int col = a % 3, row = a / 3;
    // Lay out line by line so each line can be centred or right-aligned on its own.
    struct Line {
        const char* b;
        const char* e;
        float w;
    };
    std::vector<Line> lines;
    const char* s = begin;
    while (s < end) {
        const char* nl = static_cast<const char*>(memchr(s, '\n', static_cast<size_t>(end - s)));
        const char* lineEnd = nl ? nl : end;
        const char* p = s;
        while (p < lineEnd) {
            const char* brk =
                wrap ? font->CalcWordWrapPositionA(size / font->FontSize, p, lineEnd, wrapWidth) : lineEnd;
            // When not even one character fits, a byte is taken anyway; otherwise p would never
            // advance and the loop would not end.
            if (brk == p) brk = p + 1;
            // The range is already a single line, so it is measured without a wrap limit.
            ImVec2 sz = font->CalcTextSizeA(size, FLT_MAX, 0.0f, p, brk);
            lines.push_back({p, brk, sz.x});
            p = brk;
            // Spaces at a break are dropped so that the next line starts with its word and aligns
            // properly.
            while (p < lineEnd && *p == ' ')
                ++p;
        }
        // An empty line still needs its height: "a", two newlines and "b" make three lines. A
        // single newline at the very end adds none.
        if (s == lineEnd) lines.push_back({s, s, 0.0f});
        s = nl ? nl + 1 : end;
    }
    float lineHeight = size;
    float total = lineHeight * static_cast<float>(lines.size());
    // Paint space: y down from the top of the rectangle at -yMax.
    float top = -r.yMax();
    // The offset goes negative when the text is too tall: 72 in a height of 60 gives -6, so it
    // spills evenly above and below.
    if (row == 1) top += (r.height - total) * 0.5f;
    if (row == 2) top += r.height - total;
    Begin();
    auto draw = [&](float dx, float dy, ImU32 c) {
        float y = top;
        for (auto& l : lines) {
            float x = r.xMin();
            if (col == 1) x += (r.width - l.w) * 0.5f;
            if (col == 2) x += r.width - l.w;
            if (l.e > l.b) list.AddText(font, size, {x + dx, y + dy}, c, l.b, l.e);
            y += lineHeight;
        }
    };
    if (outline.a > 0.0f) {
        // The outline is four copies of the text shifted by 6 percent of its size, at least 1, so
        // size 36 shifts by 2.16. They go first so that the text covers their middle.
        float o = std::max(1.0f, size * 0.06f);
        ImU32 oc = ToU32(outline);
        draw(-o, 0, oc);
        draw(o, 0, oc);
        draw(0, -o, oc);
        draw(0, o, oc);
    }
    ImU32 c = ToU32(color);
    draw(0, 0, c);
    // Bold is a second copy slightly to the right; line widths are measured without that shift.
    if (bold) draw(std::max(1.0f, size * 0.03f), 0, c);
    End();
}
