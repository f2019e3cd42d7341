#pragma once
// Reads and writes the engine's JSON files: scenes, prefabs, the configuration
// and the editor's tag file. Keeps nothing between calls but the tag file's path.
#include <string>

#include "engine/core/ProcessWide.h"
#include "engine/scene/Json.h"

namespace ENGINE {

class Scene;
class Entity;
class EntityManager;

class Serializer {
public:
    // The process-wide instance, created on first use; DestroyInstance frees it
    // (the next GetInstance makes a new one).
    static Serializer* GetInstance();
    static void DestroyInstance();

    bool _SaveScene(Scene& scene);
    bool _LoadScene(Scene& scene);
    // Rewrites only the "ENTITY" array of an existing scene file.
    bool _SerializeEntity(Scene& scene);
    bool SerializePrefab(const std::string& name, Entity* entity);
    void DeserializePrefab(const std::string& name, Entity* entity);

    bool LoadConfig();
    bool LoadDefaultConfig();
    bool ApplyConfig(const rapidjson::Document& document);

    bool _SerializeTag();
    void DeserializeTag();

    // The tag file: fixed the first time the tags are read, so later moves of the
    // file system's current folder do not send the save elsewhere.
    std::string TagFilePath() const;

    // The titles the configuration set (the console has no window here).
    std::string m_consoleTitle;
    std::string m_windowTitle;

private:
    // The user's tags are never replaced by a list that did not come from them:
    // _SerializeTag writes the file only when it was read, or when there was none.
    enum class TagFileState { NotRead, Read, Missing, Unreadable };
    void KeepTagFile(const std::string& why);

    std::string m_tagFilePath;
    TagFileState m_tagFileState = TagFileState::NotRead;
    std::string m_tagFileProblem;
    bool m_tagSkipReported = false;

    static ProcessWide<Serializer> s_instance;
};

// Writes the "ENTITY" member: every active entity whose tag does not start with "GT_".
void SerializeEntities(EntityManager& entities, JsonWriter& writer);
// Reads the "ENTITY" array into records 0, 1, 2, ... (at most the pool's size).
void DeserializeEntities(EntityManager& entities, const rapidjson::Document& document);

}  // namespace ENGINE
