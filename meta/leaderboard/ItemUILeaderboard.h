#pragma once
// One row of the leaderboard panel, or the player's own row pinned below it (isYour). A list row shows
// the entry of its index on the panel's current page when the recycling list asks.
#include "platform/runtime/Component.h"
#include "platform/ui/RecyclingList.h"

class Button;
class Image;
class Text;
struct Result;

class ItemUILeaderboard : public Component, public IRecyclingItem {
public:
    Image* bgCard = nullptr;
    Image* iconHair = nullptr;
    Image* iconHand = nullptr;
    Image* imageRanking = nullptr;  // the medal of the first three places
    Text* textRanking = nullptr;
    Text* playerName = nullptr;
    Image* ic_flag = nullptr;
    Image* ic_rank = nullptr;  // the ranking's icon
    Text* txtNameRank = nullptr;
    Text* score = nullptr;
    Button* fightBtn = nullptr;
    bool isYour = false;

    void onUpdateItem(int index) override;
    // Shows entry `position` (0-based, in the shown list) of the panel's ranking.
    void Show(int position, const Result& entry);
    // The own row from the player's entry, look and local score; left as it was without the entry.
    void ShowOwn();
};
