/*
 * Assembles a match, steps it and takes it apart, running the arena's hooks at fixed points.
 * ArenaMatch owns the seats, HUD and environment, while the match controller gets raw pointers to
 * the players and the HUD; the order of steps in Init and Free keeps those pointers valid while
 * they are used. Init appends seats, so Free must come before the next Init. The hat spawn and the
 * invulnerability timer are left alone by Free.
 */
#include "game/match/ArenaMatch.h"

#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EntityEdits.h"
#include "game/match/GameHud.h"
#include "game/match/GameSettings.h"
#include "game/match/Hats.h"
#include "game/match/MatchController.h"
#include "game/match/MatchRules.h"
#include "game/match/Player.h"
#include "game/match/TimedEntities.h"

namespace GAME {

namespace {

constexpr const char* kHatSpawnTag = "HatSpawn";
// Left behind by a match, or by the way into it.
constexpr const char* kMatchLeftovers[] = {"Tipare", "TipareSpark", "LoadingScreen"};

const std::vector<Player*> kNoPlayers;

void Run(const ArenaHook& hook, ArenaMatch& arena)
{
    // Calling an empty std::function throws, so an unset hook is skipped here.
    if (hook) hook(arena);
}

}  // namespace

ArenaMatch::ArenaMatch(ArenaHooks hooks) : m_hooks(std::move(hooks)) {}

ArenaMatch ArenaMatch::Forest()
{
    ArenaHooks hooks;
    hooks.hazards = [](ArenaMatch& arena) {
        if (arena.Environment()) arena.Environment()->UpdateForestEvent();
    };
    return ArenaMatch(std::move(hooks));
}

// Defaulted here because the unique_ptr members need their complete types, which the header just
// declares forward.
ArenaMatch::~ArenaMatch() = default;
ArenaMatch::ArenaMatch(ArenaMatch&&) noexcept = default;
ArenaMatch& ArenaMatch::operator=(ArenaMatch&&) noexcept = default;

const std::vector<Player*>& ArenaMatch::Players() const { return m_match ? m_match->m_players : kNoPlayers; }

void ArenaMatch::Init(std::function<void()> onMatchEnd)
{
    GameSettings& settings = *GameSettings::GetInstance();
    m_match = std::make_unique<MatchController>(settings.m_scoreToWin, settings.m_holdTime, settings.m_playerCount,
                                                std::move(onMatchEnd));

    for (int number = 1; number <= settings.m_playerCount; ++number) {
        // Each Player is allocated on its own, so the raw pointer handed to the match stays good
        // when m_seats grows.
        auto& seat = m_seats.emplace_back(std::make_unique<Player>(settings.GetCharacter(number), number));
        m_match->m_players.push_back(seat.get());
        seat->m_character->CreateEffects();
    }
    // Every effect exists before the first bird's textures load.
    for (Player* player : m_match->m_players) player->m_character->LoadChar();

    // The tag alone marks the spawn, shown or hidden; without one the last
    // match's point stays.
    for (ENGINE::Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities()) {
        if (entity.GetTag() != kHatSpawnTag) continue;
        if (const auto at = PositionOf(&entity)) m_hatSpawn = *at;
        // Ends at the first tagged entity, even one without a transform, which leaves the previous
        // point.
        break;
    }

    m_hud = std::make_unique<GameHud>(*m_match);
    LoadRoundEndTextures();
    m_match->m_hud = m_hud.get();
    m_match->m_hatSpawn = m_hatSpawn;

    // Must exist before afterSpawn runs, since hooks that need an environment skip their step
    // without one.
    m_environment = std::make_unique<LevelEnvironment>();
    m_match->SpawnPlayers();
    Run(m_hooks.afterSpawn, *this);

    m_hat = CreateHat(m_hatSpawn, {0.0f, 0.0f, 0.0f}, false);
    m_hatId = m_hat ? m_hat->GetId() : -1;
    Run(m_hooks.afterHat, *this);
}

void ArenaMatch::Update()
{
    if (!m_match) return;
    const std::vector<Player*>& players = m_match->m_players;
    for (Player* player : players) player->Update();
    Run(m_hooks.hazards, *this);
    UpdateFakeHats(players);
    UpdateTimedEntities();
    UpdateMatchInteractions(players, m_hatId, m_hatInvulnerabilityTimer, kHatInvulnerabilityLimit);
    m_match->Update();
    if (m_hud) m_hud->Update();
}

void ArenaMatch::LateUpdate()
{
    for (Player* player : Players()) player->HandleInput();
}

void ArenaMatch::Free()
{
    // The match drops its raw pointers before the seats they point to are destroyed.
    if (m_match) m_match->m_players.clear();
    for (auto& seat : m_seats) {
        seat->m_character->UnloadChar();
        seat.reset();  // the seat deletes its bird
    }
    m_seats.clear();

    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    for (ENGINE::Entity& entity : entities->GetEntities()) {
        if (!entity.IsActive()) continue;
        for (const char* name : kMatchLeftovers)
            if (entity.GetName() == name) {
                entities->DeleteEntity(&entity);
                break;
            }
    }
    // Runs while match and environment still exist.
    Run(m_hooks.onFree, *this);

    if (m_match) {
        // The text pointers live in the match, so they are deleted before it goes.
        DeleteGameEntity(m_match->m_readyText);
        DeleteGameEntity(m_match->m_rumbleText);
    }
    m_match.reset();
    // The HUD's destructor works on the entities by tag and doesn't read the match, which is
    // already gone.
    m_hud.reset();
    m_environment.reset();
    m_hat = nullptr;
    ClearMatchEntityLists();
}

}  // namespace GAME
