// The script panel: the entity's script instances, and the field that adds one
// from the script folder by file name.
#include <imgui.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/docks/FileManager.h"
#include "editor/GuiHooks.h"
#include "editor/inspector/Inspector.h"
#include "editor/Widgets.h"
#include "editor/inspector/Fields.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/Entity.h"
#include "engine/script/ECSScript.h"

namespace ENGINE {

namespace {

std::string ScriptDirectory() { return FileSystem::GetWorkingDirectory() + "\\Assets\\Script"; }

// A new instance of the named script for the entity; the script system loads it.
void AppendInstance(ECSScript& scripts, const std::string& name, int entityId)
{
    ScriptInstance instance;
    instance.m_name = name;
    instance.m_id = scripts.TakeScriptId();
    instance.m_entityId = entityId;
    instance.m_path = ScriptDirectory() + "\\" + name;
    scripts.GetScripts().push_back(std::move(instance));
}

}  // namespace

void Inspector::AddScript(Entity& entity, const std::string& name)
{
    ECSScript& scripts = *entity.GetScript();
    // Only a name the folder lists is found, so a typed "..\x" cannot leave it.
    if (!FileSystem::FindInDirectory(ScriptDirectory(), name)) {
        ConsoleLog("Script [" + name + "] is not found.\n");
        return;
    }
    for (const ScriptInstance& instance : scripts.GetScripts()) {
        if (instance.m_name == name) {
            ConsoleLog("Script [" + name + "] is already loaded.\n");
            return;
        }
    }
    AppendInstance(scripts, name, SelectedEntityId);
    ConsoleLog("Script [" + name + "] is loaded.\n");
}

void Inspector::DrawScript(Entity& entity)
{
    ECSScript& scripts = *entity.GetScript();
    std::vector<ScriptInstance>& instances = scripts.GetScripts();

    ImGui::BeginChild("Script Lists", ImVec2(0.0f, 100.0f), true);
    for (int i = 0; i < int(instances.size()); ++i)
        if (SelectableText(instances[i].m_name, i == selectedScript, i)) selectedScript = i;
    ImGui::EndChild();

    const bool entered = NameField("###scriptName", scriptBuffer, kNameLength);
    AcceptNameDrop(kLuaPayload, scriptBuffer, kNameLength);
    ImGui::SameLine();
    if (ButtonItem("...###scriptFolder")) FileSystem::GetInstance()->SetCurrentFolder("Assets\\Script");

    if (ButtonItem("Add Script") || entered) {
        AddScript(entity, scriptBuffer);
        scriptBuffer[0] = '\0';
    }
    ImGui::SameLine();
    if (ButtonItem("Remove Script") && selectedScript >= 0 && selectedScript < int(instances.size()))
        instances.erase(instances.begin() + selectedScript);  // later ones move up; the index stays
    ImGui::SameLine();
    if (ButtonItem("Reload Script")) {
        std::vector<std::string> names;
        for (const ScriptInstance& instance : instances) names.push_back(instance.m_name);
        instances.clear();
        for (const std::string& name : names) AppendInstance(scripts, name, SelectedEntityId);
    }
}

}  // namespace ENGINE
