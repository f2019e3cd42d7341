/*
 * Shows the players' indicators and, at a round's end, the sliding bar, score boards and winner
 * banner, all as UI entities. The constructor creates the pieces and parks them outside the view;
 * Update then picks pictures from the match state and moves the pieces, without creating or
 * deleting them. The round-end part follows m_bannerFlag: down parks the pieces and clears their
 * placed flags, up brings them in. Indicators go by player number, boards by position in the
 * player list.
 */
#include "game/match/GameHud.h"

#include <algorithm>
#include <array>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/ResourceManager.h"
#include "game/birds/CharacterClass.h"
#include "game/birds/CharacterData.h"
#include "game/common/EntityEdits.h"
#include "game/common/EntityHelpers.h"
#include "game/common/SpriteSheets.h"
#include "game/match/MatchController.h"
#include "game/match/Player.h"

namespace GAME {

namespace {

using ENGINE::ComponentType;

constexpr const char* kRoundEndFolder = "Assets\\Arts\\Game_UI\\RoundEnd";
constexpr const char* kIndicatorName = "Game_Player_Indicator";
constexpr const char* kHudName = "Game_Player_hud";
constexpr const char* kBarTexture = "Border_win_white";
constexpr const char* kFirstBanner = "Dodo_Wins";
constexpr int kHudZIndex = 9;
constexpr int kRoundEndZIndex = 8;
constexpr float kHudScale = 1.5f;
constexpr float kIndicatorRise = 0.7f;
constexpr int kMaxBoardPoints = 3;

// Pieces out of use: the round-end display waits right of the view, the
// indicators and the banner below and right of it.
constexpr float kParkX = 100.0f, kParkY = 100.0f;
// The slide: from just above the top edge down to the top of the view.
constexpr float kSlideStartY = -6.2f;
// The step doesn't divide the way evenly: the bar's 2.0 units take 49 steps and end near -4.158,
// slightly past its rest line.
constexpr float kSlideStep = 0.041665f;
constexpr float kBarRestY = -4.2f;
constexpr float kBoardRestY = -4.1f;
constexpr float kBoardSpacing = 2.5f;
// The banner opens from a thin strip.
constexpr float kBannerStartX = 2.25f, kBannerStartY = 0.1f;
constexpr float kBannerGrowX = 0.099996f, kBannerGrowY = 0.024999f;
constexpr float kBannerFullX = 6.0f;

// The round winner's picture, found by the scorer's entity name (the bird's name).
struct Banner {
    CharacterType bird;
    const char* texture;
};
constexpr std::array<Banner, kCharacterCount> kBanners{{
    {CT_DODO, "Dodo_Wins"},
    {CT_KIWI, "Kiwi_Wins"},
    {CT_KAKAPO, "Kakapo_Wins"},
    {CT_TAKAHE, "Takahe Wins"},
    {CT_HOIHO, "Hoiho_Wins"},
    {CT_TEAL, "Teal_Wins"},
    {CT_CASSOWARY, "Casso_Wins"},
}};
static_assert(OneRowPerCharacter(kBanners), "one banner per bird");

std::string BoardTexture(int characterType, int points)
{
    const CharacterData* bird = FindCharacter(characterType);
    // An unknown type gives an empty name, which callers take as no board.
    if (!bird) return {};
    // Points above the cap keep the last picture: 5 points still end in _point3.
    return std::string(bird->voice) + "_point" + std::to_string(std::min(points, kMaxBoardPoints));
}

// Stage 0-5 of a hold timer against the hold time.
int Stage(float t, float T)
{
    // The stages are uneven. With T = 12 the limits are 4, 6, 8, 10 and 12, so t = 3 gives 0, t =
    // 7 gives 2 and t = 12 gives 5.
    if (t < T / 3.0f) return 0;
    if (t < T / 2.0f) return 1;
    if (t < 2.0f * T / 3.0f) return 2;
    if (t < 5.0f * T / 6.0f) return 3;
    if (t < T) return 4;
    return 5;
}

ENGINE::ECSTransform* TransformOf(ENGINE::Entity* entity) { return entity ? entity->GetTransform() : nullptr; }

// Places a piece at its start on its first frame, then slides it down each
// frame until it reaches its rest line.
void Slide(ENGINE::Entity* piece, bool& placed, float x, float restY)
{
    ENGINE::ECSTransform* t = TransformOf(piece);
    if (!t) return;
    if (!placed) {
        t->SetPosition(x, kSlideStartY, 0.0f);
        placed = true;
    } else if (t->GetPosY() < restY) {
        // May overshoot restY by less than one step; after that the test above fails and the piece
        // stands still.
        t->SetPosY(t->GetPosY() + kSlideStep);
    }
}

ENGINE::Entity* CreateUiEntity(const std::string& texture, const char* name)
{
    ENGINE::Entity* entity = CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS});
    if (!entity) return nullptr;
    entity->SetName(name);
    ENGINE::ECSGraphics& graphics = *entity->GetGraphics();
    graphics.SetTexture(texture);
    graphics.SetRGB(1.0f, 1.0f, 1.0f);
    graphics.SetLayerType(ENGINE::LayerType::UI);
    ENGINE::AddTag(kHudTag);
    // The HUD's destructor deletes by this tag, so a piece without it would outlive the HUD.
    entity->SetTag(kHudTag);
    return entity;
}

}  // namespace

ENGINE::Entity* CreateIndicatorEntity(const std::string& texture) { return CreateUiEntity(texture, kIndicatorName); }

ENGINE::Entity* CreateHudEntity(const std::string& texture)
{
    ENGINE::Entity* entity = CreateUiEntity(texture, kHudName);
    if (!entity) return nullptr;
    entity->GetGraphics()->SetZIndex(kHudZIndex);
    entity->GetTransform()->SetScale(kHudScale, kHudScale, 0.0f);
    return entity;
}

void SetEntitySprite(ENGINE::Entity* entity, const std::string& texture)
{
    if (entity) SetSpriteAnimation(entity->GetId(), texture, 1, 1, 0, false);
}

void LoadRoundEndTextures() { ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(kRoundEndFolder); }

void UnloadRoundEndTextures() { ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures(kRoundEndFolder); }

// The player count is taken once, so the match must have its players before the HUD is built, as
// ArenaMatch::Init does.
GameHud::GameHud(MatchController& match)
    : m_players(match.m_players),
      m_holdTime(match.m_holdTime),
      m_playerCount(int(match.m_players.size())),
      m_match(&match)
{
    for (int seat = 0; seat < kHudSeats; ++seat) {
        const std::string prefix = "Indicator_P" + std::to_string(seat + 1);
        for (int stage = 0; stage < kIndicatorStages; ++stage) {
            // Built once so the frame update just picks from the table: seat 0, stage 3 gives
            // Indicator_P1_3, and Indicator_P1_Hat_3 with the hat.
            m_plainPictures[size_t(seat)][size_t(stage)] = prefix + "_" + std::to_string(stage);
            m_hatPictures[size_t(seat)][size_t(stage)] = prefix + "_Hat_" + std::to_string(stage);
        }
        m_indicators[size_t(seat)] = CreateIndicatorEntity(m_plainPictures[size_t(seat)][0]);
        PlaceAt(m_indicators[size_t(seat)], kParkX, kParkY, 0.0f);
    }

    m_bar = CreateHudEntity(kBarTexture);
    if (m_bar) {
        m_bar->GetTransform()->SetScale(15.0f, 2.0f, 1.0f);
        m_bar->GetGraphics()->SetRGB(0.13f, 0.32f, 0.64f);
        m_bar->GetGraphics()->SetZIndex(kRoundEndZIndex);
        PlaceAt(m_bar, kParkX, 0.0f, 0.0f);
    }
    m_banner = CreateHudEntity(kFirstBanner);
    if (m_banner) {
        m_banner->GetGraphics()->SetZIndex(kRoundEndZIndex);
        PlaceAt(m_banner, kParkX, 0.0f, 0.0f);
    }
    // A fifth seat, or a bird without a board, gets none.
    for (int i = 0; i < std::min(m_playerCount, kHudSeats); ++i) {
        const std::string board = BoardTexture(m_players[size_t(i)]->m_character->m_characterType, 0);
        if (board.empty()) continue;
        m_boards[size_t(i)] = CreateHudEntity(board);
        PlaceAt(m_boards[size_t(i)], kParkX, 0.0f, 0.0f);
    }
}

// Also takes active UI entities that other code made through CreateIndicatorEntity or
// CreateHudEntity, since the tag is the test and not the member pointers.
GameHud::~GameHud()
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return;
    for (ENGINE::Entity& entity : entities->GetEntities())
        if (entity.IsActive() && entity.GetTag() == kHudTag) entities->DeleteEntity(&entity);
}

void GameHud::Update()
{
    UpdateIndicators();
    UpdateBoards();
    UpdateRoundEnd();
}

void GameHud::ResetIndicators()
{
    for (int seat = 0; seat < kHudSeats; ++seat)
        SetEntitySprite(m_indicators[size_t(seat)], m_plainPictures[size_t(seat)][0]);
}

void GameHud::UpdateIndicators()
{
    for (int i = 0; i < m_playerCount; ++i) {
        const Player& player = *m_players[size_t(i)];
        // Player numbers start at 1, seats at 0: player 2 has seat 1. Numbers outside the seats
        // get no indicator.
        const int seat = player.m_playerNumber - 1;
        if (seat < 0 || seat >= kHudSeats) continue;
        ENGINE::Entity* indicator = m_indicators[size_t(seat)];
        float t = 0.0f;
        if (m_match) {
            // The timers are keyed by player number, not seat; a player without an entry counts as
            // 0.
            const auto timer = m_match->m_holdTimers.find(player.m_playerNumber);
            if (timer != m_match->m_holdTimers.end()) t = timer->second;
        }
        const int stage = Stage(t, m_holdTime);
        const CharacterClass& c = *player.m_character;
        const auto& pictures = c.m_hasHat ? m_hatPictures[size_t(seat)] : m_plainPictures[size_t(seat)];
        SetEntitySprite(indicator, pictures[size_t(stage)]);
        // Smaller Y is higher on screen, so the subtraction lifts the indicator above the bird. A
        // bird without a position leaves it where it was.
        if (const auto at = PositionOf(c.GetEntity())) PlaceAt(indicator, at->X, at->Y - kIndicatorRise, 0.0f);
    }
}

void GameHud::UpdateBoards()
{
    for (int i = 0; i < std::min(m_playerCount, kHudSeats); ++i) {
        const Player& player = *m_players[size_t(i)];
        // Keeps the picture current on parked boards too, so the points are right when they slide
        // in.
        const std::string board = BoardTexture(player.m_character->m_characterType, player.m_points);
        if (!board.empty()) SetEntitySprite(m_boards[size_t(i)], board);
    }
}

void GameHud::UpdateRoundEnd()
{
    if (!m_bannerFlag) {
        for (ENGINE::Entity* board : m_boards) PlaceAt(board, kParkX, 0.0f, 0.0f);
        PlaceAt(m_bar, kParkX, 0.0f, 0.0f);
        PlaceAt(m_banner, kParkX, kParkY, 0.0f);
        // Clearing the flags makes the next round end start from the top again and look up the new
        // winner's banner.
        m_boardPlaced.fill(false);
        m_barPlaced = false;
        m_bannerPlaced = false;
        return;
    }

    Slide(m_bar, m_barPlaced, 0.0f, kBarRestY);

    if (ENGINE::ECSTransform* t = TransformOf(m_banner)) {
        if (!m_bannerPlaced) {
            // Looked up on the banner's first frame; a name that matches no bird keeps the
            // previous picture.
            for (const Banner& banner : kBanners)
                if (m_bannerText == CharacterName(banner.bird)) SetEntitySprite(m_banner, banner.texture);
            t->SetPosition(0.0f, 0.0f, 0.0f);
            t->SetScale(kBannerStartX, kBannerStartY, 0.0f);
            m_bannerPlaced = true;
        } else if (t->GetScaleX() < kBannerFullX) {
            t->SetScaleX(t->GetScaleX() + kBannerGrowX);
            t->SetScaleY(t->GetScaleY() + kBannerGrowY);
        }
    }

    // Side by side, centred on the middle.
    const float a = m_playerCount <= 2 ? 1.25f : m_playerCount == 3 ? 2.5f : 3.75f;
    // With x = 2.5 * i - a, two boards stand at -1.25 and 1.25, three at -2.5, 0 and 2.5, four at
    // -3.75, -1.25, 1.25 and 3.75. Slide skips a null board.
    for (int i = 0; i < kHudSeats; ++i)
        Slide(m_boards[size_t(i)], m_boardPlaced[size_t(i)], kBoardSpacing * float(i) - a, kBoardRestY);
}

}  // namespace GAME
