// The graphics component's counted texture references, through the registry:
// SetTexture, texture records read from scenes and prefabs, deleting entities.
#include "engine/scene/ResourceManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/ResTexture.h"
#include "support/GlTestWindow.h"
#include "support/TempAssetTree.h"

using namespace ENGINE;
using ::testing::ElementsAre;
using testsupport::GlTestWindow;

namespace {

// Fixture with two registered 2 by 1 textures, Tree and Rock. The registry holds one reference to
// each, so counts start at 1 and rise with the references that components or callers take. The
// registry is shared by the process, which is why it is emptied both before and after a test.
class GraphicsTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loading a texture creates a GL object, so the window with its context has to exist
        // first.
        GlTestWindow::Get();
        m_resources->UnloadAll();
        for (const char* name : {"Tree", "Rock"}) {
            const std::string file = std::string(name) + ".png";
            testsupport::WritePng(OsPath(file), 2, 1, 3, {1, 2, 3, 4, 5, 6});
            m_resources->_Add(std::make_unique<ResTexture>(Path(file), true, name));
        }
        // Comes after the loads, so the log checks see just what the test itself caused.
        EngineLog.clear();
    }
    void TearDown() override
    {
        // Entities go first: deleting one gives back its texture reference, which should happen
        // while the registry still has the texture.
        for (Entity& entity : m_entities.GetEntities())
            if (entity.IsActive()) m_entities.DeleteEntity(&entity);
        m_resources->UnloadAll();
    }

    // Texture records may only name files below the working directory: the
    // fixture's tree is the working directory while the test runs.
    std::string Path(const std::string& file) const { return "Textures\\" + file; }
    std::string OsPath(const std::string& file) const { return (m_tree.Root() / "Textures" / file).string(); }
    // An unregistered name counts as 0. Peek takes no reference, so looking does not change the
    // count.
    int Count(const std::string& name) const
    {
        const Resource* resource = m_resources->Peek(name);
        return resource ? resource->GetReferenceCount() : 0;
    }
    Entity* Sprite()
    {
        Entity* entity = m_entities.CreateEntity();
        m_entities._CreateComponent(entity, ComponentType::GRAPHICS);
        return entity;
    }
    // A prefab document whose graphics object is the given members.
    static Json::Document Prefab(const std::string& graphicsMembers)
    {
        // The three braces appended below close the graphics object, the archetype and the root,
        // so the members are passed without outer braces of their own.
        Json::Document document;
        EXPECT_TRUE(Json::Parse(document, R"({"ARCHETYPE":{"GRAPHICS":{)" + graphicsMembers + "}}}"));
        return document;
    }
    std::string TextureMembers(const std::string& name, const std::string& path, const std::string& type = "ResTexture")
    {
        // A backslash starts an escape in JSON, so the one in Textures\Tree.png is doubled in the
        // text and parses back to one. Other characters go in unchanged.
        std::string escaped;
        for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return R"("TEXTURE_NAME":")" + name + R"(","PATH":")" + escaped + R"(","TYPE":")" + type + R"(","ALPHA":true)";
    }

    ResourceManager* m_resources = ResourceManager::GetInstance();
    testsupport::TempAssetTree m_tree;
    // The flag is there so that its initializer runs MakeFolders during construction, before SetUp
    // writes the images. It must stay below m_tree, whose root it uses.
    bool m_folders = MakeFolders(m_tree.Root());

    // The textures' folder, and the repository's shaders seen through a link.
    static bool MakeFolders(const std::filesystem::path& root)
    {
        std::filesystem::create_directories(root / "Textures");
        // Creates the link itself but no parent folder, so root/Assets must exist by now.
        std::filesystem::create_directory_symlink(std::filesystem::path(MG_SOURCE_DIR) / "Assets" / "GraphicsSystem",
                                                  root / "Assets" / "GraphicsSystem");
        return true;
    }
    // Declared before m_entities, which is given its address, and so destroyed after it.
    ComponentManager m_components;
    EntityManager m_entities{&m_components};
};

}  // namespace

// Follows the counts through the changes: Tree goes from 1 to 2, stays at 2 when set again, and
// falls back to 1 as Rock rises to 2.
TEST_F(GraphicsTextures, SetTextureTakesTheNewReferenceBeforeReleasingTheOld)
{
    ECSGraphics& graphics = *Sprite()->GetGraphics();
    graphics.SetTexture("Tree");
    EXPECT_EQ(Count("Tree"), 2);
    EXPECT_EQ(graphics.GetTextureWidth(), 2);
    EXPECT_EQ(graphics.GetTextureHeight(), 1);
    graphics.SetTexture("Tree");  // the same name: the count changes once, not down to 1 and up
    EXPECT_EQ(Count("Tree"), 2);

    graphics.SetTexture("Rock");
    EXPECT_EQ(Count("Tree"), 1);
    EXPECT_EQ(Count("Rock"), 2);

    // An unregistered name: no texture, the size kept.
    graphics.SetTexture("Nothing");
    EXPECT_EQ(graphics.GetTexture(), nullptr);
    EXPECT_EQ(graphics.GetTexName(), "Nothing");
    EXPECT_EQ(graphics.GetTextureWidth(), 2);
    EXPECT_EQ(Count("Rock"), 1);
}

// With a single reference the order decides: taking first goes 1, 2, 1, while releasing first
// would reach 0 and destroy the very texture being set. NONE is not a registered name, so the last
// SetTexture gives the reference up, and the texture and its GL object go.
TEST_F(GraphicsTextures, SetTextureToTheOnlyReferenceOfATextureKeepsItAlive)
{
    ECSGraphics& graphics = *Sprite()->GetGraphics();
    graphics.SetTexture("Tree");
    m_resources->_Remove("Tree");  // the folder's reference goes: the component's holds it
    ASSERT_EQ(Count("Tree"), 1);
    // Saved as a plain number, because the texture object no longer exists at the last check.
    const GLuint id = graphics.GetTexture()->GetTextureId();
    graphics.SetTexture("Tree");
    ASSERT_NE(m_resources->Peek("Tree"), nullptr);
    EXPECT_TRUE(glIsTexture(id));
    graphics.SetTexture("NONE");
    EXPECT_EQ(m_resources->Peek("Tree"), nullptr);
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(GraphicsTextures, DeletingAnEntityDropsOnlyTheReferenceItHolds)
{
    Entity* holder = Sprite();
    holder->GetGraphics()->SetTexture("Tree");
    EXPECT_EQ(Count("Tree"), 2);
    m_entities.DeleteEntity(holder);
    EXPECT_EQ(Count("Tree"), 1);
    EXPECT_EQ(holder->GetGraphics()->GetTexture(), nullptr);

    // A scene record whose texture record failed keeps the name "Tree" but holds
    // no reference: deleting it must not drop the one the registry holds.
    Entity* namer = Sprite();
    Json::Document scene;
    ASSERT_TRUE(Json::Parse(scene, R"({"ENTITY":[{"GRAPHICS":{"TEXTURE_NAME":"Tree","TYPE":"ResShader"}}]})"));
    namer->GetGraphics()->_Deserialize(scene, 0);
    ASSERT_EQ(namer->GetGraphics()->GetTexName(), "Tree");
    ASSERT_EQ(namer->GetGraphics()->GetTexture(), nullptr);
    // Drops the lines of the failed read, so the empty log at the end speaks for the deletion
    // alone.
    EngineLog.clear();
    m_entities.DeleteEntity(namer);
    EXPECT_EQ(Count("Tree"), 1);
    EXPECT_TRUE(EngineLog.empty());
}

// LoadTextureRecord hands the caller a reference either way, to be given back with _Release. Tree
// goes from 1 to 2 and back; Leaf is loaded for this call, starts at 1 and is destroyed by its
// release.
TEST_F(GraphicsTextures, TextureRecordFindsTheRegisteredTextureOrLoadsItFromItsPath)
{
    testsupport::WritePng(OsPath("Leaf.png"), 3, 3, 4, std::vector<std::uint8_t>(36, 200));
    Json::Document known = Prefab(TextureMembers("Tree", Path("Tree.png")));
    Json::Document fresh = Prefab(TextureMembers("Leaf", Path("Leaf.png")));

    ResTexture* tree = m_resources->LoadTextureRecord(known["ARCHETYPE"]["GRAPHICS"]);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Count("Tree"), 2);
    m_resources->_Release(tree);

    ResTexture* leaf = m_resources->LoadTextureRecord(fresh["ARCHETYPE"]["GRAPHICS"]);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetWidth(), 3);
    EXPECT_EQ(Count("Leaf"), 1);  // the caller's reference is the only one
    m_resources->_Release(leaf);
    EXPECT_EQ(m_resources->Peek("Leaf"), nullptr);
}

// Here a failed prefab record sets the name to NONE, unlike the scene record in the deletion test
// above, which keeps the name it read. The refused name X shows up just in the log.
TEST_F(GraphicsTextures, TextureRecordThatIsNotATextureGivesNoneAndThreeLines)
{
    Entity* entity = Sprite();
    Json::Document shader = Prefab(TextureMembers("X", Path("Tree.png"), "ResShader"));
    entity->GetGraphics()->_PrefabDeserialize(shader);
    EXPECT_EQ(entity->GetGraphics()->GetTexture(), nullptr);
    EXPECT_EQ(entity->GetGraphics()->GetTexName(), "NONE");
    EXPECT_THAT(EngineLog, ElementsAre("ECSGraphics::_PrefabDeserialize: texture has not been assigned.",
                                       "info: Texture name:", "X"));
}

// The paths leave by parent steps, by a root with either slash, by a drive letter, and by climbing
// out of a proper folder: Assets/../../x.png ends one level above the start. A refusal gives no
// texture, one log line and no registry entry.
TEST_F(GraphicsTextures, TextureRecordPathOutsideTheWorkingDirectoryIsRefused)
{
    const char* unsafe[] = {"..\\..\\etc\\passwd.png", "/etc/hosts.png", "\\Windows\\x.png", "C:\\x.png",
                            "Assets/../../x.png"};
    for (const char* path : unsafe) {
        EngineLog.clear();
        Json::Document document = Prefab(TextureMembers("Evil", path));
        EXPECT_EQ(m_resources->LoadTextureRecord(document["ARCHETYPE"]["GRAPHICS"]), nullptr) << path;
        ASSERT_EQ(EngineLog.size(), 1u) << path;
        EXPECT_THAT(EngineLog[0], ::testing::HasSubstr("ResourceManager::LoadTextureRecord")) << path;
        EXPECT_EQ(m_resources->Peek("Evil"), nullptr);
    }
}

// The replaced texture's reference has to be given back, or Tree would stay at 2 with no holder
// left to release it.
TEST_F(GraphicsTextures, ReadingARecordOverAHeldTextureReleasesTheOldOne)
{
    Entity* entity = Sprite();
    entity->GetGraphics()->SetTexture("Tree");
    ASSERT_EQ(Count("Tree"), 2);
    Json::Document rock = Prefab(TextureMembers("Rock", Path("Rock.png")));
    entity->GetGraphics()->_PrefabDeserialize(rock);  // a prefab dropped on a live entity
    EXPECT_EQ(Count("Tree"), 1);
    EXPECT_EQ(Count("Rock"), 2);
    EXPECT_EQ(entity->GetGraphics()->GetTexName(), "Rock");
}

// What matters is whether the file exists. Without one, _Add refuses the resource and the
// component gets no texture. With one that is no image, the texture is registered and held, but
// IsLoaded stays false.
TEST_F(GraphicsTextures, MissingImageFileIsRefusedAndAnUndecodableOneStaysRegistered)
{
    Entity* entity = Sprite();
    Json::Document missing = Prefab(TextureMembers("Gone", Path("Gone.png")));
    entity->GetGraphics()->_PrefabDeserialize(missing);
    EXPECT_EQ(entity->GetGraphics()->GetTexture(), nullptr);
    EXPECT_THAT(EngineLog, ElementsAre("ResTexture: Failed to initalize texture.",
                                       "ResourceManager::_Add(resource): path of resource does not exist.",
                                       "texture already exist. adding reference count",
                                       "ECSGraphics::_PrefabDeserialize: texture has not been assigned.",
                                       "info: Texture name:", "Gone"));

    testsupport::WriteFile(OsPath("Broken.png"), "garbage");
    EngineLog.clear();
    Json::Document broken = Prefab(TextureMembers("Broken", Path("Broken.png")));
    entity->GetGraphics()->_PrefabDeserialize(broken);
    ASSERT_NE(entity->GetGraphics()->GetTexture(), nullptr);
    EXPECT_FALSE(entity->GetGraphics()->GetTexture()->IsLoaded());
    EXPECT_THAT(EngineLog, ElementsAre("ResTexture: Failed to initalize texture."));
}

// Both serialize calls write their keys into an object the caller has opened. The shader and the
// slot get nested objects, since keys such as TYPE and PATH would otherwise repeat in the root.
TEST_F(GraphicsTextures, SerializeResourceWritesTheRecordKeysOfEachKind)
{
    // Registers FONTSYSTEM, which Peek has to find below.
    ASSERT_TRUE(m_resources->PreGameLoadShader());
    JsonWriter writer;
    writer.StartObject();
    m_resources->SerializeResource(writer, *m_resources->Peek("Tree"));
    writer.Key("SHADER").StartObject();
    m_resources->SerializeResource(writer, *m_resources->Peek("FONTSYSTEM"));
    writer.EndObject();
    writer.Key("SLOT").StartObject();
    m_resources->Peek("Tree")->_Serialize(writer);
    writer.EndObject();
    writer.EndObject();
    ASSERT_TRUE(writer.Ok());
    Json::Document document;
    ASSERT_TRUE(Json::Parse(document, writer.Text()));
    EXPECT_STREQ(document["TEXTURE_NAME"].GetString(), "Tree");
    EXPECT_EQ(document["PATH"].GetString(), Path("Tree.png"));
    EXPECT_STREQ(document["TYPE"].GetString(), "ResTexture");
    EXPECT_TRUE(document["ALPHA"].GetBool());
    EXPECT_STREQ(document["SHADER"]["TYPE"].GetString(), "ResShader");
    EXPECT_STREQ(document["SHADER"]["FRAGMENT_PATH"].GetString(),
                 "Assets/GraphicsSystem/Shader/FontSystemFragment.shader");
    EXPECT_TRUE(document["SLOT"]["ALPHA"].GetBool());
    EXPECT_EQ(document["SLOT"]["PATH"].GetString(), Path("Tree.png"));
}
