/*
 * Swaps the parts of a body and keeps its trails and dissolve effect in step. ChooseData picks the
 * body set; both the Change and the Test methods for a part then end in TestItem, which removes
 * the old object and has SkinController::RootBone build the new one on the bones of baseSkinned.
 * The Change path goes on to refresh the dissolve effect, the Test path does not. Methods for a
 * single part do not choose a set themselves: while data is null they leave the part alone, so
 * ChangeSkin or TestSkin normally comes first.
 */
#include "combat/skins/CharacterSkinManager.h"

#include <functional>
#include <string>

#include "combat/CharacterManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/SkinController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "presentation/glow/Dissovling.h"

namespace {
// Depth first, starting with t itself; the descent continues below kept and rejected objects
// alike.
void Collect(Transform* t, std::vector<GameObject*>& out, const std::function<bool(GameObject*)>& keep) {
    if (keep(t->gameObject())) out.push_back(t->gameObject());
    for (Transform* child : t->children())
        Collect(child, out, keep);
}

// Depth first, parent before children, so among several objects of that name the first in child
// order wins. Null when there is none.
GameObject* FindNamed(Transform* t, std::string_view name) {
    if (t->name() == name) return t->gameObject();
    for (Transform* child : t->children())
        if (GameObject* found = FindNamed(child, name)) return found;
    return nullptr;
}
}  // namespace

void CharacterSkinManager::Awake() {
    if (!characterManager) characterManager = GetComponentInParent<CharacterManager>();
    if (!dissovling) dissovling = GetComponent<Dissovling>();
    if (!toggleRagdoll) toggleRagdoll = GetComponent<ToggleRagdoll>();
    // Emptied first, so that a second call does not list the trails twice.
    punchTrail.clear();
    Collect(transform(), punchTrail, [](GameObject* go) { return go->CompareTag("PunchTrail"); });
}

const BodyData* CharacterSkinManager::GetdataSkin(TypeBody bodyType, int id) const {
    SkinController* skins = SkinController::i(world());
    if (!skins) return nullptr;
    switch (bodyType) {
        case TypeBody::brawnixEnemy:
            return skins->GetBrawnixEnemyBody(id);
        case TypeBody::invicible:
            // There is a single set of this type, so id is ignored.
            return skins->GetInvicibleBody();
        case TypeBody::brawnix:
            return skins->GetBrawnixBody(id);
        case TypeBody::boss:
            return nullptr;
    }
    return nullptr;
}

void CharacterSkinManager::ChooseData() {
    // A set once chosen stays: changing type or idBody afterwards has no effect while data is set.
    // When no set is found data stays null, and the next call tries again.
    if (data) return;
    data = GetdataSkin(type, idBody);
    // Runs without a set too, so a boss still gets its hands looked up.
    FindHandPos();
}

void CharacterSkinManager::ChangeSkin(int idHair, int idShirt, int idHands, int idPants, int idShoes) {
    ChooseData();
    if (!data) {
        RefreshDissolve();
        return;
    }
    ChangeHair(idHair);
    ChangeShirt(idShirt);
    ChangeHands(idHands);
    ChangePants(idPants);
    ChangeShoes(idShoes);
}

void CharacterSkinManager::ChangeHair(int id) {
    if (data) ChangeItem(data->hair, id, hair);
}
void CharacterSkinManager::ChangeShirt(int id) {
    if (data) ChangeItem(data->shirt, id, shirt);
}
void CharacterSkinManager::ChangeHands(int id) {
    if (data) ChangeItem(data->hands, id, hands);
    // Outside the data check, so the trails follow the requested id even when the hands themselves
    // are kept.
    ShowHandTrail(id);
}
void CharacterSkinManager::ChangePants(int id) {
    if (data) ChangeItem(data->pants, id, pants);
}
void CharacterSkinManager::ChangeShoes(int id) {
    if (data) ChangeItem(data->shoes, id, shoes);
}

void CharacterSkinManager::ChangeItem(const std::vector<BodyPartModel>& itemList, int id,
                                      Ref<GameObject>& item) {
    if (TestItem(itemList, id, item)) RefreshDissolve();
}

void CharacterSkinManager::TestSkin(int idHair, int idShirt, int idHands, int idPants, int idShoes) {
    ChooseData();
    if (!data) return;
    TestHair(idHair);
    TestShirt(idShirt);
    TestHands(idHands);
    TestPants(idPants);
    TestShoes(idShoes);
}

void CharacterSkinManager::TestHair(int id) {
    if (data) TestItem(data->hair, id, hair);
}
void CharacterSkinManager::TestShirt(int id) {
    if (data) TestItem(data->shirt, id, shirt);
}
void CharacterSkinManager::TestHands(int id) {
    if (data) TestItem(data->hands, id, hands);
    ShowHandTrail(id);
}
void CharacterSkinManager::TestPants(int id) {
    if (data) TestItem(data->pants, id, pants);
}
void CharacterSkinManager::TestShoes(int id) {
    if (data) TestItem(data->shoes, id, shoes);
}

bool CharacterSkinManager::TestItem(const std::vector<BodyPartModel>& itemList, int id,
                                    Ref<GameObject>& item) {
    if (itemList.empty()) return false;
    // A list of 3 accepts ids 0 to 2; 3 or -1 is logged and the current part stays on.
    if (id < 0 || static_cast<size_t>(id) >= itemList.size()) {
        Log::Error("[skins] bodies.json: {} body set {} has no {} item {}; the part is kept", ToString(type),
                   idBody, ListName(itemList), id);
        return false;
    }
    SkinController* skins = SkinController::i(world());
    // Checked before the old part is touched, so every failure leaves the character dressed as it
    // was.
    if (!skins) return false;
    if (GameObject* old = item.get()) {
        // Out of the body at once: the mesh list refreshed right after must not see it.
        old->SetActive(false);
        old->transform()->SetParent(nullptr, false);
        world()->Destroy(old);
    }
    // The id is not compared with the part being worn, so asking for the same id again destroys
    // that part and builds a new one.
    item = skins->RootBone(baseSkinned, itemList[id], skinHolder ? skinHolder : transform());
    return true;
}

void CharacterSkinManager::ShowHandTrail(int id) {
    for (Transform* list : {trailLeftList, trailRightList}) {
        if (!list) continue;
        const auto& trails = list->children();
        // The child's position is its hand id: id 1 shows the second child of each list, and an id
        // without a child hides them all.
        for (size_t k = 0; k < trails.size(); ++k)
            trails[k]->gameObject()->SetActive(static_cast<int>(k) == id);
    }
}

void CharacterSkinManager::TurnOnTrail() {
    for (GameObject* trail : punchTrail)
        if (trail) trail->SetActive(true);
}

void CharacterSkinManager::TurnOffTrail() {
    for (GameObject* trail : punchTrail)
        if (trail) trail->SetActive(false);
}

void CharacterSkinManager::FindHandPos() {
    if (!leftHand) leftHand = FindNamed(transform(), "LeftHand");
    if (!rightHand) rightHand = FindNamed(transform(), "RightHand");
}

std::string CharacterSkinManager::ListName(const std::vector<BodyPartModel>& itemList) const {
    if (data) {
        // Compared by address, not content, so two lists with equal items are still told apart.
        if (&itemList == &data->hair) return "hair";
        if (&itemList == &data->shirt) return "shirt";
        if (&itemList == &data->hands) return "hands";
        if (&itemList == &data->pants) return "pants";
        if (&itemList == &data->shoes) return "shoes";
    }
    return "such";
}

bool CharacterSkinManager::HasBody() const {
    return hair || shirt || hands || pants || shoes;
}

void CharacterSkinManager::RefreshDissolve() {
    if (dissovling) dissovling->GetAllSkinnedMesh();
}
