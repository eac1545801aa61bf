#pragma once
// The profile panel: the player picks a display name from the suggestions of a country (or a random one)
// and a country from the flags. The first change is free; after it the confirm button stays locked until
// a rewarded advert unlocks one more, whatever the day. A countdown to local midnight is shown.
#include <string>
#include <vector>

#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/data/DataName.h"
#include "platform/runtime/Component.h"

class Button;
class ConfirmChangeInfoUI;
class RecyclingList;
class Text;

class ChangeInfoUi : public Component {
public:
    std::string tempName;
    std::string tempRegion;
    Text* timeText = nullptr;
    GameObject* objectFlagSet = nullptr;  // child 0 the flag, child 1 the code
    GameObject* objectNameSet = nullptr;  // child 0 the name
    GameObject* objectChooseName = nullptr;
    GameObject* objectChooseRegion = nullptr;
    Button* closeBtn = nullptr;
    Button* confirmBtn = nullptr;
    Button* confirmAdsBtn = nullptr;
    Button* randomInfoBtn = nullptr;
    Button* openNameBtn = nullptr;    // opens the name picker
    Button* openRegionBtn = nullptr;  // opens the country picker
    ConfirmChangeInfoUI* confirmChangeInfoUI = nullptr;
    GameObject* popupName = nullptr;
    GameObject* popupRegion = nullptr;
    GameObject* objFreeChangeName = nullptr;
    GameObject* objAdsChangeName = nullptr;
    RecyclingList* listRegion = nullptr;  // rows of the country picker
    RecyclingList* listName = nullptr;    // rows of the name picker
    int cellsPerRow = 3;
    GameObject* uiLeaderboard = nullptr;  // shown again when this panel closes

    const PrefInt isChanged{SavedKeys::ChangedInfo};

    // The name the player shows now: the own entry's chosen name, else the service's player name; the
    // stored choice while the own entry is not loaded.
    static std::string CurrentDisplayName();

    void ControlPopupName(bool show);
    void ControlPopupRegion(bool show);
    void RefreshButtons();
    void RandomName();
    void ChooseRegion(const std::string& code);
    void ChooseName(const std::string& name);
    void Close();
    void Confirm();
    void ConfirmOk();
    void UnlockByAdvert();
    const std::vector<DataName>& Suggestions() const { return suggestions; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowChosenName();
    void ShowChosenRegion();
    std::vector<DataName> suggestions;
    bool bound = false;
};
