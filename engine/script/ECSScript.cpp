#include "engine/script/ECSScript.h"

#include "engine/scene/Json.h"
#include "platform/Paths.h"

namespace ENGINE {

namespace {

const Json::Value* ScriptEntry(const Json::Value* entityObject, int j)
{
    const Json::Value* scripts = entityObject ? Json::FindArray(*entityObject, "SCRIPTS") : nullptr;
    if (!scripts || j < 0 || static_cast<rapidjson::SizeType>(j) >= scripts->Size()) return nullptr;
    return &(*scripts)[static_cast<rapidjson::SizeType>(j)];
}

}  // namespace

const Json::FieldTable<ScriptInstance, 3> ScriptInstance::kFields = {{
    {"SCRIPT_NAME", &ScriptInstance::m_name},
    {"SCRIPT_ID", &ScriptInstance::m_id},
    {"SCRIPT_ENT_ID", &ScriptInstance::m_entityId},
}};

std::string ScriptFolder() { return platform::WorkingDirectory() + "\\" + "Assets\\Script\\"; }

void ScriptInstance::ReadFromEntity(const Json::Value& document, int i, int j)
{
    if (const Json::Value* entry = ScriptEntry(SceneEntityObject(document, i), j)) Read(*entry, ScriptFolder());
}

void ScriptInstance::ReadFromArchetype(const Json::Value& document, int j)
{
    if (const Json::Value* entry = ScriptEntry(PrefabEntityObject(document), j)) Read(*entry, ScriptFolder());
}

// A name that would leave the script folder ("..\x.lua", a rooted path) gets
// no path, so loading it fails like any missing script.
void ScriptInstance::Read(const Json::Value& entry, const std::string& scriptFolder)
{
    Json::ReadFields(entry, *this, kFields);
    if (platform::IsSafeRelativePath(m_name)) m_path = scriptFolder + m_name;
}

void ScriptInstance::Load()
{
    // A refused or missing name keeps the "no path" marker, which names no file.
    m_lua.Load(m_path == kNoPath ? std::string() : m_path, m_entityId);
}

void ECSScript::_Serialize(JsonWriter& writer) const
{
    writer.Key("SCRIPT_ID").Int(m_scriptId);
    // No instances is an empty list, not null: null would read back as no
    // component at all.
    writer.Key("SCRIPTS");
    writer.StartArray();
    for (const ScriptInstance& script : m_scripts) {
        writer.StartObject().Fields(script, ScriptInstance::kFields).EndObject();
    }
    writer.EndArray();
}

void ECSScript::_Read(const Json::Value* entityObject, bool)
{
    if (!entityObject) return;
    Json::Read(*entityObject, "SCRIPT_ID", m_scriptId);
    m_scripts.clear();
    const Json::Value* scripts = Json::FindArray(*entityObject, "SCRIPTS");
    if (!scripts) return;
    m_scripts.reserve(scripts->Size());
    const std::string folder = scripts->Empty() ? std::string() : ScriptFolder();
    for (const Json::Value& entry : scripts->GetArray()) {
        ScriptInstance script;
        script.Read(entry, folder);
        m_scripts.push_back(std::move(script));
    }
}

}  // namespace ENGINE
