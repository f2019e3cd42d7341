/*
 * Turns one frame's contacts into changes of the players' state. A seat's hat is held in its
 * entity's tag with m_hasHat beside it; TakeHat and LoseHat change both together, and several
 * rules pick their victims by that tag, so a rule sees what earlier rules did in the same frame.
 * Slowing, freezing and knockback are only started here, by setting timers that Player::Update
 * counts down and ends. A hat is deleted when put on, so knocking it off creates a new one through
 * DropRealHat or DropFakeHat.
 */
#include "game/match/MatchRules.h"

#include <array>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "game/birds/CharacterClass.h"
#include "game/birds/CharacterData.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/PlayerTags.h"
#include "game/match/Hats.h"
#include "game/match/MatchController.h"
#include "game/match/MatchGlobals.h"
#include "game/match/Player.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;

constexpr const char* kHatTag = "GT_Hat";
constexpr const char* kKiwiParticleTag = "GT_Kiwi_Particle";
constexpr const char* kHoihoAreaTag = "GT_HoihoAOE";
constexpr const char* kTealChicksTag = "GT_TealChicks";
constexpr const char* kSparkleName = "TipareSpark";

constexpr std::array<const char*, 5> kFloorTags = {"Ground", "GeyserPlatform", "GeyserPlatform2", "Dragonfly",
                                                   "Dragonfly2"};
// Checked in this order; the first touched is the lava that pushes.
constexpr std::array<const char*, 3> kLavaTags = {"LavaFlowCollider1", "LavaFlowCollider2", "LavaCraterCollider"};

constexpr float kKnockbackTime = 0.5f;
constexpr float kLavaFactor = 0.5f;
// The same 2.0 that Player::UpdateHolds writes while the slow counts down; if the two differed,
// the speed would change again one frame after the contact.
constexpr float kSlowSpeed = 2.0f;
constexpr float kSlowTime = 5.0f;
constexpr float kFrozenTime = 1.0f;
constexpr float kRumbleStrength = 35000.0f;
constexpr float kRumbleTime = 0.3f;
constexpr float kDizzyRumbleTime = 1.0f;
// Player::UpdateHitWindow makes a seat dizzy from two hits in one window, so a single fire hit is
// enough by itself.
constexpr int kFireHits = 3;
// A dropped hat leaves from above the victim, nudged toward the middle.
constexpr float kDropNudge = 0.3f;
// Subtracted from y, because a smaller y is higher: a victim at y = 3 drops its hat from y = 1.5.
constexpr float kDropRise = 1.5f;
constexpr float kHatDropSpeed = 5.0f;
constexpr float kFakeHatDropSpeed = 4.0f;
constexpr float kDroppedFakeHatLifetime = 2.0f;

ENGINE::Entity* EntityOf(const Player& player) { return player.m_character->GetEntity(); }

float XOf(const ENGINE::Entity* entity)
{
    // An entity without a position counts as standing at x = 0, so the left or right tests still
    // give an answer.
    const auto at = PositionOf(entity);
    return at ? at->X : 0.0f;
}

// Without a current match this is false, so knocked-off hats still drop.
bool PointShown() { return CurrentMatch && CurrentMatch->m_pointShown; }

ENGINE::Entity* Touched(const ENGINE::Entity* entity, const char* tag)
{
    return FindContact(entity, tag, false).entity;
}

// Whether the entity's collider lists this very entity (not one of its name).
bool TouchesEntity(const ENGINE::Entity* entity, const ENGINE::Entity* other)
{
    if (!entity || !other || entity == other || !entity->GetCollider()) return false;
    for (const ENGINE::Entity* touched : entity->GetCollider()->GetTouchList())
        if (touched == other) return true;
    return false;
}

// Starts a knockback: side is +1 for right and -1 for left, and factor scales push and lift alike.
// The seat's flag and timer set here are what Player::UpdateKnockback reads to keep the bird busy
// and to return it to idle. A contact that lasts reloads the timer each frame, so the 0.5 s run
// from the last touch.
void Knockback(Player& victim, float side, float factor = 1.0f)
{
    CharacterClass& c = *victim.m_character;
    c.m_actionState = ACTION_KNOCKED_BACK;
    victim.m_knockedBack = true;
    victim.m_knockbackTimer = kKnockbackTime;
    c.m_animation.m_knockback = true;

    ENGINE::Entity* entity = EntityOf(victim);
    const auto at = PositionOf(entity);
    if (at) {
        ENGINE::Entity* effect = c.GetEffect("KnockbackPrefab");
        PlaceAt(effect, at->X, at->Y, at->Z);
        RestartAnimation(effect);
    }
    if (const CharacterData* bird = FindCharacter(c.m_characterType))
        Audio()->PlaySound(std::string("SFX_V_") + bird->voice + "_Knockback");
    // The lift is negated because up is negative y. With factor 0.5, as for lava, the bird gets
    // half the push and half the lift.
    SetVelocity(entity, side * c.m_knockbackPush * factor, -c.m_knockbackLift * factor, 0.0f);
}

// The hit shakes the victim's own pad; a keyboard seat holds none.
void Rumble(const Player& victim, float seconds)
{
    ENGINE::ControllerSystem* pads = ENGINE::ControllerSystem::GetInstance();
    const auto& map = pads->PlayerPads();
    // Pads are keyed by seat from 0 and players are numbered from 1, so player 1 looks up key 0.
    const auto it = map.find(victim.m_playerNumber - 1);
    if (it != map.end()) pads->SetRumble(it->second, kRumbleStrength, seconds);
}

ENGINE::Vector2D DropPoint(const ENGINE::Entity* victim)
{
    // A victim without a position drops its hat near the origin.
    const auto at = PositionOf(victim).value_or(ENGINE::Vector2D{0.0f, 0.0f, 0.0f});
    float x = at.X;
    if (const ENGINE::ECSCollider* collider = victim ? victim->GetCollider() : nullptr) {
        // The collider's position decides the nudge and the entity's position is what gets moved.
        // With both at x = 2 the hat starts at 1.7, at x = -2 it starts at -1.7, and at exactly 0
        // it is not nudged.
        const float gx = collider->GetGlobalPosition().X;
        if (gx < 0.0f)
            x += kDropNudge;
        else if (gx > 0.0f)
            x -= kDropNudge;
    }
    return {x, at.Y - kDropRise, 0.0f};
}

void DropRealHat(const ENGINE::Entity* victim, float d)
{
    // The hat flies up and sideways at equal speed: d = 1 gives (5, -5), to the right.
    CreateHat(DropPoint(victim), {d * kHatDropSpeed, -kHatDropSpeed, 0.0f}, true);
}

void DropFakeHat(const ENGINE::Entity* victim, float d)
{
    CreateFakeHat(DropPoint(victim), {d * kFakeHatDropSpeed, -kFakeHatDropSpeed, 0.0f}, kDroppedFakeHatLifetime,
                  kFakeHatPrefab);
}

void LoseHat(Player& victim)
{
    // Flag and tag must change together. Callers that need to know which hat was worn read the tag
    // before this call, because afterwards it says plain player.
    victim.m_character->m_hasHat = false;
    if (ENGINE::Entity* entity = EntityOf(victim)) entity->SetTag(kPlayerTag);
}

void TakeHat(Player& player, ENGINE::Entity* hat, const char* wearerTag)
{
    if (ENGINE::Entity* entity = EntityOf(player)) entity->SetTag(wearerTag);
    player.m_character->m_hasHat = true;
    // Clearing the tag before the deletion keeps the hat from being found again under its old tag
    // by a later player in the same pass, so it goes to the first seat that touches it.
    hat->SetTag("");
    DeleteGameEntity(hat);
}

void DeleteSparkles()
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    for (ENGINE::Entity& entity : entities->GetEntities())
        if (entity.IsActive() && entity.GetName() == kSparkleName) entities->DeleteEntity(&entity);
}

// Pushes away from the source: +1 when the victim stands right of it.
float SideFrom(const ENGINE::Entity* victim, const ENGINE::Entity* source)
{
    // Equal positions give -1, so there is a push even when both stand on the same x.
    return XOf(victim) > XOf(source) ? 1.0f : -1.0f;
}

// False when a shielded wearer ends this frame's attacks.
bool KnockOffWorn(std::span<Player* const> players, const Player& attacker, const ENGINE::Entity* worn, bool real)
{
    const ENGINE::Entity* source = EntityOf(attacker);
    for (Player* victim : players) {
        // Victims are matched by entity and not by tag, so only the seat that was actually touched
        // is hit.
        if (EntityOf(*victim) != worn) continue;
        if (victim->m_character->m_shielded) return false;
        const float side = SideFrom(worn, source);
        // A wearer pays with the hat: unlike a plain victim it gets no count in m_hits and no
        // rumble. With the victim at x = 3 and the attacker at x = 1, side is +1, so the victim
        // flies right and the hat leaves to the left.
        Knockback(*victim, side);
        LoseHat(*victim);
        // Toward the attacker's side.
        const float d = -side;
        // A fake hat drops even after the point is shown; a real one then disappears without a
        // replacement.
        if (!real)
            DropFakeHat(worn, d);
        else if (!PointShown())
            DropRealHat(worn, d);
    }
    return true;
}

}  // namespace

// The order matters. Pickup runs before the attacks, so a hat taken in this frame can be knocked
// off in it. A new hat is released after pickup, so it can be taken from the next frame on. The
// Hoiho's freeze comes after the Kiwi's slow and overwrites its speed with 0. Lava and chicks come
// last, so their knockback replaces the velocity an attack gave in the same frame.
void UpdateMatchInteractions(std::span<Player* const> players, int hatId, float& invulnerabilityTimer, float limit)
{
    UpdateGroundContacts(players);
    ApplyKiwiParticleSlow(players);
    UpdateHatPickup(players, hatId);
    ResolveAttacks(players);
    UpdateHatInvulnerability(invulnerabilityTimer, limit);
    ApplyHoihoAoe(players);
    ApplyLavaKnockback(players);
    ApplyTealChicksKnockback(players);
}

void UpdateGroundContacts(std::span<Player* const> players)
{
    for (Player* player : players) {
        CharacterClass& c = *player->m_character;
        const ENGINE::Entity* entity = EntityOf(*player);
        // Rebuilt from false each frame, so leaving the floor clears m_grounded at once. The
        // airborne and jump flags are only cleared here, on landing, and stay as they are
        // otherwise.
        bool grounded = false;
        for (const char* floor : kFloorTags) grounded = grounded || Touched(entity, floor);
        c.m_grounded = grounded;
        if (grounded) {
            c.m_airborne = false;
            c.m_animation.m_jump = false;
        }
    }
}

void ApplyKiwiParticleSlow(std::span<Player* const> players)
{
    for (Player* player : players) {
        CharacterClass& c = *player->m_character;
        if (c.m_characterType == CT_KIWI || c.m_shielded) continue;
        ENGINE::Entity* entity = EntityOf(*player);
        const ENGINE::Entity* particle = Touched(entity, kKiwiParticleTag);
        if (!particle || !particle->IsActive()) continue;
        c.m_moveSpeed = kSlowSpeed;
        // Reloaded on each frame of contact, so the 5 s run from the last touch.
        // Player::UpdateHolds gives speed and colour back afterwards.
        c.m_slowTimer = kSlowTime;
        if (entity && entity->GetGraphics()) entity->GetGraphics()->SetRGB(0.4f, 0.8f, 0.4f);
    }
}

void UpdateHatPickup(std::span<Player* const> players, int hatId)
{
    for (Player* player : players) {
        CharacterClass& c = *player->m_character;
        const ENGINE::Entity* entity = EntityOf(*player);
        // A wearer of either hat takes no other, so a seat holds one hat at most.
        if (!entity || entity->GetTag() == kHatWearerTag || entity->GetTag() == kFakeHatWearerTag) continue;

        // The real hat is tried first and neither a shield nor being a Dodo prevents taking it;
        // both do keep a fake hat off.
        if (ENGINE::Entity* hat = Touched(entity, kHatTag)) {
            if (!SparklesRemoved) {
                const int id = hat->GetId();
                if (id == hatId || (CurrentMatch && id == CurrentMatch->m_roundHatId)) DeleteSparkles();
                // The first real hat taken sets this whichever hat it was. The sparkles go only if
                // it was the arena's starting hat or the round's hat.
                SparklesRemoved = true;
            }
            TakeHat(*player, hat, kHatWearerTag);
            continue;
        }
        if (c.m_characterType == CT_DODO || c.m_shielded) continue;
        if (ENGINE::Entity* fake = Touched(entity, kFakeHatTag)) {
            // Called while the entity still exists, because TakeHat deletes it.
            ForgetFakeHat(fake);
            TakeHat(*player, fake, kFakeHatWearerTag);
        }
    }
}

void ResolveAttacks(std::span<Player* const> players)
{
    for (Player* attacker : players) {
        const CharacterClass& a = *attacker->m_character;
        if (!a.m_attackHitboxLive && !a.m_specialHitboxLive) continue;
        const ENGINE::Entity* source = EntityOf(*attacker);
        // All three before anything changes a tag.
        const ENGINE::Entity* plain = Touched(source, kPlayerTag);
        const ENGINE::Entity* wearer = Touched(source, kHatWearerTag);
        const ENGINE::Entity* fakeWearer = Touched(source, kFakeHatWearerTag);

        if (plain) {
            const bool fire = a.m_characterType == CT_CASSOWARY && a.m_specialEffectOn;
            for (Player* victim : players) {
                if (EntityOf(*victim) != plain || victim->m_character->m_shielded) continue;
                victim->m_hits += fire ? kFireHits : 1;
                // A dizzy victim still collects the hit but is not thrown: Knockback would replace
                // ACTION_STUNNED, the state that makes Player::HandleInput ignore the keys.
                if (victim->m_dizzy) {
                    Rumble(*victim, kDizzyRumbleTime);
                    continue;
                }
                Rumble(*victim, kRumbleTime);
                Knockback(*victim, SideFrom(plain, source));
            }
        }
        // Returning drops this attacker's remaining target and the attacks of all later seats,
        // while hits already dealt stay.
        if (wearer && !KnockOffWorn(players, *attacker, wearer, true)) return;
        if (fakeWearer && !KnockOffWorn(players, *attacker, fakeWearer, false)) return;
    }
}

void UpdateHatInvulnerability(float& timer, float limit)
{
    for (ENGINE::Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities()) {
        if (entity.GetTag() != kNewHatTag) continue;
        // The timer runs until it has passed the limit, and the tag changes on the frame after
        // that. Setting it to 0 readies it for the next new hat.
        if (timer <= limit) {
            timer += kStep;
        } else {
            entity.SetTag(kHatTag);
            timer = 0.0f;
        }
    }
}

void ApplyHoihoAoe(std::span<Player* const> players)
{
    for (Player* hoiho : players) {
        const CharacterClass& o = *hoiho->m_character;
        if (o.m_characterType != CT_HOIHO || !o.m_specialEffectOn) continue;
        // Both Hoihos' specials meet the first area there is.
        const ENGINE::Entity* area = FindEntityByTag(kHoihoAreaTag);
        if (!area) continue;
        for (Player* victim : players) {
            CharacterClass& v = *victim->m_character;
            // Every Hoiho is immune, the other seat's as well as the one whose special is running.
            if (v.m_characterType == CT_HOIHO) continue;
            // The area's own list must hold this seat's entity: two seats on
            // one bird share a name, and only the touched one freezes.
            ENGINE::Entity* touched = EntityOf(*victim);
            if (!TouchesEntity(area, touched) || v.m_shielded) continue;
            const std::string& tag = touched->GetTag();
            if (tag == kHatWearerTag || tag == kFakeHatWearerTag) {
                // Away from the Hoiho.
                const float d = XOf(EntityOf(*hoiho)) > XOf(touched) ? -1.0f : 1.0f;
                // Once the point is shown the hat, real or fake, is lost without dropping.
                if (!PointShown()) {
                    if (tag == kHatWearerTag)
                        DropRealHat(touched, d);
                    else
                        DropFakeHat(touched, d);
                }
                LoseHat(*victim);
            }
            v.m_frozen = true;
            v.m_frozenTimer = kFrozenTime;
            v.m_moveSpeed = 0.0f;
            v.m_jumpVelocity = 0.0f;
            // This hold keeps the two zeros above in force: without it Player::UpdateHolds could
            // restore speed and jump on its next run. It also pauses a Kiwi's slow until the frost
            // is over.
            v.m_effectHoldB = kFrozenTime;
        }
    }
}

// Shields are not consulted here, so lava throws shielded birds too. With lava at x = 4 and a
// wearer at x = 2, the wearer is pushed left at half strength and the hat flies right.
void ApplyLavaKnockback(std::span<Player* const> players)
{
    for (Player* victim : players) {
        ENGINE::Entity* entity = EntityOf(*victim);
        const ENGINE::Entity* lava = nullptr;
        for (const char* tag : kLavaTags)
            if (!lava) lava = Touched(entity, tag);
        if (!lava) continue;
        const bool lavaRight = XOf(lava) > XOf(entity);
        Knockback(*victim, lavaRight ? -1.0f : 1.0f, kLavaFactor);
        // Kept as a copy, so the tests below do not depend on later changes of the tag.
        const std::string tag = entity->GetTag();
        if (tag == kPlayerTag) continue;
        // Toward the lava's side.
        if (!PointShown()) {
            const float d = lavaRight ? 1.0f : -1.0f;
            if (tag == kHatWearerTag)
                DropRealHat(entity, d);
            else if (tag == kFakeHatWearerTag)
                DropFakeHat(entity, d);
        }
        LoseHat(*victim);
    }
}

void ApplyTealChicksKnockback(std::span<Player* const> players)
{
    for (Player* victim : players) {
        const CharacterClass& v = *victim->m_character;
        if (v.m_characterType == CT_TEAL || v.m_shielded) continue;
        ENGINE::Entity* entity = EntityOf(*victim);
        const ENGINE::Entity* chick = Touched(entity, kTealChicksTag);
        if (!chick) continue;
        const bool chickRight = XOf(chick) > XOf(entity);
        Knockback(*victim, chickRight ? -1.0f : 1.0f);
        // A fake hat stays on.
        if (entity->GetTag() != kHatWearerTag) continue;
        // The hat flies the same way as its wearer, unlike with lava: a chick at x = 5 and a
        // wearer at x = 3 send both to the left.
        if (!PointShown()) DropRealHat(entity, chickRight ? -1.0f : 1.0f);
        LoseHat(*victim);
    }
}

}  // namespace GAME
