#pragma once
// The Lua scripts attached to an entity, as data: one ScriptInstance per
// script in attachment order, and the component's "SCRIPT_ID". Component type
// SCRIPTS. Loading and running the scripts belongs to the script system
// (ScriptRuntime).
#include <string>
#include <vector>

#include "engine/ecs/Component.h"
#include "engine/script/ScriptRuntime.h"

namespace ENGINE {

// Where scripts are loaded from: the working directory + "\Assets\Script\".
std::string ScriptFolder();

class ScriptInstance {
public:
    // Fills this instance from entry j of "SCRIPTS" in element i of a scene's
    // "ENTITY" array, or in a prefab's "ARCHETYPE"; see Read.
    void ReadFromEntity(const Json::Value& document, int i, int j);
    void ReadFromArchetype(const Json::Value& document, int j);
    // "SCRIPT_NAME" (string), "SCRIPT_ID" and "SCRIPT_ENT_ID" (integers), each
    // when present and of that type; then the path: scriptFolder + the name.
    void Read(const Json::Value& entry, const std::string& scriptFolder);

    // The members of one "SCRIPTS" entry, in written order.
    static const Json::FieldTable<ScriptInstance, 3> kFields;

    std::string m_name = "NamelessScript";  // file name with its extension
    int m_id = -1;
    int m_entityId = -1;  // handed to the script as ScriptEntity.ID
    static constexpr const char* kNoPath = "no path";
    std::string m_path = kNoPath;  // the file loaded
    bool m_enabled = true;         // stored, not consulted

    // The Lua side (engine/script): load m_path for m_entityId (its Main runs),
    // and call a function of the script's environment by name.
    void Load();
    void CallFunction(const std::string& name) { m_lua.CallFunction(name.c_str()); }

    // The environment and Update references. Move-only, so an instance is moved,
    // never copied, and each reference is released once, with the instance.
    ScriptRuntime m_lua;
};

class ECSScript : public Component {
public:
    ECSScript() = default;

    std::vector<ScriptInstance>& GetScripts() { return m_scripts; }
    const std::vector<ScriptInstance>& GetScripts() const { return m_scripts; }
    int GetScriptId() const { return m_scriptId; }
    // The sequence number for a newly attached instance; the counter moves on.
    int TakeScriptId() { return m_scriptId++; }

    void Reset() override {}  // scripts survive a reset
    // "SCRIPT_ID", then "SCRIPTS": one object {"SCRIPT_NAME", "SCRIPT_ID",
    // "SCRIPT_ENT_ID"} per instance ([] without instances).
    void _Serialize(JsonWriter& writer) const override;

private:
    // The members sit in the entity object itself. The instances are replaced
    // by those the file lists ("SCRIPTS" must be an array); their scripts are
    // loaded later by the script system.
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;

    std::vector<ScriptInstance> m_scripts;
    int m_scriptId = 0;
};

}  // namespace ENGINE
