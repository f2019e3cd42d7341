/*
 * Flips between two page entities by swapping their heights. No variable holds the current page:
 * the positions themselves tell which one is in view, and MovePage reads them before it moves
 * anything. Init loads the two sounds that Update plays, so it has to run first.
 */
#include "game/states/HowToPlay.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControlScheme.h"
#include "game/common/EngineServices.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

constexpr const char* kTock = "SFX_O_Tock";
constexpr const char* kClick = "SFX_O_Click";

// The page in view sits at y 0, the other at y 10.
constexpr float kInView = 0.0f;
constexpr float kOutOfView = kInView + kMenuShift;

// A page moves only from exactly one spot to the other, so a held key flips
// it once.
void MovePage(ENGINE::Entity& entity, const char* tag, float from, float to)
{
    ENGINE::ECSTransform* transform = entity.GetTransform();
    // The exact float comparison works because a flip writes the very constants that the next one
    // compares with.
    if (!transform || entity.GetTag() != tag || transform->GetPosY() != from) return;
    transform->SetPosY(to);
    PlayMenuSound(kTock);
}

}  // namespace

void HowToPlayLoad() { ENGINE::StdoutLine("How Load"); }

void HowToPlayInit()
{
    ENGINE::AudioSystem* audio = Audio();
    audio->LoadSound(kTock, false);
    audio->LoadSound(kClick, false);
    UseMenuPadMapping();
    ENGINE::StdoutLine("How Init");
}

void HowToPlayUpdate()
{
    using ENGINE::InputAction;
    namespace VK = ENGINE::VK;
    if (!GameViewShown()) return;

    if (KeyPressed(PlayerKey(kPlayer1, InputAction::Special)) || KeyPressed(VK::Return) || KeyPressed(VK::Escape)) {
        PlayMenuSound(kClick);
        RumbleAllPads(30000.0f, 0.3f);
        // There is no return after the request, so a direction key in the same frame can still
        // flip the page.
        RequestState(GS_MAINMENU);
    }

    // Right wins when both directions are down. The player's keys count while held, the arrow keys
    // on the press.
    const bool right = KeyHeld(PlayerKey(kPlayer1, InputAction::Right)) || KeyPressed(VK::Right);
    const bool left = !right && (KeyHeld(PlayerKey(kPlayer1, InputAction::Left)) || KeyPressed(VK::Left));
    if (!right && !left) return;
    for (ENGINE::Entity& entity : ENGINE::EntityManager::GetInstance()->GetEntities()) {
        if (!entity.IsActive()) continue;
        if (right) {
            // An entity carries one tag, so at most one of the two calls moves it. With Right
            // held, page 1 goes from 0 to 10 and page 2 from 10 to 0; in the next frame neither is
            // at its starting spot and both stay.
            MovePage(entity, "HowPage1", kInView, kOutOfView);
            MovePage(entity, "HowPage2", kOutOfView, kInView);
        } else {
            MovePage(entity, "HowPage1", kOutOfView, kInView);
            MovePage(entity, "HowPage2", kInView, kOutOfView);
        }
    }
}

void HowToPlayFree() { ENGINE::StdoutLine("How Free"); }
void HowToPlayUnload() { ENGINE::StdoutLine("How Unload"); }

}  // namespace GAME
