/*
 * Runs the celebration from one state record, s_win, and two countdowns in it that WinScreenUpdate
 * lowers by the fixed step. WinScreenLoad brings in the sounds; WinScreenInit then resets the
 * record, collects the scene's tagged pieces, creates the portrait and flags and starts the music.
 * Updates move clouds, title pieces and flags, and near the end add the voice and the medal. The
 * winner's textures, sheet layout and voice come from one table, reached through WinnerName.
 * WinScreenFree empties the entity lists and WinScreenUnload drops the sounds, so another visit
 * needs Load and Init again.
 */
#include "game/states/WinScreen.h"

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "game/birds/CharacterData.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/match/GameSettings.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

// Kept outside s_win because WinScreenInit resets that record, and the channel has to outlast the
// reset.
int VictoryMusicChannel = kNoChannel;

namespace {

// The three numbers are the portrait sheet's columns, rows and unused cells; both layouts leave 47
// frames (7 * 7 - 2 and 8 * 6 - 1). A new voice must also be added to kSounds, since Load and
// Unload walk that list and not this table.
constexpr std::array<WinnerArt, kCharacterCount> kWinners = {{
    {CT_DODO, "Flag_Dodo", "Dodo_Win_Final_512x512", 7, 7, 2, "SFX_V_Dodo_Victory"},
    {CT_KIWI, "Flag_Kiwi", "Kiwi_WinFINAL", 8, 6, 1, "SFX_V_Kiwi_Victory"},
    {CT_TAKAHE, "Flag_Takahe", "Takahe_Win_Final_512x512", 7, 7, 2, "SFX_V_Takahe_Victory"},
    {CT_KAKAPO, "Flag_Kakapo", "Kakapo_WinFINAL", 8, 6, 1, "SFX_V_Kakapo_Victory"},
    {CT_CASSOWARY, "Flag_Casso", "Casso_Win_Final_512x512", 7, 7, 2, "SFX_V_Casso_Victory"},
    {CT_HOIHO, "Flag_Hoiho", "Hoiho_WinFINAL", 8, 6, 1, "SFX_V_Hoiho_Victory"},
    {CT_TEAL, "Flag_Teal", "Teal_Win_Final_512x512", 7, 7, 2, "SFX_V_Teal_Victory"},
}};
// Needed because an array with too few rows still compiles, its last entries zeroed.
static_assert(OneRowPerCharacter(kWinners), "art for every bird");

constexpr const char* kMusic = "Music_Victory";
// Loaded and unloaded in this order.
constexpr const char* kSounds[] = {
    "SFX_V_Kakapo_Victory", "SFX_V_Kiwi_Victory",  "SFX_V_Dodo_Victory", "SFX_V_Takahe_Victory",
    "SFX_V_Casso_Victory",  "SFX_V_Hoiho_Victory", "SFX_V_Teal_Victory", kMusic,
};

constexpr float kStep = ENGINE::EngineTime::kFixedStep;
constexpr double kScreenTime = 7.0;
// The voice and the medal come when this much of the screen is left.
constexpr double kFinaleAt = 2.5;
constexpr float kCloudTime = 2.0f;
// Each cloud half travels this far, which clears the view.
constexpr float kCloudTravel = 21.5f;
// Distance per update, not per second: a flag covers the 30 units from -31.5 to -1.5 in about 250
// updates.
constexpr float kRise = 0.12f;
// Title pieces rise until they have left the view; flags until they stand in it.
constexpr float kTitleTop = 15.0f;
constexpr float kFlagTop = -1.5f;
constexpr float kFlagStartY = -31.5f;
constexpr float kFlagX = 6.0f;

// The defaults are the values a visit starts with, as WinScreenInit assigns a fresh record. The
// entity pointers are borrowed: dropping them destroys nothing.
struct WinScreenState {
    double screenTimer = kScreenTime;
    float cloudTimer = kCloudTime;
    float leftCloudStep = 0.0f;
    float rightCloudStep = 0.0f;
    std::vector<ENGINE::Entity*> titlePieces;
    std::vector<ENGINE::Entity*> leftClouds;
    std::vector<ENGINE::Entity*> rightClouds;
    std::vector<ENGINE::Entity*> flags;
    ENGINE::Entity* portrait = nullptr;
    ENGINE::Entity* flagA = nullptr;
    ENGINE::Entity* flagB = nullptr;
    ENGINE::Entity* medal = nullptr;
    int voiceChannel = kNoChannel;
    bool voicePlayed = false;
    bool medalShown = false;
};
WinScreenState s_win;

// A sprite with a sheet: transform, graphics and animator. Null (the entity
// pool has printed why) when every entity is in use; the screen then goes on
// without that piece.
ENGINE::Entity* CreateSprite()
{
    using ENGINE::ComponentType;
    return CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::ANIMATION});
}

// Dereferences without a check, so callers pass only a sprite that was really created.
void Place(ENGINE::Entity* entity, float x, float y, float scaleX, float scaleY, ENGINE::LayerType layer)
{
    entity->GetTransform()->SetPosition(x, y, 0.0f);
    entity->GetTransform()->SetScale(scaleX, scaleY, 0.0f);
    entity->GetGraphics()->SetLayerType(layer);
    entity->GetGraphics()->SetZIndex(1);
}

void SetSheet(ENGINE::ECSAnimator* animator, int across, int down, int missing)
{
    animator->SetWidth(across);
    animator->SetHeight(down);
    animator->SetMissingFrames(missing);
}

// With no art for the winner the flag keeps its default texture but still gets its 5 by 4 sheet
// and loops.
void DressFlag(ENGINE::Entity* flag, const WinnerArt* art)
{
    if (!flag) return;
    if (art) flag->GetGraphics()->SetTexture(std::string(art->flag));
    ENGINE::ECSAnimator* animator = flag->GetAnimator();
    SetSheet(animator, 5, 4, 0);
    animator->SetTime(0.11f);
    animator->SetLoop(true);
}

// Plays once, unlike the flags. Without art the sheet layout is left alone too, since it differs
// from bird to bird.
void DressPortrait(ENGINE::Entity* portrait, const WinnerArt* art)
{
    if (!portrait) return;
    ENGINE::ECSAnimator* animator = portrait->GetAnimator();
    if (art) {
        portrait->GetGraphics()->SetTexture(std::string(art->portrait));
        SetSheet(animator, art->across, art->down, art->missing);
    }
    animator->SetTime(0.1f);
    animator->SetLoop(false);
}

void CreateWinnerPieces()
{
    s_win.portrait = CreateSprite();
    s_win.flagA = CreateSprite();
    s_win.flagB = CreateSprite();
    if (s_win.portrait) {
        s_win.portrait->SetName("WinnerPtr");
        s_win.portrait->SetTag("WinnerPtr");
        Place(s_win.portrait, 0.0f, -0.5f, 5.0f, 5.0f, ENGINE::LayerType::FOREGROUND);
    }
    if (s_win.flagA) Place(s_win.flagA, -kFlagX, kFlagStartY, 6.5f, 7.5f, ENGINE::LayerType::FOREGROUND);
    if (s_win.flagB) Place(s_win.flagB, kFlagX, kFlagStartY, 6.5f, 7.5f, ENGINE::LayerType::FOREGROUND);

    const WinnerArt* art = FindWinnerArt(WinnerName);
    DressFlag(s_win.flagA, art);
    DressFlag(s_win.flagB, art);
    DressPortrait(s_win.portrait, art);

    // Rise dereferences its entries unchecked, so a flag that could not be created must stay out
    // of the list.
    for (ENGINE::Entity* flag : {s_win.flagA, s_win.flagB})
        if (flag) s_win.flags.push_back(flag);
}

void ShowMedal()
{
    // Set before the sprite is created, so a full entity pool is tried once and not again on every
    // remaining update.
    s_win.medalShown = true;
    s_win.medal = CreateSprite();
    if (!s_win.medal) return;
    Place(s_win.medal, 0.0f, 0.0f, 18.0f, 9.0f, ENGINE::LayerType::UI);
    SetSheet(s_win.medal->GetAnimator(), 3, 3, 3);
    s_win.medal->GetAnimator()->SetLoop(false);
    s_win.medal->GetGraphics()->SetTexture("Medal design_1920x1080");
}

void PlayVoice()
{
    // Set before the lookup, so a name without art is not looked up again each update; the channel
    // then stays kNoChannel.
    s_win.voicePlayed = true;
    if (const WinnerArt* art = FindWinnerArt(WinnerName))
        s_win.voiceChannel = Audio()->PlaySound(std::string(art->voice));
}

// A piece stops at the first position at or above top, so it may overshoot by less than one kRise.
void Rise(const std::vector<ENGINE::Entity*>& pieces, float top)
{
    for (ENGINE::Entity* piece : pieces) {
        ENGINE::ECSTransform* at = piece->GetTransform();
        if (at && at->GetPosY() < top) at->SetPosY(at->GetPosY() + kRise);
    }
}

void Slide(const std::vector<ENGINE::Entity*>& clouds, float step)
{
    for (ENGINE::Entity* cloud : clouds)
        if (ENGINE::ECSTransform* at = cloud->GetTransform()) at->SetPosX(at->GetPosX() + step);
}

}  // namespace

// Goes from name to character data to bird type, then to the row of that type. The result points
// into the constant table, so it stays valid and is not the caller's to free.
const WinnerArt* FindWinnerArt(std::string_view winner)
{
    const CharacterData* bird = FindCharacterByName(std::string(winner));
    if (!bird) return nullptr;
    for (const WinnerArt& row : kWinners)
        if (row.bird == bird->type) return &row;
    return nullptr;
}

void WinScreenLoad()
{
    for (const char* sound : kSounds) Audio()->LoadSound(sound, false);
}

void WinScreenInit()
{
    s_win = WinScreenState{};
    s_win.titlePieces = FindEntitiesByTagPrefix("WinScr");
    s_win.leftClouds = FindEntitiesByTag("CloudLeft");
    s_win.rightClouds = FindEntitiesByTag("CloudRight");
    // Spreads the travel over the updates in the cloud time: with a step of 0.02 s, for example, 2
    // s give 100 updates of 0.215 units each. The left half gets the negative step.
    const float cloudFrames = s_win.cloudTimer / kStep;
    s_win.leftCloudStep = -kCloudTravel / cloudFrames;
    s_win.rightCloudStep = kCloudTravel / cloudFrames;

    CreateWinnerPieces();

    // The stop comes first; after the start it would silence the new music as well.
    Audio()->StopAllChannel();
    if (!Audio()->IsPlaying(VictoryMusicChannel)) VictoryMusicChannel = Audio()->PlaySound(kMusic);
}

void WinScreenUpdate()
{
    s_win.screenTimer -= kStep;
    s_win.cloudTimer -= kStep;

    // The timer has already been lowered here, so the update that brings it to zero no longer
    // moves the clouds.
    if (s_win.cloudTimer > 0.0f) {
        Slide(s_win.leftClouds, s_win.leftCloudStep);
        Slide(s_win.rightClouds, s_win.rightCloudStep);
    }
    Rise(s_win.titlePieces, kTitleTop);
    Rise(s_win.flags, kFlagTop);

    // Reached 4.5 seconds in (7.0 - 2.5). The condition then holds on every later update, so the
    // two flags keep voice and medal to one start each.
    if (s_win.screenTimer <= kFinaleAt) {
        if (!s_win.voicePlayed && !Audio()->IsPlaying(s_win.voiceChannel)) PlayVoice();
        if (!s_win.medalShown) ShowMedal();
    }
    if (s_win.screenTimer <= 0.0) {
        // Rewinding the timer keeps the request from being repeated on the next update should this
        // state still be running.
        s_win.screenTimer = kScreenTime;
        RequestState(GS_POSTWINSELECTION);
    }
}

void WinScreenFree()
{
    s_win.titlePieces.clear();
    s_win.leftClouds.clear();
    s_win.rightClouds.clear();
    s_win.flags.clear();
}

void WinScreenUnload()
{
    for (const char* sound : kSounds) Audio()->UnloadSound(sound);
}

}  // namespace GAME
