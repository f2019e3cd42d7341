/*
 * Gives a CharacterClass its entity and its numbers, then drives it frame by frame. The
 * constructor copies one bird's table values into base fields that the special and the animation
 * machine later work from. Each update steps the machine before it picks the sprite sheet, so the
 * picture follows the state reached in that same frame.
 */
#include "game/birds/BirdClass.h"

#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "game/birds/BirdTables.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/PlayerTags.h"
#include "game/common/SpriteSheets.h"

namespace GAME {

namespace {
}  // namespace

BirdClass::BirdClass(CharacterType type) : CharacterClass(type)
{
    const CharacterData* bird = FindCharacter(type);
    ENGINE::Entity* entity = bird ? CreatePrefabEntity(bird->prefab) : nullptr;
    if (entity) {
        MakeCircleCollider(entity);
        if (ENGINE::ECSGraphics* graphics = entity->GetGraphics()) graphics->SetRGB(1.0f, 1.0f, 1.0f);
        m_entityId = entity->GetId();
        entity->SetTag(kPlayerTag);
    }

    if (const BirdConstants* constants = FindBirdConstants(type)) {
        m_specialWindUp = constants->specialWindUp;
        m_stateDurations = StateDurations(*constants);
    }
    // Runs without constants too: m_stateDurations then still holds its zeros, so each state gets
    // 0.
    ApplyStateDurations();
}

void BirdClass::Update()
{
    UpdateOwnTimers();
    // The machine steps before UpdateSpecial and CharacterClass::Update raise its special and
    // attack flags, so a newly raised flag first counts in the next frame's step.
    UpdateAnimation();
    UpdateSpecial();
    CharacterClass::Update();
}

void BirdClass::UpdateAnimation()
{
    if (m_animationFrozen) return;
    m_animation.Step();

    const int id = m_animation.m_animationId;
    const SheetSpec* sheet = FindSheet(m_characterType, id);
    if (!sheet || !sheet->suffix || KeepsSheet(id)) return;
    SetSpriteAnimation(m_entityId, SheetName(m_characterType, *sheet, m_hasHat), sheet->columns, sheet->rows,
                       sheet->missing, sheet->loop);
    const float frameTime = m_hasHat ? sheet->hatFrameTime : sheet->frameTime;
    ENGINE::Entity* entity = GetEntity();
    // A Dodo's special gets 0.05 s per frame here, or 0.04 s with a hat; its run leaves the
    // animator's time alone.
    if (frameTime != kFrameTimeKept && entity && entity->GetAnimator()) entity->GetAnimator()->SetTime(frameTime);
}

ENGINE::Entity* BirdClass::CreateOwnEntity(const std::string& prefab)
{
    ENGINE::Entity* entity = CreatePrefabEntity(prefab);
    AdoptEntity(entity);
    return entity;
}

std::optional<ENGINE::Vector2D> BirdClass::Position() const { return PositionOf(GetEntity()); }

bool BirdClass::IsFlipped() const
{
    const ENGINE::Entity* entity = GetEntity();
    return entity && entity->GetGraphics() && entity->GetGraphics()->GetFlipX();
}

}  // namespace GAME
