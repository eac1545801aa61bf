/*
 * Brings the booted game to the point where the hero faces the sparring dummy, then gives fight
 * tests ways to add fighters, set their hit points and read their animation. SetUp fills hero and
 * dummy, so it has to succeed before a test or SendHeroAway touches them. StateLog builds on
 * State: sampled every frame, it turns the animator's state into a list of timed entries that
 * Entered and FirstTime search.
 */
#include "tests/game/fight/SparFixture.h"

#include "combat/CharacterCombatManager.h"
#include "combat/CharacterStats.h"
#include "combat/PlayerManager.h"
#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "content/spar/SparringGround.h"
#include "content/spar/SparringPartner.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace {
// An animator state can only be asked whether it has a given name, so State tries these in turn. A
// state missing here reads as empty, and StateLog does not record it.
const char* const kStates[] = {
    "Idle",   "Walk",   "Run",        "None",       "Dash",       "Punch1",          "Punch2",
    "Punch3", "Punch4", "PowerPunch", "Damage",     "DamageBack", "StandUpFaceDown", "StandUpFaceUp",
    "Revive", "Skill1", "Skill2",     "Skill2Hold", "Skill3",     "Skill4",          "Skill4Hold"};
}  // namespace

void SparFixture::SetUp() {
    // The loading screen, then frame by frame until the situation is entered: the hero punches from then on.
    game.Step(5.0f);
    // Polling frame by frame catches the dummy on the frame it appears. After 120 frames without
    // one, dummy stays null and the assertion below reports it.
    for (int frame = 0; frame < 120 && !dummy; ++frame) {
        game.StepFrames(1);
        game.world().MakeCurrent();
        dummy = SparringGround::Dummy(game.world());
    }
    ASSERT_NE(dummy, nullptr) << "the spar start situation placed no dummy";
    ASSERT_NE(GameManager::i, nullptr);
    hero = GameManager::i->player;
    ASSERT_NE(hero, nullptr);
    // The dummy starts (loading its stats) on the next frame; the hero's first blow lands later.
    game.StepFrames(2);
}

void SparFixture::RunGame(double seconds) {
    const double end = Time::time() + seconds;
    // Slow motion adds less game time per frame, so the clock decides when to stop. The 1e-6 keeps
    // rounding from costing an extra frame, and the cap of 36000 frames ends the loop if game time
    // stands still.
    for (int frame = 0; frame < 60 * 600 && Time::time() < end - 1e-6; ++frame)
        game.StepFrames(1);
}

SparringPartner* SparFixture::AddFighter(Vector3 relative, float yawDegrees, bool punchBack) {
    SparringPartner* f = SparringGround::PlaceFighter(game.world(), SparringGround::kCenter + relative,
                                                      Quaternion::Euler(0, yawDegrees, 0), punchBack);
    game.StepFrames(2);
    return f;
}

std::string SparFixture::State(CharacterManager* character) {
    Animator* anim = character ? character->anim : nullptr;
    if (!anim) return {};
    // During a fade the state being entered counts, so a punch is reported from the start of its
    // fade.
    const AnimatorStateInfo info =
        anim->IsInTransition(0) ? anim->GetNextAnimatorStateInfo(0) : anim->GetCurrentAnimatorStateInfo(0);
    for (const char* name : kStates)
        if (info.IsName(name)) return name;
    return {};
}

CharacterCombatManager& SparFixture::Combat(CharacterManager* character) {
    return *character->characterCombatManager;
}

CharacterStats& SparFixture::Stats(CharacterManager* character) {
    return *character->characterStats;
}

ToggleRagdoll* SparFixture::Ragdoll(CharacterManager* character) {
    return character->characterSkin ? character->characterSkin->toggleRagdoll : nullptr;
}

void SparFixture::SetHp(CharacterManager* character, double hp, double hpMax) {
    // Base and maximum agree with no buff between them. hp is stored as given, not clamped to
    // hpMax.
    BaseStats& s = Stats(character).baseStats;
    s.hpBase = hpMax;
    s.hpBuffAmount = 0;
    s.hpMax = hpMax;
    s.hpCurrent = hp;
}

void SparFixture::SendHeroAway() {
    hero->Teleport(SparringGround::kCenter + Vector3(1200.0f, 0.0f, -1200.0f));
    hero->transform()->SetRotation(Quaternion::Euler(0, 225, 0));
    game.StepFrames(1);
    ASSERT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the hero landed a blow before it left";
}

void StateLog::Sample() {
    const std::string now = SparFixture::State(character);
    if (now == last) return;
    // An unlisted state also replaces last, so Punch1, then an unlisted state, then Punch1 gives
    // two entries, while a restart of Punch1 with no other state sampled between gives one.
    last = now;
    if (!now.empty()) entries.emplace_back(now, Time::time());
}

std::vector<std::string> StateLog::Entered(std::string_view prefix) const {
    std::vector<std::string> out;
    // "Punch" finds Punch1 to Punch4 but not PowerPunch; the default empty prefix finds every
    // entry.
    for (const auto& e : entries)
        if (e.first.starts_with(prefix)) out.push_back(e.first);
    return out;
}

double StateLog::FirstTime(std::string_view state) const {
    for (const auto& e : entries)
        if (e.first == state) return e.second;
    return -1.0;
}
