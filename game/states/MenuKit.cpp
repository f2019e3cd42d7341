/*
 * Moves and highlights tagged entities, reads keys and passes sounds and rumble on to the engine
 * for the menu screens. It keeps no screen state beyond two music channel ids: each call asks the
 * engine's services anew, and the two entity functions walk the whole pool and skip inactive
 * slots. Key tests take a key code, so a screen first turns a player's action into one with
 * PlayerKey.
 */
#include "game/states/MenuKit.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicSystem.h"
#include "game/common/EngineServices.h"

namespace GAME {

int MenuMusicChannel = kNoChannel;
int CutsceneMusicChannel = kNoChannel;

namespace {

bool TagIsOneOf(const ENGINE::Entity& entity, std::initializer_list<std::string_view> tags)
{
    // Whole tags are compared, not prefixes, and an empty list matches nothing.
    return std::find(tags.begin(), tags.end(), std::string_view(entity.GetTag())) != tags.end();
}

ENGINE::InputSystem* Input() { return ENGINE::InputSystem::GetInstance(); }

}  // namespace

void MoveGroup(std::initializer_list<std::string_view> tags, float dy, bool stepPhysics)
{
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return;
    for (ENGINE::Entity& entity : entities->GetEntities()) {
        if (!entity.IsActive() || !TagIsOneOf(entity, tags)) continue;
        ENGINE::ECSTransform* transform = entity.GetTransform();
        if (!transform) continue;
        // Shifts add up, as nothing records whether a group is hidden: a piece at 1.5 goes to 11.5
        // with +10, and a second +10 puts it at 21.5. Pair each hide with one show.
        transform->SetPosY(transform->GetPosY() + dy);
        // Inside the loop, so three moved entities mean three physics steps.
        if (stepPhysics) Physics()->Update();
    }
}

bool GameViewShown() { return Graphics()->m_gameFullscreen; }

void ApplyHighlight(std::span<const MenuItem> items, int cursor, bool colliderOnly)
{
    if (!GameViewShown()) return;
    ENGINE::EntityManager* entities = ENGINE::EntityManager::GetInstance();
    if (!entities) return;
    for (ENGINE::Entity& entity : entities->GetEntities()) {
        if (!entity.IsActive() || (colliderOnly && !entity.GetCollider())) continue;
        // The first item with the tag decides; a later one with the same tag is ignored. A cursor
        // that matches no item leaves the buttons white and at their normal scale.
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const MenuItem& i) { return i.tag == entity.GetTag(); });
        if (item == items.end()) continue;
        const bool selected = item->item == cursor;
        const MenuScale scale = selected ? item->selected : item->normal;
        const float* colour = selected ? kMenuGold : kMenuWhite;
        if (ENGINE::ECSTransform* transform = entity.GetTransform()) transform->SetScale(scale.x, scale.y, 0.0f);
        if (ENGINE::ECSGraphics* graphics = entity.GetGraphics()) graphics->SetRGB(colour[0], colour[1], colour[2]);
    }
}

bool KeyPressed(int vk) { return Input()->IsKeyTriggered(vk); }
bool KeyHeld(int vk) { return Input()->IsKeyHeld(vk); }
bool KeyReleased(int vk) { return Input()->IsKeyReleased(vk); }

std::uint8_t PlayerKey(int player, ENGINE::InputAction action)
{
    // The scheme is looked up on every call, so a changed scheme counts from the next key test on.
    return ENGINE::ActionKey(Input()->GetControllerSystem()->GetScheme(player), action);
}

int PlayMenuSound(const std::string& name, bool loadFirst)
{
    ENGINE::AudioSystem* audio = Audio();
    if (loadFirst) audio->LoadSound(name, false);
    return audio->PlaySound(name);
}

void Rumble(int pad, float strength, float seconds)
{
    Input()->GetControllerSystem()->SetRumble(pad, strength, seconds);
}

void RumbleAllPads(float strength, float seconds)
{
    for (int pad = 0; pad < ENGINE::ControllerSystem::PadCount; ++pad) Rumble(pad, strength, seconds);
}

void UseMenuPadMapping() { Input()->GetControllerSystem()->SetMode(ENGINE::PadMode::Menu); }

}  // namespace GAME
