/*
 * Draws the game view's colour texture into the dock and keeps the rectangle used; without a
 * graphics manager or target it passes texture 0, so the rectangle stays current.
 */
#include "editor/docks/GameScreenBuffer.h"

#include "editor/GuiHooks.h"
#include "editor/docks/SceneImage.h"
#include "engine/core/CoreEngine.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/OffscreenTarget.h"

namespace ENGINE {

void GameScreenBuffer::Draw()
{
    const GraphicManager* graphics = CoreEngine::GetEngine()->m_graphicManager.get();
    const OffscreenTarget* target = graphics ? graphics->GetGameViewTarget() : nullptr;
    m_image = DrawSceneImage(target ? target->GetColourTexture() : 0);
    ProbeItem("Image");
}

}  // namespace ENGINE
