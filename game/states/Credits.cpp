/*
 * Turns the credits by changing the texture of one scene entity. A press counter, zeroed by Init,
 * names the next picture until the last press asks for the main menu instead.
 */
#include "game/states/Credits.h"

#include <string>

#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/Entity.h"
#include "engine/input/ControlScheme.h"
#include "engine/scene/ResourceManager.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"

namespace GAME {

namespace {

constexpr const char* kFolder = "Assets\\Arts\\Scenes\\Credit";
// The scene shows page 1; presses 1-4 show pages 2-5, the fifth leaves.
constexpr int kPages = 5;

int s_pressCount = 0;

}  // namespace

void CreditLoad() { ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(kFolder); }

void CreditInit()
{
    s_pressCount = 0;
    UseMenuPadMapping();
}

void CreditUpdate()
{
    ENGINE::Entity* page = FindEntityByTag("Credit");
    // Leaving here before the keys are read means a press made without the entity or the game view
    // does not count.
    if (!page || !GameViewShown()) return;
    if (!KeyPressed('F') && !KeyPressed(ENGINE::VK::Return) && !KeyPressed(ENGINE::VK::Escape)) return;

    // The motor keeps the strength's low 16 bits: this plays as 56784.
    Rumble(0, 450000.0f, 0.3f);
    ++s_pressCount;
    // Tested before the texture name is built: press 4 shows Creditscreen_5, and press 5 leaves
    // without asking for a Creditscreen_6.
    if (s_pressCount >= kPages) {
        RequestState(GS_MAINMENU);
        return;
    }
    if (ENGINE::ECSGraphics* graphics = page->GetGraphics())
        graphics->SetTexture("Creditscreen_" + std::to_string(s_pressCount + 1));
}

void CreditUnload() { ENGINE::ResourceManager::GetInstance()->UnloadFolderTextures(kFolder); }

}  // namespace GAME
