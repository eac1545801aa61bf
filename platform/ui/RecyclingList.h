#pragma once
// A long list shown with a few rows: as the scroll rect on the same object scrolls, the rows that leave
// the viewport are moved to the other end and asked to show their new item. Each row shows one index at
// a time; onUpdateItem(index, row) is called (and IRecyclingItem::onUpdateItem on the row's components)
// whenever a row starts showing an index, and for every visible row on Refresh.
#include <functional>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/UIEvent.h"

class RectTransform;
class ScrollRect;

class IRecyclingItem {
public:
    virtual ~IRecyclingItem() = default;
    virtual void onUpdateItem(int index) = 0;
};

class RecyclingList : public Component {
public:
    // Builds one row under the content; its pivot and anchors are set by the list.
    std::function<RectTransform*(RectTransform* content)> createRow;
    UIEvent<int, RectTransform*> onUpdateItem;
    float itemSize = 100.0f;  // along the scrolled axis, canvas units
    float spacing = 0.0f;
    float padding = 0.0f;  // before the first row

    int count() const { return itemCount; }
    // Sets the number of items, resizes the content, and refreshes every visible row.
    void SetCount(int count);
    // Asks every visible row for its item again.
    void Refresh();
    // Brings an item to the start of the viewport.
    void ScrollTo(int index);
    // Row showing the index, or nullptr when it is not visible.
    RectTransform* RowFor(int index) const;
    // The index each pooled row shows (-1 when hidden), in pool order.
    std::vector<int> ShownIndexes() const;
    size_t poolSize() const { return rows.size(); }

    void Start() override;
    void LateUpdate() override;

private:
    struct Row {
        RectTransform* rt;
        int index;
    };
    ScrollRect* scroll() const;
    void EnsurePool();
    void UpdateRows(bool force);
    void Show(Row& row, int index);
    std::vector<Row> rows;
    int itemCount = 0;
};
