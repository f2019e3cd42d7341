/*
 * Runs the map screen: MapSelectionLoad fetches sounds and pictures and makes the screen object,
 * MapSelectionInit creates the boat and gathers the scene's pieces by tag, and MapSelectionUpdate
 * drives them. In an update, keys become boat velocity, the boat's position scrolls the map, and
 * touching an icon can lead to a choice. That choice waits in m_chosen and m_chosenIcon for the
 * next update, because ApplyChoice runs before UpdateIcons. Icons find their table rows by the end
 * of their tag, so tags, MapIconRows and RandomMapNames have to agree.
 */
#include "game/states/MapSelection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "game/birds/CharacterClass.h"
#include "game/common/EngineServices.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/common/Random.h"
#include "game/common/SpriteSheets.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

// The frames on a sheet are across times down less missing: Random has 3 * 3 - 2 = 7 and Rocks 5 *
// 5 - 4 = 21. MapSelectionInit sets the grid once per icon and UpdateIcons later swaps only the
// texture, so picture and glow of a row must share one layout.
const std::array<MapIconRow, 6> MapIconRows = {{
    {"Random", "Random_icon_512x512", 3, 3, 2, "Random_icon_Glow512x512", -1},
    {"Forest", "Forest_icon_512x512", 4, 3, 3, "Forest_icon_Glow512x512", GS_FOREST},
    {"Caves", "Waitomo_icon_512x512", 4, 3, 3, "Waitomo_icon_Glow512x512", GS_CAVE},
    {"Volcano", "Volcano_icon_512x512", 4, 3, 2, "Volcano_icon_Glow512x512", GS_VOLCANO},
    {"Rocks", "Castlehill_icon_512x512", 5, 5, 4, "Castlehill_icon_Glow512x512", GS_ROCK},
    {"Waterfalls", "Kitekitefalls_icon_512x512", 4, 3, 3, "Kitekitefalls_icon_Glow512x512", GS_WATERFALL},
}};

// Built on the first call and shared afterwards. Each name must equal a suffix in MapIconRows
// whose state is 0 or more, or ApplyChoice finds nothing to request and takes the loading screen
// down again.
const std::vector<std::string>& RandomMapNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> split;
        const std::string list = "Forest,Caves,Volcano,Rocks,Waterfalls";
        std::size_t start = 0;
        // The first comma is at 6, which yields "Forest" and moves start to 7. The last name has
        // no comma behind it, so the loop ends without it and the line after the loop adds the
        // rest.
        for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
            split.push_back(list.substr(start, comma - start));
        split.push_back(list.substr(start));
        return split;
    }();
    return names;
}

int MapMusicChannel = kNoChannel;
int MapWaveChannel = kNoChannel;
int MapBuoyChannel = kNoChannel;

std::shared_ptr<MapSelectionClass> CurrentMapSelection;

namespace {

using ENGINE::Entity;
using ENGINE::InputAction;

constexpr const char* kMusic = "Music_MapSelect";
constexpr const char* kWave = "SFX_E_Map_Wave";
constexpr const char* kBuoy = "SFX_E_Map_Buoy";
constexpr const char* kClick = "EFX_O_Click";
constexpr const char* kIconPrefix = "MapSltIcon";
// Has to equal the length of kIconPrefix: SuffixOf cuts here, so "MapSltIconCaves" gives "Caves".
constexpr std::size_t kIconPrefixLength = 10;
constexpr const char* kBoatIdle = "Boat_Idle_512x512";
constexpr const char* kBoatMove = "Boat_Map_512x512";
constexpr const char* kFolderMap = "Assets\\Arts\\Scenes\\MapSelection";
constexpr const char* kFolderLoading = "Assets\\Arts\\Scenes\\Loading";
// The win screen's pictures are loaded here, ahead of the match, and stay.
constexpr const char* kFolderWin = "Assets\\Arts\\Scenes\\WinScreen";
constexpr float kStep = ENGINE::EngineTime::kFixedStep;
// The map stops with its edge at the view's edge; the compass sits a little below.
constexpr float kMapStop = 4.0f;
constexpr float kScrollStep = 0.025f;

bool Held(InputAction action) { return ENGINE::InputSystem::GetInstance()->IsKeyPressed(kPlayer1, action); }
bool AnyDirectionHeld()
{
    return Held(InputAction::Right) || Held(InputAction::Left) || Held(InputAction::Up) || Held(InputAction::Down);
}

const MapIconRow* RowOfSuffix(const std::string& suffix)
{
    for (const MapIconRow& row : MapIconRows)
        if (suffix == row.suffix) return &row;
    return nullptr;
}

std::string SuffixOf(const Entity& icon)
{
    const std::string& tag = icon.GetTag();
    // The length test also keeps substr from throwing on a tag shorter than the prefix. The prefix
    // itself is not checked, so the caller has to pass an entity that carries it.
    return tag.size() > kIconPrefixLength ? tag.substr(kIconPrefixLength) : std::string();
}

void ShowPicture(Entity* entity, const std::string& texture)
{
    ENGINE::ECSGraphics* graphics = entity ? entity->GetGraphics() : nullptr;
    if (graphics && graphics->GetTexName() != texture) graphics->SetTexture(texture);
}

void MoveY(Entity* entity, float dy)
{
    if (ENGINE::ECSTransform* transform = entity ? entity->GetTransform() : nullptr)
        transform->SetPosY(transform->GetPosY() + dy);
}

}  // namespace

MapSelectionClass::MapSelectionClass()
{
    m_boatMachine.m_current = &m_boatMachine.State(StateIndex::BoatIdle);
    m_boatMachine.State(StateIndex::BoatIdle).SetDuration(0.0f);
    m_boatMachine.State(StateIndex::BoatMove).SetDuration(0.0f);
}

ENGINE::Entity* MapSelectionClass::CreateBoat()
{
    using ENGINE::ComponentType;
    Entity* boat = CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER,
                                     ComponentType::RIGID_BODY, ComponentType::ANIMATION});
    if (!boat) return nullptr;
    boat->SetTag("MapSltBoat");
    boat->GetTransform()->SetPosition(0.0f, 0.5f, 0.0f);
    boat->GetTransform()->SetScale(2.0f, 2.0f, 0.0f);
    boat->GetGraphics()->SetTexture(kBoatIdle);
    boat->GetGraphics()->SetLayerType(ENGINE::LayerType::UI);
    boat->GetRigidBody()->SetDynamic(true);
    ENGINE::ECSCollider* collider = boat->GetCollider();
    collider->SetPenetratable(true);
    collider->SetWidth(1.0f);
    collider->SetHeight(1.0f);
    collider->SetShape(std::make_unique<ENGINE::Collider_AABB>(collider->GetGlobalPosition(), 0.0f, 1.0f, 1.0f));
    ENGINE::ECSAnimator* animator = boat->GetAnimator();
    animator->SetWidth(3);
    animator->SetHeight(3);
    animator->SetMissingFrames(2);
    animator->SetLoop(true);
    return boat;
}

// Left and Right only turn the boat; Up and Down push it along or against its heading. Right wins
// over Left, and Up over Down, when both are held. The position is not written here: the new
// velocity goes to the rigid body.
void MapSelectionClass::MoveBoat(ENGINE::Entity* boat)
{
    if (!boat || !boat->IsActive()) return;
    ENGINE::ECSTransform* transform = boat->GetTransform();
    ENGINE::ECSRigidBody* body = boat->GetRigidBody();
    if (!transform || !body) return;

    float heading = transform->GetRotZ();
    if (Held(InputAction::Right)) {
        heading += 2.0f;
        // Keeps the heading from 0 up to but not including 360: 358 + 2 becomes 0, and 0 - 2
        // becomes 358.
        if (heading >= 360.0f) heading = 0.0f;
    } else if (Held(InputAction::Left)) {
        heading -= 2.0f;
        if (heading < 0.0f) heading += 360.0f;
    }
    transform->SetRotZ(heading);
    m_boatMachine.m_boatMoving = AnyDirectionHeld();

    // Heading 0 points up the screen, which is -y. Worked in double, not with
    // the float kDegreesToRadians, so the boat's path stays what it was to the
    // last digit.
    constexpr double pi = std::numbers::pi;
    const double rad = (heading - 90.0f) * pi / 180.0;
    // Wraps the angle into the range from -pi to pi; the added 2 pi and the second fmod are there
    // for negative input, as fmod keeps the sign of its dividend. Heading 0 gives -pi/2, so cos is
    // about 0 and sin is -1, and dy points up the screen.
    const double theta = std::fmod(std::fmod(rad + pi, 2.0 * pi) + 2.0 * pi, 2.0 * pi) - pi;
    const float thrust = 22.0f * kStep;
    const float dx = float(std::cos(theta)) * thrust;
    const float dy = float(std::sin(theta)) * thrust;
    ENGINE::Vector2D v = body->GetVelocity();
    if (Held(InputAction::Up)) {
        v.X = (v.X + dx) * 0.99f;
        v.Y = (v.Y + dy) * 0.99f;
    } else if (Held(InputAction::Down)) {
        v.X = (v.X - dx) * 0.99f;
        v.Y = (v.Y - dy) * 0.99f;
    }
    // This drag applies with or without a key, so a drifting boat keeps 0.9 of its speed per
    // update: 1, 0.9, 0.81. Under steady thrust both factors act, 0.99 * 0.9 = 0.891, and if
    // nothing else changes the velocity it levels off near 0.891 / 0.109, about 8.2 times thrust.
    body->SetVelocity(v.X * 0.9f, v.Y * 0.9f, v.Z);
}

void MapSelectionClass::UpdateBoatSprite(ENGINE::Entity* boat)
{
    m_boatMachine.Step();
    if (!boat) return;
    if (m_boatMachine.m_animationId == ANIM_BOATIDLE)
        SetSpriteAnimation(boat->GetId(), kBoatIdle, 3, 3, 2, true);
    else if (m_boatMachine.m_animationId == ANIM_BOATMOVE)
        SetSpriteAnimation(boat->GetId(), kBoatMove, 4, 4, 3, true);
    else
        return;
    if (ENGINE::ECSAnimator* animator = boat->GetAnimator()) animator->SetTime(0.1f);
}

bool MapSelectionClass::MapAtStop()
{
    ENGINE::ECSTransform* map = m_map ? m_map->GetTransform() : nullptr;
    if (!map) return false;
    ENGINE::ECSTransform* compass = m_compass ? m_compass->GetTransform() : nullptr;
    bool atStop = false;
    if (map->GetPosY() >= kMapStop) {
        map->SetPosY(kMapStop);
        if (compass) compass->SetPosY(4.5f);
        atStop = true;
    } else if (map->GetPosY() <= -kMapStop) {
        map->SetPosY(-kMapStop);
        if (compass) compass->SetPosY(-3.5f);
        atStop = true;
    }
    return atStop && !Held(InputAction::Up) && !Held(InputAction::Down);
}

// Holds the boat between y -1 and 2 while the map has room, and moves the sea instead. At the top
// edge the boat is set back to -1 and map, compass, icons and waves go down by 0.025, so the boat
// seems to sail on. Once the map has reached that stop, the boat may go on to the wider limits at
// the end.
void MapSelectionClass::ScrollMap(ENGINE::Entity* boat)
{
    ENGINE::ECSTransform* transform = boat ? boat->GetTransform() : nullptr;
    if (!transform) return;
    ENGINE::ECSTransform* map = m_map ? m_map->GetTransform() : nullptr;
    // Without the map there is nothing to scroll; the boat stays in its box.
    if (map && !MapAtStop()) {
        const bool pushing = Held(InputAction::Up) || Held(InputAction::Down);
        float dy = 0.0f;
        if (transform->GetPosY() < -1.0f && map->GetPosY() < kMapStop) {
            transform->SetPosY(-1.0f);
            dy = kScrollStep;
        } else if (transform->GetPosY() > 2.0f && map->GetPosY() > -kMapStop) {
            transform->SetPosY(2.0f);
            dy = -kScrollStep;
        }
        // A boat that drifts over the edge without a key is set back but scrolls nothing.
        if (pushing && dy != 0.0f) {
            MoveY(m_map, dy);
            MoveY(m_compass, dy);
            for (Entity* icon : m_icons) MoveY(icon, dy);
            for (Entity* wave : m_waves) MoveY(wave, dy);
        }
    }
    transform->SetPosY(std::clamp(transform->GetPosY(), -1.5f, 2.5f));
    transform->SetPosX(std::clamp(transform->GetPosX(), -7.0f, 7.0f));
}

void MapSelectionClass::UpdateIcons(ENGINE::Entity* boat)
{
    // The icons go back to their plain picture first and the second loop lights the touched ones,
    // so an icon the boat has left needs no memory of having glowed.
    for (Entity* icon : m_icons)
        if (const MapIconRow* row = RowOfSuffix(SuffixOf(*icon))) ShowPicture(icon, row->picture);
    for (Entity* icon : m_icons) {
        const Contact contact = FindContact(boat, icon->GetTag(), false);
        if (!contact.found) continue;
        if (const MapIconRow* row = RowOfSuffix(SuffixOf(*icon))) ShowPicture(icon, row->glow);
        if (KeyPressed(PlayerKey(kPlayer1, InputAction::Attack))) {
            PlayMenuSound(kClick, true);
            // With two icons under the boat the later one in m_icons wins, as it overwrites the
            // choice.
            m_chosenIcon = contact.entity;
            ShowLoadingScreen();
            m_chosen = true;
        }
    }
}

void MapSelectionClass::ApplyChoice()
{
    if (!m_chosen) return;
    m_chosen = false;
    std::string name = m_chosenIcon ? SuffixOf(*m_chosenIcon) : std::string();
    // Random's own row holds -1 and could request nothing, so its name is swapped for a real one
    // before the lookup. A draw of 12 gives 12 % 5 = 2, which is "Volcano".
    if (name == "Random") {
        SeedRandomFromClock();
        name = RandomMapNames()[std::size_t(Rand()) % RandomMapNames().size()];
    }
    const MapIconRow* row = RowOfSuffix(name);
    if (row && row->state >= 0) {
        RequestState(row->state);
        return;
    }
    // The screen stays: so must its view.
    HideLoadingScreen();
}

// Resets the tint of every active entity in the pool, not just this screen's, then deletes those
// whose tag starts with "MapSlt", the boat and the icons among them.
void MapSelectionClass::Free()
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    for (Entity& entity : entities->GetEntities())
        if (entity.IsActive())
            if (ENGINE::ECSGraphics* graphics = entity.GetGraphics()) graphics->SetRGB(1.0f, 1.0f, 1.0f);
    // The waves belong to the scene and are left to it.
    for (Entity* entity : FindEntitiesByTagPrefix("MapSlt")) entities->DeleteEntity(entity);
    m_chosen = false;
}

void MapSelectionLoad()
{
    ENGINE::AudioSystem* audio = Audio();
    for (const char* sound : {kMusic, kWave, kBuoy}) audio->LoadSound(sound, true);
    CurrentMapSelection = std::make_shared<MapSelectionClass>();
    for (const char* folder : {kFolderMap, kFolderLoading, kFolderWin})
        ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(folder);
}

void MapSelectionInit()
{
    ENGINE::AudioSystem* audio = Audio();
    audio->StopAllChannel();
    if (!audio->IsPlaying(MapMusicChannel)) MapMusicChannel = audio->PlaySound(kMusic);
    if (!audio->IsPlaying(MapWaveChannel)) MapWaveChannel = audio->PlaySound(kWave);
    if (!audio->IsPlaying(MapBuoyChannel)) MapBuoyChannel = audio->PlaySound(kBuoy);
    ENGINE::InputSystem::GetInstance()->GetControllerSystem()->SetMode(ENGINE::PadMode::MapSelection);

    // A restart runs Init again without Load: the screen goes on afresh.
    if (!CurrentMapSelection) CurrentMapSelection = std::make_shared<MapSelectionClass>();
    MapSelectionClass& screen = *CurrentMapSelection;
    screen.m_boat = screen.CreateBoat();

    for (Entity* icon : FindEntitiesByTagPrefix(kIconPrefix)) {
        if (ENGINE::ECSCollider* collider = icon->GetCollider()) collider->SetPenetratable(true);
        if (ENGINE::ECSRigidBody* body = icon->GetRigidBody()) body->SetDynamic(true);
        screen.m_icons.push_back(icon);
    }
    // The buoy joins the waves so that ScrollMap carries it along with the map.
    for (Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities())
        if (entity.IsActive() && (entity.GetTag() == "Wave" || entity.GetTag() == "MapSltBuoy"))
            screen.m_waves.push_back(&entity);

    for (Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities()) {
        if (!entity.IsActive()) continue;
        const std::string& tag = entity.GetTag();
        if (tag == "MapSltMap") screen.m_map = &entity;
        if (tag == "MapSltCompass") screen.m_compass = &entity;
        if (!tag.starts_with(kIconPrefix)) continue;
        const MapIconRow* row = RowOfSuffix(SuffixOf(entity));
        if (!row) continue;
        ShowPicture(&entity, row->picture);
        if (ENGINE::ECSAnimator* animator = entity.GetAnimator()) {
            animator->SetWidth(row->across);
            animator->SetHeight(row->down);
            animator->SetMissingFrames(row->missing);
            animator->SetLoop(true);
        }
    }
}

void MapSelectionUpdate()
{
    if (!CurrentMapSelection) return;
    if (ENGINE::SceneManager::GetSceneMgr()->Name("Current") != "MapSelection") return;
    MapSelectionClass& screen = *CurrentMapSelection;
    // MoveBoat goes first because it sets the moving flag before UpdateBoatSprite steps the
    // machine. ScrollMap follows so that the boat is back within its limits before UpdateIcons
    // looks for contacts.
    screen.MoveBoat(screen.m_boat);
    screen.UpdateBoatSprite(screen.m_boat);
    screen.ScrollMap(screen.m_boat);
    screen.ApplyChoice();
    screen.UpdateIcons(screen.m_boat);
}

void MapSelectionFree()
{
    // Only the two effects are stopped here; the music channel is not touched.
    Audio()->StopChannel(MapWaveChannel);
    Audio()->StopChannel(MapBuoyChannel);
}

void MapSelectionUnload()
{
    if (CurrentMapSelection) CurrentMapSelection->Free();
    for (const char* folder : {kFolderMap, kFolderLoading})
        ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures(folder);
    for (const char* sound : {kWave, kBuoy, kMusic}) Audio()->UnloadSound(sound);
}

}  // namespace GAME
