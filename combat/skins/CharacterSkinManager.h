#pragma once
// Dresses one character (hero, bot, boss, crowd member, shop preview): five exchangeable parts grafted
// onto the character's shared skeleton from a body set. Sits on the character's body model, beside its
// dissolve effect; the body model's builder links the skeleton mesh and the holder parts go under.
#include <string>
#include <vector>

#include "core/TypeBody.h"
#include "core/data/BodyData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class CharacterManager;
class Dissovling;
class SkinnedMeshRenderer;
class ToggleRagdoll;

class CharacterSkinManager : public Component {
public:
    CharacterManager* characterManager = nullptr;
    // The body set in use; points into the world's SkinController. None for bosses.
    const BodyData* data = nullptr;
    Dissovling* dissovling = nullptr;
    // The ragdoll of the body, on the same object; absent on bodies that never fall (the crowd).
    ToggleRagdoll* toggleRagdoll = nullptr;
    std::vector<GameObject*> punchTrail;
    TypeBody type = TypeBody::brawnix;
    int idBody = 0;
    SkinnedMeshRenderer* baseSkinned = nullptr;
    Transform* skinHolder = nullptr;
    Ref<GameObject> hair, shirt, hands, pants, shoes;
    Ref<GameObject> leftHand, rightHand;
    // One child per hand id.
    Transform* trailLeftList = nullptr;
    Transform* trailRightList = nullptr;
    Transform* headPos = nullptr;
    Transform* resourcePos = nullptr;

    // Finds the character among the parents and every descendant tagged "PunchTrail".
    void Awake() override;

    // brawnixEnemy: row id of the bots' sets; invicible: the one translucent set; brawnix: row id of the
    // hero's sets; boss: none.
    const BodyData* GetdataSkin(TypeBody bodyType, int id) const;
    // Chooses the body set on first use, then changes the five parts in order. Without a set only the
    // dissolve effect's mesh list is refreshed.
    void ChangeSkin(int idHair, int idShirt, int idHands, int idPants, int idShoes);
    void ChangeHair(int id);
    void ChangeShirt(int id);
    // Also shows the hand trail of that id and hides the others.
    void ChangeHands(int id);
    void ChangePants(int id);
    void ChangeShoes(int id);
    // An id outside the list (logged) or an empty list keeps the current part; otherwise the part is replaced
    // by itemList[id] and the dissolve effect learns the new meshes.
    void ChangeItem(const std::vector<BodyPartModel>& itemList, int id, Ref<GameObject>& item);

    // The same, for previews: the dissolve effect is not told.
    void TestSkin(int idHair, int idShirt, int idHands, int idPants, int idShoes);
    void TestHair(int id);
    void TestShirt(int id);
    void TestHands(int id);
    void TestPants(int id);
    void TestShoes(int id);
    // True when the part changed.
    bool TestItem(const std::vector<BodyPartModel>& itemList, int id, Ref<GameObject>& item);

    void TurnOnTrail();
    void TurnOffTrail();
    // The descendants named "LeftHand" and "RightHand", each only while unset.
    void FindHandPos();

    // Whether any part has been put on (the hero's first stats computation builds the body otherwise).
    bool HasBody() const;

protected:
    void RefreshDissolve();

private:
    void ChooseData();
    void ShowHandTrail(int id);
    // Which of the body set's lists itemList is, for log lines.
    std::string ListName(const std::vector<BodyPartModel>& itemList) const;
};
