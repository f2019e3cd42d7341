// The graphics, camera, animator and text panels. The three colour editors
// show the same " " label but each has its own id, so one entity's sprite,
// camera and text colours are edited apart.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "editor/docks/FileManager.h"
#include "editor/GuiHooks.h"
#include "editor/inspector/Inspector.h"
#include "editor/Widgets.h"
#include "editor/inspector/Fields.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"

namespace ENGINE {

std::string Inspector::SortingLayerText(int layer)
{
    // A scene file may store any layer (drawn as DEFAULT): one outside the
    // five names shows as its number.
    const char* name = SortingLayerName(layer);
    // Tests for an empty string, which is what the name table gives for an unknown layer. Layer 1
    // shows as "DEFAULT", layer 9 as "9".
    return *name ? std::string(name) : std::to_string(layer);
}

// Each control edits a local copy and calls the setter only when it reports a change, so an
// untouched panel writes nothing. The camera, animator and text panels follow the same pattern.
void Inspector::DrawGraphics(Entity& entity)
{
    ECSGraphics& graphics = *entity.GetGraphics();
    DrawTexture(entity);

    bool flipX = graphics.GetFlipX();
    if (CheckboxField("Flip X", flipX)) graphics.SetFlipX(flipX);
    ImGui::SameLine();
    bool flipY = graphics.GetFlipY();
    if (CheckboxField("Flip Y", flipY)) graphics.SetFlipY(flipY);

    TextItem("Color");
    Vector2D colour = graphics.GetRGB();
    // X, Y and Z of the vector carry red, green and blue.
    if (ColourField(" ###graphicsColour", colour)) graphics.SetRGB(colour.X, colour.Y, colour.Z);

    TextItem("Sorting Layer");
    // A layer outside the list stays stored as it is until the user picks a row; drawing the combo
    // does not correct it.
    const int layer = static_cast<int>(graphics.GetLayerType());
    const std::string preview = SortingLayerText(layer);
    if (ImGui::BeginCombo("  ###sortinglayer", preview.c_str())) {
        ProbeItem("  ###sortinglayer");
        for (int i = 0; i <= int(LayerType::UI); ++i) {
            const bool chosen = ImGui::Selectable(SortingLayerName(i), i == layer);
            ProbeItem(SortingLayerName(i));
            if (chosen) graphics.SetLayerType(static_cast<LayerType>(i));
        }
        ImGui::EndCombo();
    } else {
        ProbeItem("  ###sortinglayer");
    }

    TextItem("Order in layer");
    int order = graphics.GetZIndex();
    // No limits are applied, so negative orders are stored as typed.
    if (IntField(" ###numberInSort", order)) graphics.SetZIndex(order);
}

void Inspector::DrawTexture(Entity& entity)
{
    ECSGraphics& graphics = *entity.GetGraphics();
    const bool entered = NameField("###textureName", textureBuffer, kNameLength);
    // Has to follow the name field directly, because the drop target belongs to the last item;
    // after the folder button, drops would land on that button.
    AcceptNameDrop(kImagePayload, textureBuffer, kNameLength);
    ImGui::SameLine();
    if (ButtonItem("...###textureFolder")) FileSystem::GetInstance()->SetCurrentFolder("Assets\\Arts");

    TextItem("Texture Loaded:");
    ImGui::SameLine();
    TextItem(graphics.GetTexName());

    // An empty field names no texture: adding it would drop the one shown.
    if ((ButtonItem("Add Texture") || entered) && textureBuffer[0] != '\0') {
        // The condition calls the button before it looks at entered, so the button is drawn even
        // in the frame when Enter is pressed. The other way round it would vanish for that frame.
        graphics.SetTexture(textureBuffer);
        textureBuffer[0] = '\0';
    }
    ImGui::SameLine();
    // Only the texture name goes back to "NONE"; the component stays attached with its colour,
    // flips and layer.
    if (ButtonItem("Remove Texture")) graphics.SetTexture("NONE");
}

void Inspector::DrawCamera(Entity& entity)
{
    ECSCamera& camera = *entity.GetCamera();
    bool main = camera.IsMain();
    if (CheckboxField("IsMainCamera###isMainCamera", main)) {
        // At most one main camera: any change clears the others.
        for (Entity& other : EntityManager::GetInstance()->GetEntities())
            if (&other != &entity && other.IsActive())
                if (ECSCamera* otherCamera = other.GetCamera()) otherCamera->SetMain(false);
        // This entity is skipped by the loop and set last. If A is main and B is ticked, A is
        // cleared and B becomes main; unticking B then leaves no main camera. Entities that are
        // not active keep their flag.
        camera.SetMain(main);
    }

    TextItem("Camera Zoom");
    float zoom = camera.GetZoom();
    if (DragField(" ###cameraZoom", zoom)) camera.SetZoom(zoom);

    TextItem("Color");
    Vector2D colour = camera.GetColor();
    if (ColourField(" ###cameraColour", colour)) camera.SetColor(colour);
}

void Inspector::DrawAnimator(Entity& entity)
{
    ECSAnimator& animator = *entity.GetAnimator();
    bool loop = animator.GetLoop();
    if (CheckboxField("Loop###AnimatorLoop", loop)) animator.SetLoop(loop);  // restarts at the first frame

    TextItem("Frames Width");
    int across = animator.GetWidth();
    // A count of 0 or less is stored as 1, so the grid always has at least one column here; the
    // rows below are held the same way.
    if (IntField(" ###texFrameWidth", across)) animator.SetWidth(std::max(across, 1));

    TextItem("Frames Height");
    int down = animator.GetHeight();
    if (IntField(" ###texFrameHeight", down)) animator.SetHeight(std::max(down, 1));

    TextItem("Animation Speed");
    float seconds = animator.GetTime();
    // The label says speed, but the value goes to the animator's time, the same value that
    // RemoveComponent sets back to 0.
    if (DragField(" ###texFrameSpeed", seconds)) animator.SetTime(seconds);

    TextItem("Missing Frames");
    int missing = animator.GetMissingFrames();
    // Negative counts become 0, so -3 is stored as 0; there is no upper limit here.
    if (IntField(" ###texMissing", missing)) animator.SetMissingFrames(std::max(missing, 0));
}

void Inspector::DrawText(Entity& entity)
{
    ECSText& text = *entity.GetText();
    std::string input = text.GetInput();  // whole, however long
    // The field reports each edit, not just Enter, so the component's text follows the typing.
    if (TextField("Input text ", "enter text here", input)) text.SetInput(input);

    TextItem("Text Size");
    float size = text.GetSize();
    if (DragField(" ###text_size", size)) text.SetSize(size);

    TextItem("Text Color");
    Vector2D colour = text.GetColor();
    if (ColourField(" ###textColour", colour)) text.SetColor(colour);
}

}  // namespace ENGINE
