/*
 * Binds a recycled row of name cells to a slice of the owner's suggestions and rewires each button
 * to the name its cell now shows.
 */
#include "meta/leaderboard/RowName.h"

#include "meta/leaderboard/ChangeInfoUi.h"
#include "meta/leaderboard/NameItem.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void RowName::onUpdateItem(int index) {
    // Taken again on each update so the row follows the owner's current list; without an owner the
    // last copy stays in use.
    if (owner) dataNames = owner->Suggestions();
    const int k = static_cast<int>(nameItems.size());
    for (int cell = 0; cell < k; ++cell) {
        NameItem* item = nameItems[static_cast<size_t>(cell)];
        if (!item) continue;
        const int at = index * k + cell;
        const bool shown = at >= 0 && at < static_cast<int>(dataNames.size());
        item->gameObject()->SetActive(shown);
        if (!shown) continue;
        const std::string name = dataNames[static_cast<size_t>(at)].Name;
        if (item->namePlayer) item->namePlayer->text = name;
        if (item->nameBtn) {
            item->nameBtn->SetInteractable(!owner || owner->tempName != name);
            item->nameBtn->onClick.RemoveAllListeners();
            // The name is captured by value, because dataNames is replaced on a later update.
            item->nameBtn->onClick.AddListener([this, name] {
                if (owner) owner->ChooseName(name);
            });
        }
    }
}
