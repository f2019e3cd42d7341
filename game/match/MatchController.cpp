/*
 * Runs a match as timed phases, one step per Update: ready text, rumble text, play, a pause after
 * a point, then a new round or the closing cloud scroll. Points go through Score, called from the
 * hold timers or the win keys; it raises m_pointShown and, at the target, m_matchOver, and Update
 * branches on both. ResetRound rewinds the timers and flags so that UpdateIntro starts over.
 * InputFrozen is set during the intro and the pause and released once the rumble text has run its
 * time.
 */
#include "game/match/MatchController.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/PlayerTags.h"
#include "game/match/GameHud.h"
#include "game/match/GameSettings.h"
#include "game/match/Hats.h"
#include "game/match/MatchGlobals.h"
#include "game/match/Player.h"

namespace GAME {

namespace {

constexpr float kStep = ENGINE::EngineTime::kFixedStep;
// The curtain clouds each travel this far while the end scrolls.
constexpr float kCloudTravel = 16.5f;
constexpr float kParkX = 100.0f, kParkY = 100.0f;
constexpr float kWinCameraZoom = 5.0f;
constexpr const char* kWinCameraTag = "WinCamera";
constexpr const char* kLeftCloudTag = "CloudLeft";
constexpr const char* kRightCloudTag = "CloudRight";
constexpr const char* kRoundBannerOff = "empty";
// Seats past the fourth share the last spawn point.
constexpr const char* kSpawnTags[] = {"Spawn1", "Spawn2", "Spawn3", "Spawn4"};
// The win shortcuts of player 1 and player 2, in that order.
constexpr std::uint8_t kWinKeys[] = {ENGINE::VK::F1, ENGINE::VK::F1 + 1};

void Show(ENGINE::Entity* text) { PlaceAt(text, 0.0f, 0.0f, 0.0f); }
void Park(ENGINE::Entity* text) { PlaceAt(text, kParkX, kParkY, 0.0f); }

ENGINE::Entity* ParkedText(const char* prefab)
{
    ENGINE::Entity* text = CreatePrefabEntity(prefab);
    Park(text);
    return text;
}

// A null entity or one without graphics is passed over, so callers can hand in GetEntity's result
// directly.
void SetColour(ENGINE::Entity* entity, float r, float g, float b)
{
    if (entity && entity->GetGraphics()) entity->GetGraphics()->SetRGB(r, g, b);
}

void MoveX(const std::vector<ENGINE::Entity*>& entities, float dx)
{
    for (ENGINE::Entity* entity : entities)
        if (entity->GetTransform()) entity->GetTransform()->SetPosX(entity->GetTransform()->GetPosX() + dx);
}

}  // namespace

MatchController::MatchController(int scoreToWin, float holdTime, int playerCount, MatchEndHook onEnd)
    : m_scoreToWin(scoreToWin), m_holdTime(holdTime), m_onEnd(std::move(onEnd))
{
    CurrentMatch = this;
    m_readyText = ParkedText(kReadyTextPrefab);
    m_rumbleText = ParkedText(kRumbleTextPrefab);
    // The keys start at 1 because the timers are looked up by m_playerNumber, not by index in
    // m_players.
    for (int number = 1; number <= playerCount; ++number) m_holdTimers[number] = 0.0f;
    for (ENGINE::Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities()) {
        if (!entity.IsActive()) continue;
        if (entity.GetTag() == kLeftCloudTag) m_leftClouds.push_back(&entity);
        if (entity.GetTag() == kRightCloudTag) m_rightClouds.push_back(&entity);
    }
    // The default scroll time of 2 s at 1/60 s a step gives 120 frames, so a cloud moves 16.5 /
    // 120 = 0.1375 per frame: left clouds towards positive x, right clouds towards negative x.
    const float frames = m_endScrollTimer / kStep;
    m_leftCloudStep = kCloudTravel / frames;
    m_rightCloudStep = -kCloudTravel / frames;
}

MatchController::~MatchController()
{
    if (CurrentMatch == this) CurrentMatch = nullptr;
}

void MatchController::Update()
{
    if (m_matchOver) {
        UpdateEnd();
        return;
    }
    UpdateIntro();
    UpdateShortcuts();
    if (m_pointShown) {
        // UpdateIntro clears InputFrozen on every frame once the intro is over, so the pause has
        // to set it again after that call.
        InputFrozen = true;
        m_roundPauseElapsed += kStep;
        if (m_roundPauseElapsed >= m_roundPause) {
            m_pointShown = false;
            m_roundPauseElapsed = 0.0f;
            ResetRound();
        }
    } else {
        UpdateHatHoldTimers();
    }
}

void MatchController::UpdateEnd()
{
    m_endScrollTimer -= kStep;
    if (m_endScrollTimer > 0.0f) {
        MoveX(m_leftClouds, m_leftCloudStep);
        MoveX(m_rightClouds, m_rightCloudStep);
        m_endDone = false;
    } else {
        m_endWaitTimer -= kStep;
        if (m_endWaitTimer <= 0.0f) m_endDone = true;
    }
    // m_endDone stays set, so EndMatch and its hook run again on each further update of this
    // match.
    if (m_endDone) EndMatch();
}

void MatchController::UpdateIntro()
{
    if (m_readyTimer > 0.0f) {
        if (!m_readyShown) {
            Show(m_readyText);
            m_readyShown = true;
        }
        m_readyTimer -= kStep;
        InputFrozen = true;
        if (!m_introResetDone) {
            // The round starts from a still, idle pose.
            for (Player* player : m_players) {
                CharacterClass& c = *player->m_character;
                c.ResetState();
                c.m_animation.ResetToIdle();
                c.m_animationFrozen = true;
            }
            m_introResetDone = true;
        }
        return;
    }
    // This branch is taken for the rest of the round, since m_rumbleShown stays true until
    // ResetRound. While the rumble text is up, InputFrozen is left as the ready phase set it.
    if (m_rumbleShown && m_rumbleTimer <= 0.0f) {
        Park(m_rumbleText);
        Park(m_readyText);
        InputFrozen = false;
    } else {
        if (m_readyShown) {
            Park(m_readyText);
            m_readyShown = false;
        }
        if (!m_rumbleShown) {
            Show(m_rumbleText);
            m_rumbleShown = true;
        }
        m_rumbleTimer -= kStep;
    }
    for (Player* player : m_players) player->m_character->m_animationFrozen = false;
}

void MatchController::UpdateShortcuts()
{
    const ENGINE::InputSystem* input = ENGINE::InputSystem::GetInstance();
    for (std::size_t i = 0; i < std::size(kWinKeys); ++i) {
        // A shortcut of a seat the match does not have does nothing.
        if (i >= m_players.size() || !input->IsKeyTriggered(kWinKeys[i])) continue;
        // Score adds one more point: with a target of 3 the seat ends at 4, which still passes the
        // >= test and ends the match.
        m_players[i]->m_points = m_scoreToWin;
        Score(*m_players[i]);
    }
}

void MatchController::UpdateHatHoldTimers()
{
    for (Player* player : m_players) {
        const ENGINE::Entity* entity = player->m_character->GetEntity();
        if (!entity || entity->GetTag() != kHatWearerTag) continue;
        // Losing the hat clears nothing in this loop; ResetRound zeroes the timers. A point needs
        // strictly more than m_holdTime.
        float& timer = m_holdTimers[player->m_playerNumber];
        timer += kStep;
        if (timer > m_holdTime) Score(*player);
    }
}

void MatchController::Score(Player& player)
{
    CharacterClass& c = *player.m_character;
    ENGINE::Entity* entity = c.GetEntity();
    // Without an entity the name is empty and the scorer id is -1, but the point still counts.
    const std::string name = entity ? entity->GetName() : std::string();
    ScorerEntityId = entity ? entity->GetId() : -1;
    InputFrozen = true;
    if (entity && entity->GetGraphics()) entity->GetGraphics()->SetFlipX(false);
    c.PlayVictoryVoice();
    c.m_frozenTimer = 10.0f;
    player.m_points += 1;
    c.m_animation.m_win = true;
    if (m_hud) m_hud->ResetIndicators();
    // The point is added before this test, and the test comes before the banner: the deciding
    // point sets WinnerName and leaves the round banner alone, while an earlier one opens the
    // banner.
    if (player.m_points >= m_scoreToWin) {
        m_matchOver = true;
        WinnerName = name;
    }
    if (!m_matchOver && m_hud) {
        m_hud->m_bannerText = name;
        m_hud->m_bannerFlag = true;
    }
    std::cout << name << " scored " << player.m_points << std::endl;
    m_pointShown = true;
}

void MatchController::EndMatch()
{
    for (Player* player : m_players) SetColour(player->m_character->GetEntity(), 1.0f, 1.0f, 1.0f);
    // Calling an empty std::function throws, so this test is what makes the hook optional.
    if (m_onEnd) m_onEnd();
}

// Runs when the pause after a point ends. Restarting the ready timer sends the next UpdateIntro
// into its ready branch, and input stays frozen from the pause until the new intro is over. A hat
// that could not be made leaves m_roundHatId at -1, and the round starts regardless.
void MatchController::ResetRound()
{
    if (m_hud) {
        m_hud->ResetIndicators();
        if (!m_matchOver) {
            m_hud->m_bannerText = kRoundBannerOff;
            m_hud->m_bannerFlag = false;
        }
    }
    const ENGINE::Entity* hat = CreateHat(m_hatSpawn, {0.0f, 0.0f, 0.0f}, false);
    m_roundHatId = hat ? hat->GetId() : -1;
    SparklesRemoved = false;
    ENGINE::Entity* scorer = ENGINE::EntityManager::GetInstance()->GetEntity(ScorerEntityId);
    if (scorer && scorer->GetRigidBody()) scorer->GetRigidBody()->SetGravity(true);
    // No LoadVFXTextures here: each seat holds the effect textures from its
    // bird's LoadChar to its UnloadChar, and a reference taken per round
    // would never be given back.
    for (Player* player : m_players) {
        m_holdTimers[player->m_playerNumber] = 0.0f;
        CharacterClass& c = *player->m_character;
        ENGINE::Entity* entity = c.GetEntity();
        // Without the plain tag, UpdateHatHoldTimers would go on counting for the last round's
        // wearer.
        if (entity) entity->SetTag(kPlayerTag);
        SetColour(entity, 1.0f, 1.0f, 1.0f);
        c.m_hasHat = false;
        c.m_actionState = ACTION_IDLE;
    }
    SpawnPlayers();
    m_roundRestarted = true;
    m_readyTimer = m_readyTime;
    m_introResetDone = false;
    m_readyShown = false;
    m_rumbleShown = false;
    m_rumbleTimer = m_rumbleTime;
}

// Spawn points go by index in m_players: index 5 is capped to 3 and uses Spawn4. When no entity
// has the tag, the bird stays where it is. Even player numbers are flipped, odd ones are not. A
// call on its own restarts the ready countdown only; the shown flags and the rumble timer are
// rewound in ResetRound.
void MatchController::SpawnPlayers()
{
    for (std::size_t k = 0; k < m_players.size(); ++k) {
        CharacterClass& c = *m_players[k]->m_character;
        ENGINE::Entity* entity = c.GetEntity();
        const char* spawnTag = kSpawnTags[std::min(k, std::size(kSpawnTags) - 1)];
        if (const auto at = PositionOf(FindLastAnyEntityByTag(spawnTag))) PlaceAt(entity, at->X, at->Y, 0.0f);
        if (entity && entity->GetGraphics()) entity->GetGraphics()->SetFlipX(m_players[k]->m_playerNumber % 2 == 0);
        c.m_animation.ClearFlags();
    }
    m_readyTimer = m_readyTime;
    m_introResetDone = false;
    ResetWinCamera();
}

// A win camera is moved to the origin and given its zoom back only if it is the main one. Entity
// 0's camera becomes main in either case, even when no win camera exists.
void ResetWinCamera()
{
    if (ENGINE::Entity* win = FindEntityByTag(kWinCameraTag)) {
        ENGINE::ECSCamera* camera = win->GetCamera();
        if (camera && camera->IsMain()) {
            PlaceAt(win, 0.0f, 0.0f, 0.0f);
            camera->SetZoom(kWinCameraZoom);
            camera->SetMain(false);
        }
    }
    ENGINE::Entity* game = ENGINE::EntityManager::GetInstance()->GetEntity(0);
    if (game && game->GetCamera()) game->GetCamera()->SetMain(true);
}

}  // namespace GAME
