// Every shipped scene and prefab is in the serializer's own form: loading it and
// saving it back gives the same bytes, so a save from the editor shows only the
// lines that were edited. (tools/scenefmt rewrites the files when this fails.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/CoreEngine.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Serializer.h"
#include "support/TempAssetTree.h"

namespace fs = std::filesystem;
using namespace ENGINE;

namespace {

struct ShippedFile {
    std::string folder;  // "Scene" or "Prefab"
    std::string name;    // without the extension
    std::string Relative() const { return "Assets/" + folder + "/" + name + (folder == "Scene" ? ".json" : ".prefab"); }
};

void PrintTo(const ShippedFile& file, std::ostream* out) { *out << file.Relative(); }

std::vector<ShippedFile> ShippedFiles()
{
    std::vector<ShippedFile> files;
    for (const char* folder : {"Scene", "Prefab"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(MG_SOURCE_DIR) / "Assets" / folder, ec)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".json" || ext == ".prefab"))
                files.push_back({folder, entry.path().stem().string()});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const ShippedFile& a, const ShippedFile& b) { return a.Relative() < b.Relative(); });
    return files;
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the shipped scene and prefab folders as the working directory, with
// the engine's file index built there, so the saves never touch the checkout.
class ShippedFilesTest : public ::testing::TestWithParam<ShippedFile> {
protected:
    static void SetUpTestSuite()
    {
        tree = new testsupport::TempAssetTree;
        for (const ShippedFile& f : ShippedFiles())
            tree->Write(f.Relative(), ReadWhole(fs::path(MG_SOURCE_DIR) / f.Relative()));
        // The generated art, read through a link: a texture that loads is what
        // the writer records in a sprite.
        std::error_code ec;
        fs::create_directory_symlink(fs::path(MG_SOURCE_DIR) / "Assets" / "Arts", tree->Root() / "Assets" / "Arts", ec);
        ASSERT_FALSE(ec) << ec.message();
        CoreEngine::DestroyEngine();
        FileSystem::DestroyInstance();
    }
    static void TearDownTestSuite()
    {
        CoreEngine::DestroyEngine();
        FileSystem::DestroyInstance();
        delete tree;
        tree = nullptr;
    }
    void SetUp() override
    {
        entities = CoreEngine::GetEngine()->m_entityManager.get();
        for (int id = 0; id < kMaxEntities; ++id)
            if (entities->GetEntity(id)->IsActive()) entities->DeleteEntity(entities->GetEntity(id));
    }

    static testsupport::TempAssetTree* tree;
    EntityManager* entities = nullptr;
};

testsupport::TempAssetTree* ShippedFilesTest::tree = nullptr;

}  // namespace

TEST(ShippedFiles, TheSceneAndPrefabFoldersAreFound)
{
    const std::vector<ShippedFile> files = ShippedFiles();
    const auto scenes =
        std::count_if(files.begin(), files.end(), [](const ShippedFile& f) { return f.folder == "Scene"; });
    EXPECT_GT(scenes, 0) << "no scene under " << MG_SOURCE_DIR << "/Assets/Scene";
    EXPECT_GT(files.size() - size_t(scenes), 0u) << "no prefab under " << MG_SOURCE_DIR << "/Assets/Prefab";
}

TEST_P(ShippedFilesTest, SavesBackToTheSameBytes)
{
    const ShippedFile& file = GetParam();
    const std::string shipped = tree->Read(file.Relative());
    Serializer* serializer = Serializer::GetInstance();
    if (file.folder == "Scene") {
        Scene scene(file.name, "Assets\\Scene\\" + file.name + ".json", file.name + ".json", 0);
        ASSERT_TRUE(serializer->_LoadScene(scene));
        ASSERT_TRUE(serializer->_SaveScene(scene));
    } else {
        Entity* entity = entities->CreateEntity();
        ASSERT_NE(entity, nullptr);
        serializer->DeserializePrefab(file.name, entity);
        ASSERT_TRUE(serializer->SerializePrefab(file.name, entity));
    }
    EXPECT_EQ(tree->Read(file.Relative()), shipped)
        << file.Relative() << " is not in the writer's form: run build-test/tools/mg_scenefmt from the repository root";
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedFilesTest, ::testing::ValuesIn(ShippedFiles()),
                         [](const ::testing::TestParamInfo<ShippedFile>& info) {
                             std::string name = info.param.folder + "_" + info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
