/*
 * Exercises the registry of textures and shaders through its reference counts: loading and
 * unloading folders, taking and releasing by name, and erasing outright. Tests that need images
 * write them to a scratch folder, have the file index scan it, then load by folder and compare
 * counts, log lines and whether GL still knows the object. The registry, the file index and the
 * log outlive a test, so the fixture empties the registry around it and clears the log first.
 */
#include "engine/scene/ResourceManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/ResShader.h"
#include "engine/graphics/ResTexture.h"
#include "support/GlTestWindow.h"

using namespace ENGINE;
using ::testing::ElementsAre;
using testsupport::GlScratchDir;
using testsupport::GlTestWindow;

namespace {

// 2 by 2 pixels with 3 channels make 12 bytes.
const std::vector<std::uint8_t> kRgb2x2 = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlTestWindow::Get();
        m_resources->UnloadAll();
        EngineLog.clear();
    }
    void TearDown() override { m_resources->UnloadAll(); }

    // A folder of the scratch tree, with the given image files, indexed.
    std::string MakeFolder(const std::string& relative, const std::vector<std::string>& files)
    {
        const std::string os = m_dir.OsPath() + "/" + relative;
        std::filesystem::create_directories(os);
        for (const std::string& file : files) {
            // The name picks the encoder, and other names get PNG data too, even notes.txt. A file
            // the loader passes over is thus passed over for its name, not for its content.
            const bool jpg = file.find(".jpg") != std::string::npos || file.find(".jpeg") != std::string::npos;
            if (jpg)
                EXPECT_TRUE(testsupport::WriteJpg(os + "/" + file, 2, 2, kRgb2x2));
            else
                EXPECT_TRUE(testsupport::WritePng(os + "/" + file, 2, 2, 3, kRgb2x2));
        }
        // The scan has to follow the writing, or the index would not know the new files.
        FileSystem::GetInstance()->ScanDirectory(m_dir.EnginePath());
        // Resource paths use backslashes, so Arts/Scenes/Menu ends up as Arts\Scenes\Menu behind
        // the scratch root, the form that the path checks compare with.
        std::string key = m_dir.EnginePath() + "\\" + relative;
        std::replace(key.begin(), key.end(), '/', '\\');
        return key;
    }

    int Count(const std::string& name) const
    {
        const Resource* resource = m_resources->Peek(name);
        return resource ? resource->GetReferenceCount() : 0;
    }

    // Counts lines that are equal as a whole, so a count for Tree is not raised by a longer line
    // containing it.
    std::size_t LogCount(const std::string& line) const
    {
        return std::size_t(std::count(EngineLog.begin(), EngineLog.end(), line));
    }

    ResourceManager* m_resources = ResourceManager::GetInstance();
    GlScratchDir m_dir{"resources"};
};

}  // namespace

// Three of the five files load. The second load adds a reference to the same objects, so it takes
// two unloads to get from 2 to 0, where the entries and their GL textures go.
TEST_F(ResourceManagerTest, FolderLoadedTwiceCountsTwoAndNeedsTwoUnloads)
{
    const std::string folder =
        MakeFolder("Arts/Scenes/Menu", {"Tree.png", "Rock.jpg", "a.png.bak", "photo.jpeg", "notes.txt"});

    m_resources->LoadFolderTextures(folder);
    EXPECT_EQ(m_resources->Size(), 3u);
    EXPECT_EQ(Count("Tree"), 1);
    EXPECT_EQ(Count("Rock"), 1);
    EXPECT_EQ(Count("a.png"), 1);  // ".png" is contained; the name loses the last four characters
    EXPECT_EQ(Count("photo"), 0);  // ".jpeg" contains neither marker
    EXPECT_EQ(Count("photo.j"), 0);
    const Resource* tree = m_resources->Peek("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetPath(), folder + "\\Tree.png");
    EXPECT_EQ(tree->GetTypeName(), "ResTexture");
    const GLuint treeTexture = static_cast<const ResTexture*>(tree)->GetTextureId();
    EXPECT_TRUE(glIsTexture(treeTexture));

    EngineLog.clear();
    m_resources->LoadFolderTextures(folder);
    EXPECT_EQ(m_resources->Size(), 3u);
    for (const char* name : {"Tree", "Rock", "a.png"}) EXPECT_EQ(Count(name), 2) << name;
    EXPECT_EQ(LogCount("ResourceManager::_Add: resource already exist."), 3u);
    EXPECT_EQ(LogCount("ResourceManager::_Add: Reference increased"), 3u);
    EXPECT_EQ(LogCount("Tree"), 1u);
    EXPECT_EQ(m_resources->Peek("Tree"), tree);  // the same object, not decoded again

    EngineLog.clear();
    m_resources->UnloadFolderTextures(folder);
    for (const char* name : {"Tree", "Rock", "a.png"}) EXPECT_EQ(Count(name), 1) << name;
    // An unload that leaves references logs nothing; the removal lines come when a count reaches
    // 0.
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_TRUE(glIsTexture(treeTexture));

    m_resources->UnloadFolderTextures(folder);
    EXPECT_EQ(m_resources->Size(), 0u);
    EXPECT_EQ(LogCount("Removing Asset: Tree."), 1u);
    EXPECT_EQ(LogCount("Removing Asset: a.png."), 1u);
    EXPECT_FALSE(glIsTexture(treeTexture));  // count 0 frees the GL texture too
}

// The folder argument is a text to be found in the key, not an exact folder. Scenes\Option is
// contained in Scenes\Options and in Scenes\Option\Deep but not in Scenes\Other, so three of the
// four images load.
TEST_F(ResourceManagerTest, FolderTextMatchesAnywhereInTheKeyAndReachesSubFolders)
{
    const std::string option = MakeFolder("Scenes/Option", {"YES_FS.png"});
    MakeFolder("Scenes/Options", {"Extra.png"});
    MakeFolder("Scenes/Option/Deep", {"VOL_0.png"});
    MakeFolder("Scenes/Other", {"Elsewhere.png"});
    FileSystem* files = FileSystem::GetInstance();
    files->SetCurrentFolder("Assets");
    ASSERT_EQ(files->GetCurrentFolder(), "Assets");

    m_resources->LoadFolderTextures(option);
    EXPECT_EQ(Count("YES_FS"), 1);
    EXPECT_EQ(Count("Extra"), 1);
    EXPECT_EQ(Count("VOL_0"), 1);
    EXPECT_EQ(Count("Elsewhere"), 0);
    EXPECT_EQ(files->GetCurrentFolder(), "Assets");  // put back

    m_resources->UnloadAll();
    m_resources->PreGameLoadTextures(option);
    EXPECT_EQ(Count("YES_FS"), 1);
    EXPECT_NE(files->GetCurrentFolder(), "Assets");  // left where the walk ended
    // The file index is shared by the process, so without this a later test would start in
    // whatever folder the walk ended in.
    files->SetCurrentFolder("Assets");
}

// Folder B is loaded before A so that load order and path order disagree. Getting B's file from
// the lookup shows that the order of loading decides.
TEST_F(ResourceManagerTest, SameFileNameInTwoFoldersRegistersBothAndLookupsFindTheFirstLoaded)
{
    const std::string first = MakeFolder("Twin/B", {"Same.png"});
    const std::string second = MakeFolder("Twin/A", {"Same.png"});
    m_resources->LoadFolderTextures(first);
    m_resources->LoadFolderTextures(second);
    EXPECT_EQ(m_resources->Size(), 2u);

    ResTexture* got = m_resources->_Get("Same");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetPath(), first + "\\Same.png");
    EXPECT_EQ(got->GetReferenceCount(), 2);
    // Gives back the reference that _Get took, 2 to 1. Otherwise _Remove below would just lower
    // the count and leave the entry in place.
    m_resources->_Release(got);

    // Removing by name takes the first one; the other stays.
    m_resources->_Remove("Same");
    ASSERT_EQ(m_resources->Size(), 1u);
    EXPECT_EQ(m_resources->Peek("Same")->GetPath(), second + "\\Same.png");
}

// _Get raises the count from 1 to 2. The first release gives that reference back, the second the
// one from the folder load, and at 0 the entry and its GL texture go.
TEST_F(ResourceManagerTest, ReleaseToZeroDestroysTheTextureAndItsGlObject)
{
    const std::string folder = MakeFolder("Release", {"Kiwi_Idle.png"});
    m_resources->LoadFolderTextures(folder);
    ResTexture* texture = m_resources->_Get("Kiwi_Idle");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 2);
    EXPECT_EQ(texture->GetReferenceCount(), 2);
    const GLuint id = texture->GetTextureId();

    m_resources->_Release(texture);
    EXPECT_EQ(Count("Kiwi_Idle"), 1);
    m_resources->_Release(texture);
    EXPECT_EQ(m_resources->Peek("Kiwi_Idle"), nullptr);
    EXPECT_FALSE(glIsTexture(id));
    m_resources->_Release(texture);  // no longer registered: ignored, never read
    m_resources->_Remove("Kiwi_Idle");
    EXPECT_TRUE(EngineLog.empty());
}

TEST_F(ResourceManagerTest, EraseAndUnloadAllDestroyWhateverTheCount)
{
    const std::string folder = MakeFolder("Erase", {"One.png", "Two.png"});
    m_resources->LoadFolderTextures(folder);
    // The second load puts both textures at 2, so lowering a count once could not free them;
    // _Erase and UnloadAll do so regardless.
    m_resources->LoadFolderTextures(folder);
    ASSERT_TRUE(m_resources->PreGameLoadShader());
    const GLuint one = static_cast<const ResTexture*>(m_resources->Peek("One"))->GetTextureId();
    const GLuint two = static_cast<const ResTexture*>(m_resources->Peek("Two"))->GetTextureId();
    const GLuint program = static_cast<const ResShader*>(m_resources->Peek("ANIMATION"))->GetProgramId();

    m_resources->_Erase("One");
    EXPECT_EQ(m_resources->Peek("One"), nullptr);
    EXPECT_FALSE(glIsTexture(one));
    EXPECT_TRUE(glIsTexture(two));

    m_resources->UnloadAll();
    EXPECT_EQ(m_resources->Size(), 0u);
    EXPECT_FALSE(glIsTexture(two));
    EXPECT_FALSE(glIsProgram(program));
}

// _Add returns false for a null pointer and for a path with no file. In the second case the
// ResTexture constructor logs its own failure before _Add gets the object, hence the order of the
// lines.
TEST_F(ResourceManagerTest, AddRefusesNullAndMissingPathsAndGetRefusesTheOtherKind)
{
    EXPECT_FALSE(m_resources->_Add(nullptr));
    EXPECT_FALSE(m_resources->_Add(std::make_unique<ResTexture>("Assets\\Nowhere\\x.png", true, "x")));
    EXPECT_THAT(EngineLog, ElementsAre("ResourceManager::_Add(resource): adding a nullptr resource.",
                                       "ResTexture: Failed to initalize texture.",
                                       "ResourceManager::_Add(resource): path of resource does not exist."));
    EXPECT_EQ(m_resources->Size(), 0u);

    ASSERT_TRUE(m_resources->PreGameLoadShader());
    EngineLog.clear();
    EXPECT_EQ(m_resources->_Get("ANIMATION"), nullptr);
    EXPECT_THAT(EngineLog, ElementsAre("ResourceMgr::_Get: casting error."));
    // The refused _Get must not take a reference, because the caller got a null pointer and has
    // nothing to release.
    EXPECT_EQ(Count("ANIMATION"), 1);
    EXPECT_EQ(m_resources->_Get("Nothing"), nullptr);
    EXPECT_EQ(m_resources->_GetShader("Nothing"), nullptr);
}

// The cut is made for the log line; the lookup uses the full text. So Tree.png is not found,
// although the line names Tree, which is registered.
TEST_F(ResourceManagerTest, FindLogsTheNameCutAtItsFirstDot)
{
    const std::string folder = MakeFolder("Find", {"Tree.png"});
    m_resources->LoadFolderTextures(folder);
    EngineLog.clear();
    EXPECT_TRUE(m_resources->_Find("Tree"));
    EXPECT_FALSE(m_resources->_Find("Tree.png"));
    EXPECT_FALSE(m_resources->_Find("Missing"));
    EXPECT_THAT(EngineLog,
                ElementsAre("ResourceMgr::_Find(name) : Tree found.", "ResourceMgr::_Find(name) : Tree not found.",
                            "ResourceMgr::_Find(name) : Missing not found."));
}

// b is created first and still listed second. Both stand at 2 after the double load, and one
// _Remove takes a down to 1.
TEST_F(ResourceManagerTest, PrintReferencesFramesOneLinePerEntryInNameOrder)
{
    m_resources->PrintReferences();
    EXPECT_THAT(EngineLog, ElementsAre("Resource Reference", "Resource Reference End"));

    const std::string folder = MakeFolder("Print", {"b.png", "a.png"});
    m_resources->LoadFolderTextures(folder);
    m_resources->LoadFolderTextures(folder);
    m_resources->_Remove("a");
    EngineLog.clear();
    m_resources->PrintReferences();
    EXPECT_THAT(EngineLog,
                ElementsAre("Resource Reference", "name: a, ref: 1", "name: b, ref: 2", "Resource Reference End"));
}

TEST_F(ResourceManagerTest, PreGameLoadShaderRegistersTheThreeProgramsLinked)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m_resources->PreGameLoadShader());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(EngineLog, ElementsAre("ResourceMAnager::PreGameShader Loaded!"));

    struct Expected {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    const Expected expected[] = {
        {"ANIMATION", "Assets/GraphicsSystem/Shader/VertexShader.shader",
         "Assets/GraphicsSystem/Shader/FragmentShader.shader"},
        {"FONTSYSTEM", "Assets/GraphicsSystem/Shader/FontSystemVertex.shader",
         "Assets/GraphicsSystem/Shader/FontSystemFragment.shader"},
        {"BASICSHADER", "Assets/GraphicsSystem/Shader/BasicVertex.shader",
         "Assets/GraphicsSystem/Shader/BasicFragment.shader"},
    };
    for (const Expected& e : expected) {
        ResShader* shader = m_resources->_GetShader(e.name);
        ASSERT_NE(shader, nullptr) << e.name;
        // One reference from the loading plus the one _GetShader just took, which is given back at
        // the end of the loop body.
        EXPECT_EQ(shader->GetReferenceCount(), 2);
        EXPECT_EQ(shader->GetPath(), e.vertex);
        EXPECT_EQ(shader->GetFragmentPath(), e.fragment);
        EXPECT_EQ(shader->GetStatus(), GL_TRUE);
        m_resources->_Release(shader);
    }
}

// A plain TEST is enough, since GetShaderName is static and needs neither the fixture nor a
// window. Indices just outside the five names, 5 and -1, give an empty string.
TEST(ResourceManagerNames, ShaderNameTableIsSplitFromTheOneList)
{
    const char* expected[] = {"BASICSHADER", "ADVANCESHADER", "ANIMATION", "FONTSYSTEM", "FRAMEBUFFER"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ResourceManager::GetShaderName(i), expected[i]);
    EXPECT_EQ(ResourceManager::GetShaderName(5), "");
    EXPECT_EQ(ResourceManager::GetShaderName(-1), "");
}

TEST_F(ResourceManagerTest, ANameOnlyRegistryCountsTexturesItNeverDecodes)
{
    const std::string folder = MakeFolder("NameOnly", {"Tree.png", "Broken.png"});
    // Replaces the valid PNG that MakeFolder wrote, so an attempt to decode it would fail and
    // leave a log line.
    testsupport::WriteFile(m_dir.OsPath() + "/NameOnly/Broken.png", "not an image");
    // Switches the mode back in its destructor, which also runs when an ASSERT leaves the test
    // early. The registry is shared, so the mode would otherwise carry over into later tests.
    struct NameOnly {
        explicit NameOnly(ResourceManager* r) : resources(r) { resources->SetNameOnly(true); }
        ~NameOnly() { resources->SetNameOnly(false); }
        ResourceManager* resources;
    } nameOnly(m_resources);
    m_resources->LoadFolderTextures(folder);
    m_resources->LoadFolderTextures(folder);
    EXPECT_EQ(Count("Tree"), 2);
    EXPECT_EQ(Count("Broken"), 2);
    {
        // The handle holds a reference of its own, so the enclosing block ends its life before the
        // counts are checked again below.
        const ResourceHandle<ResTexture> tree = m_resources->HoldTexture("Tree");
        ASSERT_TRUE(tree);
        EXPECT_EQ(tree->GetTextureId(), 0u) << "no GL object";
        EXPECT_FALSE(tree->IsLoaded());
        EXPECT_EQ(tree->GetWidth(), 2) << "the size from the header";
        EXPECT_EQ(tree->GetHeight(), 2);
        EXPECT_EQ(m_resources->HoldTexture("Broken")->GetWidth(), 0);
    }
    EXPECT_EQ(LogCount("ResTexture: Failed to initalize texture."), 0u);
    // Takes both names from 2 to 1. _Remove then brings Tree to 0, while Broken keeps its 1.
    m_resources->UnloadFolderTextures(folder);
    m_resources->_Remove("Tree");
    EXPECT_EQ(Count("Tree"), 0);
    EXPECT_EQ(Count("Broken"), 1);
}
