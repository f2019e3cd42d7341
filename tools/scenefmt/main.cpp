// mg_scenefmt: loads every scene of Assets/Scene and every prefab of
// Assets/Prefab through the engine's serializer and saves it back, so the
// shipped files are in the writer's own form and a later save from the editor
// changes only the lines that were edited. Run it from the repository root.
//
// The test suite checks that loading and saving any of them gives the same bytes.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CoreEngine.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/Json.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Serializer.h"
#include "platform/Files.h"

namespace fs = std::filesystem;
using namespace ENGINE;

namespace {

std::vector<std::string> Stems(const fs::path& folder, const std::string& extension)
{
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    return stems;
}

void ClearEntities(EntityManager& entities)
{
    for (int id = 0; id < kMaxEntities; ++id)
        if (entities.GetEntity(id)->IsActive()) entities.DeleteEntity(entities.GetEntity(id));
}

// Loads one file and saves it back through the serializer; false when either fails.
bool RewriteScene(EntityManager& entities, const std::string& name)
{
    ClearEntities(entities);
    Scene scene(name, "Assets\\Scene\\" + name + ".json", name + ".json", 0);
    return Serializer::GetInstance()->_LoadScene(scene) && Serializer::GetInstance()->_SaveScene(scene);
}

bool RewritePrefab(EntityManager& entities, const std::string& name)
{
    ClearEntities(entities);
    Entity* entity = entities.CreateEntity();
    if (!entity) return false;
    Serializer::GetInstance()->DeserializePrefab(name, entity);
    return Serializer::GetInstance()->SerializePrefab(name, entity);
}

}  // namespace

int main(int argc, char**)
{
    if (argc > 1) {
        std::fprintf(stderr, "usage: mg_scenefmt   (from the repository root)\n");
        return 2;
    }
    if (!fs::is_directory("Assets/Scene") || !fs::is_directory("Assets/Prefab")) {
        std::fprintf(stderr, "mg_scenefmt: no Assets/Scene or Assets/Prefab here; run it from the repository root\n");
        return 2;
    }
    EntityManager& entities = *CoreEngine::GetEngine()->m_entityManager;
    int failures = 0, rewritten = 0;
    auto rewrite = [&](const std::string& path, auto&& action) {
        std::string before, after;
        // A file that does not parse would load as nothing and be saved empty: it is left alone.
        Json::Document document;
        if (!platform::ReadTextFile(path, before) || !Json::Parse(document, before) || !action() ||
            !platform::ReadTextFile(path, after)) {
            std::fprintf(stderr, "mg_scenefmt: %s could not be loaded and saved\n", path.c_str());
            ++failures;
        } else if (before != after) {
            std::printf("rewrote %s\n", path.c_str());
            ++rewritten;
        }
    };
    for (const std::string& name : Stems("Assets/Scene", ".json"))
        rewrite("Assets/Scene/" + name + ".json", [&] { return RewriteScene(entities, name); });
    for (const std::string& name : Stems("Assets/Prefab", ".prefab"))
        rewrite("Assets/Prefab/" + name + ".prefab", [&] { return RewritePrefab(entities, name); });
    ClearEntities(entities);
    CoreEngine::DestroyEngine();
    std::printf("mg_scenefmt: %d file(s) rewritten, %d failed\n", rewritten, failures);
    return failures > 0 ? 1 : 0;
}
