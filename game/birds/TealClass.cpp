/*
 * Lays an egg and drives the chicks that hatch from it. Special places the egg and starts its
 * timer; each update then advances the egg first and the chicks second. A chick's launched flag
 * links the two: HatchChicks sets it, and UpdateChicks clears it once the chick is out of bounds,
 * which parks the chick and frees it for the next egg.
 */
#include "game/birds/TealClass.h"

#include <cmath>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityEdits.h"

namespace GAME {

namespace {

constexpr float kEggTime = 3.0f;
// The chicks hatch while the egg's timer lies strictly inside this window.
constexpr float kHatchFrom = 0.4f;
constexpr float kHatchTo = 0.6f;
constexpr float kEggScale = 2.0f;
constexpr float kEggDrop = 1.0f;  // the egg is laid this far above the Teal's position
constexpr int kEggColumns = 5, kEggRows = 5, kEggMissing = 3;
constexpr float kEggColliderSize = 1.0f, kEggColliderOffsetY = 0.3f;
constexpr float kChickColliderSize = 0.5f, kChickColliderOffsetX = 0.05f;
// Chick k hatches at (egg x + kChickSpacing k - 1, egg y - 0.1); the first
// half runs left.
constexpr float kChickSpacing = 0.5f, kChickRise = 0.1f;
constexpr int kLeftRunners = 3;
constexpr float kChickSpeed = 2.0f;
// A chick past these bounds has left the arena and waits for the next egg.
constexpr float kChickBoundX = 11.0f, kChickBoundY = 7.0f;

// Does nothing for a null entity or one without a collider, so the constructor can call it on
// whatever CreateOwnEntity returned.
void SetCircleCollider(ENGINE::Entity* entity, float size, float offsetX, float offsetY)
{
    ENGINE::ECSCollider* collider = entity ? entity->GetCollider() : nullptr;
    if (!collider) return;
    collider->SetWidth(size);
    collider->SetHeight(size);
    collider->SetOffsetX(offsetX);
    collider->SetOffsetY(offsetY);
    MakeCircleCollider(entity);
}

void SetGravity(ENGINE::Entity* entity, bool on)
{
    if (entity && entity->GetRigidBody()) entity->GetRigidBody()->SetGravity(on);
}

void SetFlip(ENGINE::Entity* entity, bool flip)
{
    if (entity && entity->GetGraphics()) entity->GetGraphics()->SetFlipX(flip);
}

}  // namespace

TealClass::TealClass() : BirdClass(CT_TEAL)
{
    m_egg = CreateOwnEntity("TealEgg");
    if (m_egg) {
        if (ENGINE::ECSTransform* transform = m_egg->GetTransform()) transform->SetScale(kEggScale, kEggScale, 0.0f);
        SetVelocity(m_egg, 0.0f, 0.0f, 0.0f);
        if (ENGINE::ECSAnimator* animator = m_egg->GetAnimator()) {
            animator->SetHeight(kEggRows);
            animator->SetWidth(kEggColumns);
            animator->SetMissingFrames(kEggMissing);
        }
        SetCircleCollider(m_egg, kEggColliderSize, 0.0f, kEggColliderOffsetY);
        // Laid overlapping the Teal: a solid egg would shove it, or be shoved
        // away. Prefab files cannot say penetratable, so the egg is made so here.
        if (ENGINE::ECSCollider* collider = m_egg->GetCollider()) collider->SetPenetratable(true);
    }
    for (Chick& chick : m_chicks) {
        chick.entity = CreateOwnEntity("TealChicks");
        SetCircleCollider(chick.entity, kChickColliderSize, kChickColliderOffsetX, 0.0f);
    }
}

void TealClass::Special()
{
    // Without a position the egg stays where it is, but its timer still starts. A special while an
    // egg is out moves that same egg and gives it the full time again.
    if (const std::optional<ENGINE::Vector2D> at = Position()) PlaceAt(m_egg, at->X, at->Y - kEggDrop, at->Z);
    SetFlip(m_egg, IsFlipped());
    RestartAnimation(m_egg);
    m_eggTimer = kEggTime;
}

void TealClass::UpdateOwnTimers()
{
    // The egg goes first, so chicks that hatch in this step already count as launched and are not
    // sent back to the park by UpdateChicks.
    UpdateEgg();
    UpdateChicks();
}

void TealClass::UpdateEgg()
{
    // The timer starts at 0, so a new Teal's egg is parked from the second update on, and again
    // each step until the next special.
    if (m_eggTimer < 0.0f) {
        PlaceAt(m_egg, kOwnEntityPark.X, kOwnEntityPark.Y, kOwnEntityPark.Z);
        return;
    }
    // The timer falls from 3.0, so hatching begins after about 2.4 s and the egg remains for
    // roughly 0.6 s more. Several steps can fall inside the window; the launched flag keeps a
    // running chick from being placed again.
    if (m_eggTimer > kHatchFrom && m_eggTimer < kHatchTo) HatchChicks();
    m_eggTimer -= ENGINE::EngineTime::kFixedStep;
}

void TealClass::HatchChicks()
{
    const std::optional<ENGINE::Vector2D> egg = PositionOf(m_egg);
    if (!egg) return;
    for (size_t k = 0; k < m_chicks.size(); ++k) {
        Chick& chick = m_chicks[k];
        // A chick still running from an earlier egg is left alone, so a new egg may hatch fewer
        // than six.
        if (chick.launched) continue;
        const bool runsLeft = int(k) < kLeftRunners;
        // Chick 0 starts 1.0 left of the egg, chick 2 level with it and chick 5 1.5 to the right;
        // chicks 0 to 2 run left.
        PlaceAt(chick.entity, egg->X - 1.0f + kChickSpacing * float(k), egg->Y - kChickRise, 0.0f);
        SetGravity(chick.entity, true);
        if (chick.entity && chick.entity->GetRigidBody())
            chick.entity->GetRigidBody()->SetVelX(runsLeft ? -kChickSpeed : kChickSpeed);
        if (runsLeft) SetFlip(chick.entity, true);
        chick.launched = true;
    }
}

void TealClass::UpdateChicks()
{
    for (size_t k = 0; k < m_chicks.size(); ++k) {
        Chick& chick = m_chicks[k];
        if (!chick.launched) {
            PlaceAt(chick.entity, kOwnEntityPark.X, kOwnEntityPark.Y, kOwnEntityPark.Z);
            // Without this a parked chick would keep being pulled down between placements.
            SetGravity(chick.entity, false);
            continue;
        }
        const bool runsLeft = int(k) < kLeftRunners;
        // Set again each step, so a collision cannot stop or turn a chick for long; the vertical
        // speed is left to the physics.
        if (chick.entity && chick.entity->GetRigidBody())
            chick.entity->GetRigidBody()->SetVelX(runsLeft ? -kChickSpeed : kChickSpeed);
        SetFlip(chick.entity, runsLeft);
        const std::optional<ENGINE::Vector2D> at = PositionOf(chick.entity);
        // Exactly 11 or 7 is still inside. A chick cleared here is parked by the next update.
        if (at && (std::fabs(at->X) > kChickBoundX || std::fabs(at->Y) > kChickBoundY)) chick.launched = false;
    }
}

}  // namespace GAME
