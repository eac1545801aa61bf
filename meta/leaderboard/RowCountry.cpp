/*
 * Binds a recycled row of country cells to whatever index the list passes in: each cell looks up
 * its region through the manager, shows or hides itself, and hands a press back to the owning
 * panel.
 */
#include "meta/leaderboard/RowCountry.h"

#include "meta/leaderboard/ChangeInfoUi.h"
#include "meta/leaderboard/CountryItems.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RowCountry::onUpdateItem(int index) {
    LeaderboardsManager* manager = LeaderboardsManager::i;
    const int k = static_cast<int>(countryItems.size());
    for (int cell = 0; cell < k; ++cell) {
        CountryItems* item = countryItems[static_cast<size_t>(cell)];
        if (!item) continue;
        // With 4 cells, row 2 cell 1 asks for region 2 * 4 + 1 = 9. A null answer, for an index
        // past the list or without a manager, hides the cell.
        const RegionInfo* region = manager ? manager->GetInfoRegionByIndex(index * k + cell) : nullptr;
        item->gameObject()->SetActive(region != nullptr);
        if (!region) continue;
        std::string code = region->nameRegion;
        if (item->ic_flag) item->ic_flag->SetSprite(region->icon);
        if (item->nameFlag) {
            std::string upper = code;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            item->nameFlag->text = upper;
        }
        if (item->countryBtn) {
            item->countryBtn->SetInteractable(!owner || owner->tempRegion != code);
            // The same cell serves other countries as the list scrolls, so the previous listener
            // must go, or one press would also choose the country shown earlier.
            item->countryBtn->onClick.RemoveAllListeners();
            // The flag picture's name is the code the player picks.
            const std::string picked = region->icon ? region->icon->name : code;
            item->countryBtn->onClick.AddListener([this, picked] {
                if (owner) owner->ChooseRegion(picked);
            });
        }
    }
}
