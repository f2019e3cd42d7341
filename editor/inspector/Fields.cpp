/*
 * Wraps the GUI library's controls so that each one draws its item, reports it to the probe and
 * tells the caller whether to store anything. The float, integer and colour fields edit a local
 * copy, so after a false return the caller's variable still holds its old value. The checkbox and
 * text fields edit the caller's storage directly. AcceptNameDrop attaches to the last item, so
 * call it straight after the field it serves.
 */
#include "editor/inspector/Fields.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "editor/docks/FileManager.h"
#include "editor/GuiHooks.h"
#include "editor/Widgets.h"
#include "engine/core/EngineLog.h"

namespace ENGINE {

namespace {
bool Finite(float value) { return std::isfinite(value); }
}  // namespace

bool DragField(const char* label, float& value)
{
    float edited = value;
    // Equal low and high bounds, here both 0, tell the library not to clamp.
    const bool changed = ImGui::DragFloat(label, &edited, 1.0f, 0.0f, 0.0f, "%.3f");
    ProbeItem(label);
    if (!changed || !Finite(edited)) return false;
    value = edited;
    return true;
}

bool SliderField(const char* label, float& value, float low, float high, const char* format)
{
    float edited = value;
    // Without this flag a value typed into the slider could leave the range; with it, 120 typed
    // against a high of 90 becomes 90.
    const bool changed = ImGui::SliderFloat(label, &edited, low, high, format, ImGuiSliderFlags_AlwaysClamp);
    ProbeItem(label);
    if (!changed || !Finite(edited)) return false;
    value = edited;
    return true;
}

bool IntField(const char* label, int& value)
{
    int edited = value;
    const bool changed = ImGui::InputInt(label, &edited, 1, 100);
    ProbeItem(label);
    if (!changed) return false;
    value = edited;
    return true;
}

bool ColourField(const char* label, Vector2D& colour)
{
    float rgb[3] = {colour.X, colour.Y, colour.Z};
    const bool changed = ImGui::ColorEdit3(label, rgb);
    ProbeItem(label);
    // One bad channel refuses the whole colour, so the caller never gets a half-updated one.
    if (!changed || !Finite(rgb[0]) || !Finite(rgb[1]) || !Finite(rgb[2])) return false;
    colour = {rgb[0], rgb[1], rgb[2]};
    return true;
}

bool CheckboxField(const char* label, bool& value)
{
    const bool changed = ImGui::Checkbox(label, &value);
    ProbeItem(label);
    return changed;
}

bool NameField(const char* label, char* buffer, int size)
{
    // Typing fills the buffer but returns false until Enter, so a button beside the field can use
    // the text too.
    const bool entered = ImGui::InputText(label, buffer, std::size_t(size), ImGuiInputTextFlags_EnterReturnsTrue);
    ProbeItem(label);
    return entered;
}

bool TextField(const char* label, const char* hint, std::string& text)
{
    const bool changed = ImGui::InputTextWithHint(label, hint, &text);
    ProbeItem(label);
    return changed;
}

void ReadOnlyField(const char* label, const std::string& text)
{
    std::string shown = text;  // the field wants a writable string even when read-only
    ImGui::InputText(label, &shown, ImGuiInputTextFlags_ReadOnly);
    ProbeItem(label);
}

bool SelectableText(std::string_view text, bool selected, int id)
{
    // Every line has the label "##line", so the pushed id is what tells them apart.
    ImGui::PushID(id);
    const bool clicked = TextSelectable("##line", text, selected);
    ProbeItem(text);
    ImGui::PopID();
    return clicked;
}

void AcceptNameDrop(const char* type, char* buffer, int size)
{
    // EndDragDropTarget may be called only when this returned true.
    if (!ImGui::BeginDragDropTarget()) return;
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(type)) {
        // With size 64, a name of 63 characters fits and fills the buffer with its zero; one of 64
        // is refused. A refusal leaves the buffer as it was.
        if (const std::optional<std::string> name = PayloadText(payload); !name)
            ConsoleLog("Dropped name refused: it is not a terminated text.");
        else if (int(name->size()) > size - 1)
            ConsoleLog("Dropped name refused, longer than " + std::to_string(size - 1) + " characters: " + *name);
        else
            std::memcpy(buffer, name->c_str(), name->size() + 1);
    }
    ImGui::EndDragDropTarget();
}

}  // namespace ENGINE
