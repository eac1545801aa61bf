/*
 * Shows a long list through a small pool of rows that are rebound as the scroll offset changes.
 * UpdateRows is the centre: it grows the pool through EnsurePool, derives the first index from the
 * offset and calls Show for rows whose index changed, or for every pooled row when forced.
 * LateUpdate polls it without force, while Start, SetCount and Refresh force it.
 */
#include "platform/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

ScrollRect* RecyclingList::scroll() const {
    return GetComponent<ScrollRect>();
}

void RecyclingList::Start() {
    UpdateRows(true);
}

void RecyclingList::SetCount(int n) {
    itemCount = std::max(0, n);
    ScrollRect* s = scroll();
    if (s && s->content) {
        // No padding follows the last row: 3 items of 100 with spacing 10 and padding 20 give 20 +
        // 300 + 20 = 340.
        float length = padding + itemCount * itemSize + std::max(0, itemCount - 1) * spacing;
        if (s->vertical)
            s->content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, length);
        else
            s->content->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, length);
        // Must follow the resize, because MaxScrollOffset reads the content's size; a shorter list
        // pulls the offset back.
        s->SetScrollOffset(std::min(s->scrollOffset(), s->MaxScrollOffset()));
    }
    UpdateRows(true);
}

void RecyclingList::Refresh() {
    UpdateRows(true);
}

void RecyclingList::ScrollTo(int index) {
    // The offset is clamped, so late items stop short of the start: with 10 unpadded items of 100
    // in a view of 500, index 8 asks for 800 and gets 500.
    if (ScrollRect* s = scroll()) s->SetScrollOffset(padding + index * (itemSize + spacing));
    UpdateRows(false);
}

void RecyclingList::LateUpdate() {
    UpdateRows(false);
}

void RecyclingList::EnsurePool() {
    ScrollRect* s = scroll();
    if (!s || !s->content || !createRow) return;
    RectTransform* view = s->viewRect();
    float viewLength = s->vertical ? view->size().y : view->size().x;
    float stride = std::max(1.0f, itemSize + spacing);
    // The extra row covers partly visible rows at both ends: a view of 500 with stride 100 needs 5
    // + 1 = 6.
    size_t needed = static_cast<size_t>(std::ceil(viewLength / stride)) + 1;
    needed = std::min(needed, static_cast<size_t>(std::max(itemCount, 0)));
    while (rows.size() < needed) {
        RectTransform* rt = createRow(s->content);
        if (!rt) {
            Log::Error("[ui] {}: the row factory returned nothing", name());
            return;
        }
        if (s->vertical) {
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetSizeDelta({rt->sizeDelta().x, itemSize});
        } else {
            rt->SetAnchors({0, 0}, {0, 1});
            rt->SetPivot({0, 0.5f});
            rt->SetSizeDelta({itemSize, rt->sizeDelta().y});
        }
        // -2 equals neither an item index nor the hidden -1, so the next UpdateRows calls Show
        // even if only to hide the row.
        rows.push_back({rt, -2});
    }
}

void RecyclingList::Show(Row& row, int index) {
    row.index = index;
    if (index < 0) {
        row.rt->gameObject()->SetActive(false);
        return;
    }
    ScrollRect* s = scroll();
    float pos = padding + index * (itemSize + spacing);
    if (s->vertical)
        row.rt->SetAnchoredPosition({0, -pos});
    else
        row.rt->SetAnchoredPosition({pos, 0});
    row.rt->gameObject()->SetActive(true);
    RectTransform* rt = row.rt;
    onUpdateItem.Invoke(index, rt);
    for (auto& c : rt->gameObject()->AllComponents())
        if (auto* item = dynamic_cast<IRecyclingItem*>(c.get())) item->onUpdateItem(index);
}

void RecyclingList::UpdateRows(bool force) {
    ScrollRect* s = scroll();
    if (!s || !s->content) return;
    EnsurePool();
    if (rows.empty()) return;
    float stride = std::max(1.0f, itemSize + spacing);
    int first = static_cast<int>(std::floor(std::max(0.0f, s->scrollOffset() - padding) / stride));
    int n = static_cast<int>(rows.size());
    first = std::clamp(first, 0, std::max(0, itemCount - n));
    // Row k of the pool shows the one index in [first, first + n) congruent to k, so a row that stays
    // visible keeps its item and only the rows that wrapped around are asked again.
    for (int k = 0; k < n; ++k) {
        // With n = 4 and first = 5, rows 0 to 3 show 8, 5, 6 and 7; at first = 6 only row 1
        // changes, from 5 to 9. Adding n before the second % corrects the negative remainder C++
        // gives when k < first.
        int index = first + ((k - first) % n + n) % n;
        // Happens when the pool, which never shrinks, has more rows than there are items.
        if (index >= itemCount) index = -1;
        if (force || rows[k].index != index) Show(rows[k], index);
    }
}

RectTransform* RecyclingList::RowFor(int index) const {
    // Hidden rows hold negative indexes, so the sign check stops RowFor(-1) from returning one.
    for (auto& r : rows)
        if (r.index == index && index >= 0) return r.rt;
    return nullptr;
}

std::vector<int> RecyclingList::ShownIndexes() const {
    std::vector<int> out;
    for (auto& r : rows)
        out.push_back(r.index < 0 ? -1 : r.index);
    return out;
}
