#include "game/birds/CharacterClass.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/ResourceManager.h"
#include "game/birds/CharacterData.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/Random.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;
constexpr float kSpecialTime = 8.0f;
constexpr float kHatSpeedFactor = 0.75f;
constexpr float kRunDustOffset = 0.7f;
constexpr float kJumpDustRise = 0.2f;
constexpr int kRunSteps = 5;  // of the seven footsteps, a run step picks among the first five
constexpr int kJumpSounds = 5;

constexpr const char* kCharacterFolder = "Assets\\Arts\\Characters\\";
constexpr const char* kVfxFolder = "Assets\\Arts\\VFX";
constexpr const char* kNotFound = "CharacterClass::LoadChar : character not found";

// The effects that play once where something happened; their sheets end on a
// picture, so each goes back to its parking spot when it has played.
constexpr std::array<const char*, 4> kOneShotEffects = {"JumpDustPrefab", "KnockbackPrefab", "LandDustPrefab",
                                                        "RunDustPrefab"};

// The aura of each player number 1-4; the effects are made in another order.
constexpr std::array<const char*, 4> kAuras = {"SpecialActiveRed", "SpecialActiveBlue", "SpecialActiveGreen",
                                               "SpecialActiveYellow"};

ENGINE::Entity* EntityById(int id)
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    return entities ? entities->GetEntity(id) : nullptr;
}

// Puts an effect at a spot and plays it from its first frame.
void PlayEffectAt(ENGINE::Entity* effect, float x, float y, float z)
{
    PlaceAt(effect, x, y, z);
    RestartAnimation(effect);
}

std::string CharacterFolder(const CharacterData& bird) { return std::string(kCharacterFolder) + bird.name; }

}  // namespace

CharacterClass::CharacterClass(int characterType) : m_characterType(characterType) {}

CharacterClass::~CharacterClass()
{
    DeleteGameEntity(GetEntity());
    for (const auto& [name, effect] : m_effects) DeleteGameEntity(effect);
    for (ENGINE::Entity* entity : m_ownEntities) DeleteGameEntity(entity);
}

ENGINE::Entity* CharacterClass::GetEntity() const { return EntityById(m_entityId); }

ENGINE::Entity* CharacterClass::GetEffect(const std::string& prefab) const
{
    const auto it = m_effects.find(prefab);
    return it == m_effects.end() ? nullptr : it->second;
}

void CharacterClass::AdoptEntity(ENGINE::Entity* entity)
{
    if (entity) m_ownEntities.push_back(entity);
}

void CharacterClass::ApplyStateDurations()
{
    for (int state = 0; state < kStateCount; ++state)
        m_animation.State(static_cast<StateIndex>(state)).SetDuration(m_stateDurations[size_t(state)]);
}

void CharacterClass::PlayVoice(const char* suffix) const
{
    if (const CharacterData* bird = FindCharacter(m_characterType))
        Audio()->PlaySound(std::string("SFX_V_") + bird->voice + suffix);
}

void CharacterClass::Update()
{
    ParkPlayedEffects();
    if (m_busy) {
        if (m_busyTimer > 0.0f) {
            m_busyTimer -= kStep;
        } else {
            m_busy = false;
            m_busyTimer = m_busyTime;
        }
    }
    // Live in the update that fires the attack only, also while the next
    // request waits out its delay.
    m_attackHitboxLive = false;
    if (!m_attackRequested || m_frozen) return;
    // Raised every frame of the request, so the Attack animation starts at once.
    m_animation.m_attack = true;
    if (m_attackDelayTimer > 0.0f) {
        m_attackDelayTimer -= kStep;
        return;
    }
    // The hit: live for this frame only, for the interaction rules of this frame.
    PlayVoice("_Attack");
    m_busy = true;
    m_attackRequested = false;
    m_attackHitboxLive = true;
    m_attackDelayTimer = m_attackDelay;
}

void CharacterClass::ParkPlayedEffects()
{
    for (const char* name : kOneShotEffects) {
        ENGINE::Entity* effect = GetEffect(name);
        if (AnimationPlayedOut(effect)) PlaceAt(effect, kEffectParkX, kEffectParkY, 0.0f);
    }
}

void CharacterClass::MoveLeft() { Run(-1.0f); }

void CharacterClass::MoveRight() { Run(1.0f); }

// direction -1 runs left (sprite flipped), +1 right.
void CharacterClass::Run(float direction)
{
    if (m_busy || m_frozen) {
        if (m_knockedBack && m_actionState != ACTION_KNOCKED_BACK) m_actionState = ACTION_KNOCKED_BACK;
        return;
    }
    const bool left = direction < 0.0f;
    if (m_grounded) {
        // Drawn every grounded frame; a step only starts once this bird's last
        // one has ended, or four runners would churn through every channel.
        const int step = Rand() % kRunSteps;
        if (!Audio()->IsPlaying(m_footstepChannel))
            m_footstepChannel = Audio()->PlaySound("SFX_N_KTK_Footsteps" + std::to_string(step + 1));
    }

    ENGINE::Entity* entity = GetEntity();
    if (entity) {
        if (ENGINE::ECSRigidBody* body = entity->GetRigidBody())
            body->SetVelX(direction * m_moveSpeed * (m_hasHat ? kHatSpeedFactor : 1.0f));
        if (ENGINE::ECSGraphics* graphics = entity->GetGraphics()) graphics->SetFlipX(left);
    }

    if (m_grounded && entity && entity->GetTransform()) {
        // The dust rises behind the runner.
        ENGINE::Entity* dust = GetEffect("RunDustPrefab");
        const ENGINE::Vector2D at = entity->GetTransform()->GetPosition();
        PlayEffectAt(dust, at.X - direction * kRunDustOffset, at.Y, at.Z);
        if (dust && dust->GetGraphics()) dust->GetGraphics()->SetFlipX(left);
    }

    if (!m_airborne) {
        if (!m_specialRunning) m_actionState = left ? ACTION_RUN_LEFT : ACTION_RUN_RIGHT;
        m_animation.m_moving = true;
    }
}

void CharacterClass::Jump()
{
    if (m_busy) return;
    m_airborne = true;
    if (!m_grounded || m_frozen) return;

    const int sound = Rand() % kJumpSounds;
    Audio()->PlaySound("SFX_N_KTK Sound effects_Jump" + std::to_string(sound + 1));
    m_actionState = ACTION_JUMPING;
    m_animation.m_jump = true;

    ENGINE::Entity* entity = GetEntity();
    if (!entity) return;
    if (ENGINE::ECSRigidBody* body = entity->GetRigidBody()) body->SetVelY(m_jumpVelocity);
    if (const ENGINE::ECSTransform* transform = entity->GetTransform()) {
        const ENGINE::Vector2D at = transform->GetPosition();
        PlayEffectAt(GetEffect("JumpDustPrefab"), at.X, at.Y - kJumpDustRise, at.Z);
    }
}

void CharacterClass::StartSpecial()
{
    if (m_busy || m_specialRunning || m_frozen) return;
    m_actionState = ACTION_SPECIAL;
    PlayVoice("_Special");
    m_specialRunning = true;
    m_specialTimer = kSpecialTime;
    m_specialWindUpTimer = m_specialWindUp;
}

void CharacterClass::UpdateSpecial()
{
    if (!m_specialRunning) {
        PlaceSpecialAura();
        return;
    }
    m_animation.m_special = true;
    for (const char* aura : kAuras) PlaceAt(GetEffect(aura), kAuraParkX, kAuraParkY, 0.0f);

    // The flag stays raised for the special animation time from the start.
    if (m_specialAnimTimer > 0.0f)
        m_specialAnimTimer -= kStep;
    else
        m_animation.m_special = false;

    if (!m_specialFired) {
        if (m_specialWindUpTimer > 0.0f) {
            m_specialWindUpTimer -= kStep;
        } else {
            Special();
            m_specialFired = true;
        }
    }

    if (m_specialTimer > 0.0f) {
        m_specialTimer -= kStep;
    } else {
        m_specialRunning = false;
        m_specialFired = false;
        m_specialAnimTimer = m_specialAnimTime;
    }
}

void CharacterClass::PlaceSpecialAura()
{
    if (m_playerNumber < 1 || m_playerNumber > int(kAuras.size())) return;
    ENGINE::Entity* aura = GetEffect(kAuras[size_t(m_playerNumber - 1)]);
    const ENGINE::Entity* entity = GetEntity();
    const CharacterData* bird = FindCharacter(m_characterType);
    if (!aura || !entity || !entity->GetTransform() || !bird) return;
    const ENGINE::Vector2D at = entity->GetTransform()->GetPosition();
    const float facing = entity->GetGraphics() && entity->GetGraphics()->GetFlipX() ? -1.0f : 1.0f;
    PlaceAt(aura, at.X + facing * bird->auraDx, at.Y + bird->auraDy, 0.0f);
}

void CharacterClass::CreateEffects()
{
    for (const char* prefab : kEffectPrefabs) {
        ENGINE::Entity* effect = CreatePrefabEntity(prefab);
        if (!effect) continue;  // no free entity: this effect is skipped wherever it is used
        m_effects[prefab] = effect;
        PlaceAt(effect, kEffectParkX, kEffectParkY, 0.0f);
        ENGINE::AddTag(kEffectTag);
        effect->SetTag(kEffectTag);
    }
}

void CharacterClass::LoadChar()
{
    const CharacterData* bird = FindCharacter(m_characterType);
    if (!bird) {
        ENGINE::ConsoleLog(kNotFound);
        return;
    }
    const std::string folder = CharacterFolder(*bird);
    // Loading a folder the index does not hold finds nothing to load; say so
    // rather than report a success.
    if (ENGINE::FileSystem::GetInstance()->GetIndex().count(folder) == 0) {
        ENGINE::ConsoleLog("CharacterData failed to load");
        return;
    }
    ENGINE::ResourceManager* resources = ENGINE::ResourceManager::GetInstance();
    resources->LoadFolderTextures(folder);
    ENGINE::ConsoleLog("CharacterData loaded successfully");
    resources->LoadVFXTextures();
    ++m_effectTextureHolds;
}

void CharacterClass::UnloadChar()
{
    const CharacterData* bird = FindCharacter(m_characterType);
    if (!bird) {
        ENGINE::ConsoleLog(kNotFound);
        return;
    }
    ENGINE::ResourceManager* resources = ENGINE::ResourceManager::GetInstance();
    resources->UnloadFolderTextures(CharacterFolder(*bird));

    // The effect textures, by the names LoadVFXTextures registered them under:
    // one reference each, as LoadChar took, and none when it took none.
    if (m_effectTextureHolds == 0) return;
    --m_effectTextureHolds;
    ENGINE::FileSystem* files = ENGINE::FileSystem::GetInstance();
    const std::string remembered = files->GetCurrentFolder();
    files->SetCurrentFolder(kVfxFolder);
    if (files->GetCurrentFolder() == kVfxFolder)
        for (const std::string& listed : files->ListCurrentFolder())
            if (const std::string name = ENGINE::ResourceManager::TextureNameOf(listed); !name.empty())
                resources->_Remove(name);
    files->SetCurrentFolder(remembered);
}

void CharacterClass::PlayVictoryVoice() { PlayVoice("_Victory"); }

}  // namespace GAME
