// Scene, prefab, configuration and tag files, in a temporary working directory.
#include "engine/scene/Serializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/script/ECSScript.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "support/FileSizeLimit.h"
#include "support/TempAssetTree.h"

using namespace ENGINE;

namespace {

// Exercises the Serializer singleton and SceneManager on real files in one temporary asset tree,
// then judges the result by the file bytes, the entity pool and lines in the global EngineLog. The
// fixture empties the entity pool and the log before a test runs. The file index, the registered
// scenes, TagList, the window size and the files on disk carry over from one test to the next, so
// tests set the values they depend on and often call ScanDirectory again after planting files. A
// typical test writes or saves a file, loads it through the engine and compares what comes back.
bool Logged(const std::string& line) { return std::find(EngineLog.begin(), EngineLog.end(), line) != EngineLog.end(); }

// GoogleTest builds a new fixture object for each test, so the three pointers below are filled in
// again by SetUp. They own nothing: the tree is a static local of SetUp and the engine is a
// singleton, and both outlive the fixture object.
class SerializerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine's file index must be built in the temporary tree: start it
        // afresh there once, whatever other tests of this program built before.
        static testsupport::TempAssetTree tree;
        // A static local runs its initializer only the first time control reaches it, so the
        // teardown happens once and after tree above has been constructed. Tearing down before
        // every test would also throw away the scenes and file index that persist between tests.
        static const bool fresh = [] {
            CoreEngine::DestroyEngine();
            FileSystem::DestroyInstance();
            return true;
        }();
        (void)fresh;
        // The static local hides the member of the same name, so the member has to be reached
        // through this.
        this->tree = &tree;
        engine = CoreEngine::GetEngine();
        entities = engine->m_entityManager.get();
        // Tests address entities by id and count on ids starting at 0. The first one, for example,
        // makes seven entities and then deletes ids 0 to 6. An active entity left over from an
        // earlier test would shift those numbers.
        for (int id = 0; id < kMaxEntities; ++id)
            if (entities->GetEntity(id)->IsActive()) entities->DeleteEntity(entities->GetEntity(id));
        // Comes last so that lines logged while the engine starts or entities are deleted cannot
        // satisfy a Logged check in the test.
        EngineLog.clear();
    }

    // The entity belongs to the entity manager, not to the caller. Its transform is the only
    // component added here, and x doubles as a marker that shows which entity came back after a
    // load.
    Entity* MakeEntity(const std::string& name, const std::string& tag, float x)
    {
        Entity* e = entities->CreateEntity();
        e->SetName(name);
        e->SetTag(tag);
        entities->_CreateComponent(e, ComponentType::TRANSFORM);
        e->GetTransform()->SetPosition(x, 0.0f, 0.0f);
        return e;
    }

    // Gives a scene that is not registered with SceneManager, always with id 0. "Level" becomes
    // the path Assets\Scene\Level.json with backslashes, while the tests read the same file
    // through the tree with forward slashes.
    Scene MakeScene(const std::string& name)
    {
        return Scene(name, "Assets\\Scene\\" + name + ".json", name + ".json", 0);
    }

    testsupport::TempAssetTree* tree = nullptr;
    CoreEngine* engine = nullptr;
    EntityManager* entities = nullptr;
};

}  // namespace

TEST_F(SerializerTest, SceneSaveSkipsGameTagsAndLoadReindexes)
{
    // Index 3 gets the tag "GT_Hat" and must be left out of the file. Index 5 gets plain "GT",
    // without the underscore, and must be kept, so seven entities give an array of 6.
    for (int i = 0; i < 7; ++i)
        MakeEntity("E" + std::to_string(i), i == 3 ? "GT_Hat" : (i == 5 ? "GT" : "Player"), float(i));
    Scene scene = MakeScene("Level");
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));

    Json::Document saved;
    ASSERT_TRUE(Json::Parse(saved, tree->Read("Assets/Scene/Level.json")));
    ASSERT_EQ(saved["ENTITY"].Size(), 6u);
    EXPECT_STREQ(saved["SCENE_NAME"].GetString(), "Level");
    EXPECT_STREQ(saved["SCENE_PATH"].GetString(), "Assets\\Scene\\Level.json");

    // Empties the pool so that the load alone decides which ids are in use. The file holds E0, E1,
    // E2, E4, E5 and E6, which land on ids 0 to 5: id 3 is E4, id 4 is E5 with the tag "GT", and
    // id 6 stays inactive.
    for (int id = 0; id < 7; ++id) entities->DeleteEntity(entities->GetEntity(id));
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    EXPECT_EQ(entities->GetEntity(3)->GetName(), "E4");  // the former entity 4
    EXPECT_FLOAT_EQ(entities->GetEntity(3)->GetTransform()->GetPosX(), 4.0f);
    EXPECT_EQ(entities->GetEntity(4)->GetTag(), "GT");
    EXPECT_TRUE(entities->GetEntity(5)->IsActive());
    EXPECT_FALSE(entities->GetEntity(6)->IsActive());
}

TEST_F(SerializerTest, TwoSavesInARowGiveIdenticalFiles)
{
    MakeEntity("Main Camera", "", 0.1f);
    // 0.1 has no exact binary form and 1e-7 is very small, so identical bytes later show that
    // float to text and back loses nothing for either of them.
    MakeEntity("Thing", "Player", 1e-7f);
    Scene scene = MakeScene("Twice");
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));
    const std::string first = tree->Read("Assets/Scene/Twice.json");
    // The load between the saves is what sends the values through text and back. Without it the
    // second save would only write the same floats from memory again.
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));
    EXPECT_EQ(tree->Read("Assets/Scene/Twice.json"), first);
    EXPECT_NE(first.find("\n    \"ENTITY\": ["), std::string::npos) << "four-blank indent";
}

TEST_F(SerializerTest, LoadFailuresLogAndReturnFalseWithoutTouchingEntities)
{
    // A sentinel that stays in the pool through all four loads below. It is checked once at the
    // end, so a load that cleared or overwrote entities before giving up would show there.
    Entity* kept = MakeEntity("Kept", "", 2.0f);
    Scene missing = MakeScene("Nowhere");
    EXPECT_FALSE(Serializer::GetInstance()->_LoadScene(missing));
    EXPECT_TRUE(Logged("Serializer::_LoadScene: Nowhere.json failed to load."));

    // The array is cut off, so the text opens as an object but does not parse. Two lines are
    // expected, one from the parsing step and one from the scene load around it.
    tree->Write("Assets/Scene/Broken.json", "{ \"ENTITY\": [ ");
    Scene broken = MakeScene("Broken");
    EXPECT_FALSE(Serializer::GetInstance()->_LoadScene(broken));
    EXPECT_TRUE(Logged("Serializer::_DeserializeEntity: Document ParseError"));
    EXPECT_TRUE(Logged("Failed to Deserialize Scene: Broken.json."));

    // This is valid JSON with an array at the root, so it passes the parser and has to be turned
    // down by the separate check for an object.
    tree->Write("Assets/Scene/List.json", "[1, 2]");
    Scene list = MakeScene("List");
    EXPECT_FALSE(Serializer::GetInstance()->_LoadScene(list));
    EXPECT_TRUE(Logged("Serializer::_LoadScene: List.json is not a JSON object."));

    // An object without "ENTITY" is not a failure. The load returns true, logs that there was
    // nothing to do and leaves the existing entities alone.
    tree->Write("Assets/Scene/Empty.json", "{ \"SCENE_NAME\": \"Empty\" }");
    Scene empty = MakeScene("Empty");
    EXPECT_TRUE(Serializer::GetInstance()->_LoadScene(empty));
    EXPECT_TRUE(Logged("No entities to deserialize."));
    EXPECT_EQ(kept->GetName(), "Kept");
    EXPECT_TRUE(kept->IsActive());
}

TEST_F(SerializerTest, SceneFileNamesAndPathsFromAFileMustStayInsideTheTree)
{
    // In the raw string the doubled backslashes are JSON escapes, so the name is read as ..\..\x.
    // The name and the path climb out with parent steps, and the file name starts at the root.
    tree->Write(
        "Assets/Scene/Sneaky.json",
        R"({"SCENE_NAME": "..\\..\\x", "SCENE_PATH": "..\\..\\etc\\passwd", "SCENE_FILE": "/x.json", "ENTITY": []})");
    Scene scene = MakeScene("Sneaky");
    // Refused values do not make the load fail. The scene simply keeps the name, path and file it
    // was constructed with.
    EXPECT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    EXPECT_EQ(scene.GetName(), "Sneaky");
    EXPECT_EQ(scene.GetPath(), "Assets\\Scene\\Sneaky.json");
    EXPECT_EQ(scene.GetFile(), "Sneaky.json");
}

TEST_F(SerializerTest, MoreEntitiesThanThePoolLoadsTheFirstOnesAndLogsOnce)
{
    std::string text = R"({"ENTITY": [)";
    // Three entries more than the pool can hold. The comma goes before every entry but the first,
    // which keeps the array valid JSON.
    for (int i = 0; i < kMaxEntities + 3; ++i)
        text += std::string(i ? "," : "") + R"({"NAME": "N", "IS_ACTIVE": true})";
    text += "]}";
    tree->Write("Assets/Scene/Crowd.json", text);
    Scene scene = MakeScene("Crowd");
    EXPECT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    EXPECT_TRUE(entities->GetEntity(kMaxEntities - 1)->IsActive());
    // Three entries are left over but exactly one line may mention it, so the message must not be
    // logged per surplus entity.
    EXPECT_EQ(std::count_if(EngineLog.begin(), EngineLog.end(),
                            [](const std::string& l) { return l.find("more than") != std::string::npos; }),
              1);
}

TEST_F(SerializerTest, SaveThatCannotWriteReportsFailureInsteadOfSuccess)
{
    // A folder where the scene file should be: the file can never be created.
    std::filesystem::create_directories(tree->Root() / "Assets/Scene/Blocked.json");
    FileSystem::GetInstance()->ScanDirectory("Assets");
    SceneManager* scenes = SceneManager::GetSceneMgr();
    scenes->_AddScene("Blocked");
    // m_allocatedScenes owns the scene and m_curr is a plain pointer into it. Setting it directly
    // makes "Blocked" current without loading its file, which could not be read anyway.
    scenes->m_curr = scenes->m_allocatedScenes["Blocked"].get();
    EngineLog.clear();
    scenes->_SaveScene();
    EXPECT_TRUE(Logged("Scene could not be saved."));
    EXPECT_TRUE(Logged("Failed to Save Scene!"));
    // The missing success line matters as much as the two failure lines, because the test takes
    // nothing back from _SaveScene and the log is its only evidence.
    EXPECT_FALSE(Logged("Blocked.json has been Saved."));
}

TEST_F(SerializerTest, SaveAsWritesTheNewFileAndRefusesUnsafeNames)
{
    MakeEntity("Main Camera", "", 0.0f);
    SceneManager* scenes = SceneManager::GetSceneMgr();
    tree->Write("Assets/Scene/Start.json", R"({"ENTITY": []})");
    scenes->_AddScene("Start");
    Scene* start = scenes->m_allocatedScenes["Start"].get();
    scenes->m_curr = start;

    // The empty name would give a file called just .json, "..\escape" would land in the folder
    // above and "a/b" would need a subfolder. QUIT, RESTART and a leading dot are refused as well.
    for (const char* bad : {"", "..\\escape", "a/b", "QUIT", "RESTART", ".hidden"}) {
        scenes->_SaveAsScene(bad);
        // An accepted name ends up in Name("Next"), as the "Console" and "Copy" cases below show,
        // so a refused one must not appear there.
        EXPECT_NE(scenes->Name("Next"), bad);
    }
    // Looks for what the refused names would have left behind: "" gives .json, "..\escape" gives
    // Assets/escape.json and "a/b" gives the folder a.
    for (const char* file : {"Assets/Scene/.json", "Assets/escape.json", "Assets/Scene/a", "Assets/Scene/QUIT.json",
                             "Assets/Scene/RESTART.json", "Assets/Scene/.hidden.json"})
        EXPECT_FALSE(std::filesystem::exists(tree->Root() / file)) << file;

    // Names that are only blanks, and names Windows keeps for devices or cuts.
    const auto sceneFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(tree->Root() / "Assets/Scene"))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before two listings
        // are compared.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Taken before the refused names are tried. Comparing whole listings also catches a file
    // created under a shortened name, such as "Level" from "Level.", which a check for one
    // expected name would miss.
    const std::vector<std::string> filesBefore = sceneFiles();
    // The device names are tried in upper, lower and mixed case, with an extension and with a
    // trailing blank, so a plain comparison with "CON" would not be enough. "Level." and "Level "
    // end in characters that Windows cuts off.
    for (const char* bad :
         {" ", "   ", "\t", "CON", "con", "Nul", "AUX.json", "PRN ", "COM1", "lpt9", "Level.", "Level "}) {
        SCOPED_TRACE(bad);
        EngineLog.clear();
        scenes->_SaveAsScene(bad);
        EXPECT_NE(scenes->Name("Next"), bad);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. The rest of the line is left open.
        EXPECT_TRUE(std::any_of(EngineLog.begin(), EngineLog.end(), [](const std::string& line) {
            return line.rfind("SceneManager::_SaveAsScene: invalid scene name", 0) == 0;
        }));
    }
    EXPECT_EQ(sceneFiles(), filesBefore);
    // Near misses that must be accepted: "Console" only begins with a device name, COM0 and LPT10
    // fall outside the numbers 1 to 9, and a blank inside a name is allowed.
    for (const char* fine : {"Console", "COM0", "LPT10", "My Level"}) {
        scenes->_SaveAsScene(fine);
        EXPECT_EQ(scenes->Name("Next"), fine);
    }

    // Saving under a new name registers the copy and makes it the next scene, while the scene it
    // was made from keeps its own name and path.
    scenes->_SaveAsScene("Copy");
    EXPECT_TRUE(std::filesystem::is_regular_file(tree->Root() / "Assets/Scene/Copy.json"));
    EXPECT_EQ(start->GetName(), "Start");
    EXPECT_EQ(start->GetPath(), "Assets\\Scene\\Start.json");
    EXPECT_EQ(scenes->Name("Next"), "Copy");
    ASSERT_TRUE(scenes->HasScene("Copy"));

    // Adding a name again updates its scene in place: the current one stays valid.
    scenes->m_curr = scenes->m_allocatedScenes["Copy"].get();
    // Remembers the address, because m_curr is a raw pointer. If adding the name again replaced
    // the stored object, m_curr would dangle.
    Scene* before = scenes->m_curr;
    scenes->_AddScene("Copy");
    EXPECT_EQ(scenes->m_allocatedScenes["Copy"].get(), before);
    EXPECT_EQ(scenes->m_curr->GetFile(), "Copy.json");
}

TEST_F(SerializerTest, PrefabRoundTripAndUnsafeOrMissingNames)
{
    Entity* source = MakeEntity("Bird", "Player", 3.5f);
    ASSERT_TRUE(Serializer::GetInstance()->SerializePrefab("BirdPrefab", source));
    EXPECT_TRUE(std::filesystem::is_regular_file(tree->Root() / "Assets/Prefab/BirdPrefab.prefab"));
    // The file must begin with these characters, which fixes both "ARCHETYPE" as the first key and
    // the indent of four blanks.
    EXPECT_EQ(tree->Read("Assets/Prefab/BirdPrefab.prefab").rfind("{\n    \"ARCHETYPE\": {", 0), 0u);

    Entity* copy = entities->CreateEntity();
    Serializer::GetInstance()->DeserializePrefab("BirdPrefab", copy);
    EXPECT_EQ(copy->GetName(), "Bird");
    ASSERT_NE(copy->GetTransform(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetTransform()->GetPosX(), 3.5f);

    EXPECT_FALSE(Serializer::GetInstance()->SerializePrefab("..\\Escape", source));
    EXPECT_FALSE(std::filesystem::exists(tree->Root() / "Escape.prefab"));

    Entity* fresh = entities->CreateEntity();
    EngineLog.clear();
    // A missing prefab is only logged. The target entity must stay active, so the caller still
    // holds a usable entity.
    Serializer::GetInstance()->DeserializePrefab("NoSuchPrefab", fresh);
    EXPECT_TRUE(Logged("DeserializePrefab(): File failed to open."));
    EXPECT_TRUE(fresh->IsActive());

    // The kinds are wrong on purpose: "TRANSFORM" is a number and "SCRIPTS" an object, where a
    // transform is otherwise an object and scripts an array.
    tree->Write("Assets/Prefab/Bad.prefab", R"({"ARCHETYPE":{"TRANSFORM":5,"SCRIPTS":{}}})");
    Serializer::GetInstance()->DeserializePrefab("Bad", fresh);  // must not crash
}

TEST_F(SerializerTest, ConfigurationKeysAndTheirTypes)
{
    // applied is the expected return value, and the sizes show what took effect even when it is
    // false. In the second row the width is set to 1280 before the missing height ends the work,
    // so the height stays 100. In the third, 1280.0 is not an integer and nothing changes. Zero
    // and negative sizes are ignored, yet the call still returns true.
    const struct {
        const char* text;
        bool applied;
        int width, height;
    } cases[] = {
        {R"({"WIN_WIDTH": 1280, "WIN_HEIGHT": 720})", true, 1280, 720},
        {R"({"WIN_WIDTH": 1280})", false, 1280, 100},
        {R"({"WIN_WIDTH": 1280.0, "WIN_HEIGHT": 720})", false, 100, 100},
        {R"({"WIN_TITLE": 5})", false, 100, 100},
        {R"({"CONSOLE_TITLE": "C"})", true, 100, 100},
        {R"({"WIN_WIDTH": 0, "WIN_HEIGHT": -5})", true, 100, 100},
        {R"([1, 2])", false, 100, 100},
    };
    for (const auto& c : cases) {
        // The window size is global, so it is set back for every row. A 100 left afterwards means
        // the row did not touch that value.
        WindowWidth = WindowHeight = 100;
        Json::Document document;
        ASSERT_TRUE(Json::Parse(document, c.text));
        EXPECT_EQ(Serializer::GetInstance()->ApplyConfig(document), c.applied) << c.text;
        EXPECT_EQ(WindowWidth, c.width) << c.text;
        EXPECT_EQ(WindowHeight, c.height) << c.text;
    }

    // A config whose apply fails does not fall back to the default file.
    WindowWidth = WindowHeight = 100;
    tree->Write("Assets/Config/Config.json", R"({"WIN_WIDTH": 1280})");
    tree->Write("Assets/Config/DefaultConfig.json", R"({"WIN_WIDTH": 640, "WIN_HEIGHT": 480})");
    // Returns true although applying this file on its own gives false. The height shows which file
    // was used: it stays 100, where the default file would have made it 480.
    EXPECT_TRUE(Serializer::GetInstance()->LoadConfig());
    EXPECT_EQ(WindowWidth, 1280);
    EXPECT_EQ(WindowHeight, 100);

    // A broken config does.
    tree->Write("Assets/Config/Config.json", "{ nope");
    // Here the text does not parse, so the default file is read instead and both sizes change, to
    // 640 and 480.
    EXPECT_TRUE(Serializer::GetInstance()->LoadConfig());
    EXPECT_EQ(WindowWidth, 640);
    EXPECT_EQ(WindowHeight, 480);
}

TEST_F(SerializerTest, TagFileRoundTripStaysWhereTheTagsWereRead)
{
    tree->Write("Assets/Editor/Tags/EditorTags.json", R"({"EDITORTAGS": ["Enemy", "Player"]})");
    FileSystem::GetInstance()->ScanDirectory("Assets");
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    Serializer::GetInstance()->DeserializeTag();
    EXPECT_NE(std::find(TagList.begin(), TagList.end(), "Enemy"), TagList.end());
    // "Player" is also one of the default tags, so a count of exactly one shows that reading the
    // file does not add it a second time.
    EXPECT_EQ(std::count(TagList.begin(), TagList.end(), "Player"), 1);

    // Texture loading and the file manager move the current folder; the save
    // still goes to the file the tags came from.
    FileSystem::GetInstance()->SetCurrentFolder("Assets\\Scene");
    AddTag("Boss");
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeTag());
    const std::string text = tree->Read("Assets/Editor/Tags/EditorTags.json");
    // Eight blanks are two levels of four: one for the root object and one for the array.
    EXPECT_NE(text.find("        \"Boss\""), std::string::npos) << text;
    // A save resolved against the current folder, Assets\Scene at this point, would have created
    // this folder.
    EXPECT_FALSE(std::filesystem::exists(tree->Root() / "Assets/Scene/Editor"));

    tree->Write("Assets/Editor/Tags/EditorTags.json", "{ broken");
    EngineLog.clear();
    Serializer::GetInstance()->DeserializeTag();
    EXPECT_TRUE(Logged("Deserialize Tag Parsing Error.Loading Default Tags..."));
}

TEST_F(SerializerTest, RewritingTheEntityArrayKeepsEveryOtherMemberInOrder)
{
    // "ENTITY" stands between other members on purpose. Removing it and adding it again at the end
    // would move it behind "LAST", and the key list below would differ.
    tree->Write("Assets/Scene/Kept.json", R"({"SCENE_NAME": "Kept", "EXTRA": {"A": 1.5}, "ENTITY": [], "LAST": true})");
    MakeEntity("One", "", 1.0f);
    MakeEntity("Hat", "GT_Hat", 2.0f);
    Scene scene = MakeScene("Kept");
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeEntity(scene));
    EXPECT_TRUE(Logged("Entity in Scene Successfully Updated."));

    Json::Document written;
    ASSERT_TRUE(Json::Parse(written, tree->Read("Assets/Scene/Kept.json")));
    std::vector<std::string> keys;
    for (const auto& member : written.GetObject()) keys.emplace_back(member.name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"SCENE_NAME", "EXTRA", "ENTITY", "LAST"}));
    // Two entities are active but one is written, because the tag "GT_Hat" keeps the second out of
    // this kind of save too.
    ASSERT_EQ(written["ENTITY"].Size(), 1u);
    EXPECT_STREQ(written["ENTITY"][0]["NAME"].GetString(), "One");
    EXPECT_DOUBLE_EQ(written["EXTRA"]["A"].GetDouble(), 1.5);

    EngineLog.clear();
    Scene missing = MakeScene("NotThere");
    EXPECT_FALSE(Serializer::GetInstance()->_SerializeEntity(missing));
    tree->Write("Assets/Scene/Garbled.json", "{ oops");
    Scene garbled = MakeScene("Garbled");
    EXPECT_FALSE(Serializer::GetInstance()->_SerializeEntity(garbled));
    EXPECT_TRUE(Logged("Serializer::_SerializeEntity(Filepath): Document ParseError"));
    EXPECT_EQ(tree->Read("Assets/Scene/Garbled.json"), "{ oops") << "a file that cannot be parsed is never changed";
}

TEST_F(SerializerTest, PrefabThatCannotBeCreatedGivesUpAfterOneRetry)
{
    // A folder with the prefab's name means the file can neither be opened nor created. The first
    // attempt logs that it is creating the file, and the single retry then logs that it could not
    // be.
    std::filesystem::create_directories(tree->Root() / "Assets/Prefab/Stuck.prefab");
    Entity* entity = MakeEntity("Stuck", "", 0.0f);
    EXPECT_FALSE(Serializer::GetInstance()->SerializePrefab("Stuck", entity));
    EXPECT_TRUE(Logged("SerializePrefab(): File Does not Exist. Creating File..."));
    EXPECT_TRUE(Logged("SerializePrefab(): File could not be created."));
    // A null entity is turned down with its own log line and false, not dereferenced.
    EXPECT_FALSE(Serializer::GetInstance()->SerializePrefab("Stuck", nullptr));
    EXPECT_TRUE(Logged("SerializePrefab(): entity is null."));
}

TEST_F(SerializerTest, SceneManagerMeetsScenesOnceAndGuardsTheDefaultScene)
{
    SceneManager* scenes = SceneManager::GetSceneMgr();
    tree->Write("Assets/Scene/Splash.json", R"({"ENTITY": [{"NAME": "Main Camera", "IS_ACTIVE": true}]})");
    tree->Write("Assets/Scene/DefaultScene.json", R"({"ENTITY": []})");
    FileSystem::GetInstance()->ScanDirectory("Assets");

    // Name returns a reference, so a scene change is requested by assigning to "Next" and carried
    // out by the following _Update. That call registers the scene, makes it current and loads its
    // file.
    scenes->Name("Next") = "Splash";
    scenes->_Update();
    ASSERT_TRUE(scenes->HasScene("Splash"));
    Scene* splash = scenes->m_curr;
    EXPECT_EQ(splash->GetName(), "Splash");
    EXPECT_EQ(splash->GetPath(), "Assets\\Scene\\Splash.json");
    // Earlier tests may already have registered scenes in the same singleton, so only the step
    // from one new scene to the next is compared, not a fixed number.
    const int id = splash->GetId();

    scenes->Name("Next") = "DefaultScene";
    scenes->_Update();
    EXPECT_EQ(scenes->m_curr->GetId(), id + 1);
    EngineLog.clear();
    // The default scene is refused by the plain save, and the log points to Save As instead.
    scenes->_SaveScene();
    EXPECT_TRUE(Logged("Default scene cannot be saved. Please use Save As function."));

    // Meeting a scene again reads its file again into the same object.
    scenes->Name("Next") = "Splash";
    scenes->_Update();
    EXPECT_EQ(scenes->m_curr, splash);
    EXPECT_EQ(scenes->m_curr->GetId(), id);
    // The log was cleared after the first load of Splash, so this line can only come from the
    // second one. It shows that the file was read again although the object and its id stayed the
    // same.
    EXPECT_TRUE(Logged("Scene: Splash loaded successfully."));
    EXPECT_EQ(scenes->PlayState, PLAYING);
}

namespace {

// Matches the beginning of a line, for messages whose ending varies. Logged needs the whole line
// to be equal.
bool LoggedStart(const std::string& start)
{
    return std::any_of(EngineLog.begin(), EngineLog.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

}  // namespace

TEST_F(SerializerTest, AnUnreadableTagFileIsLeftAsItIsAtExit)
{
    FileSystem::GetInstance()->ScanDirectory("Assets");
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    const std::string tagFile = "Assets/Editor/Tags/EditorTags.json";
    // The first three texts do not parse, the next three parse but hold no array under
    // "EDITORTAGS", and the last has the array with entries that are not strings. In all of them
    // saving would replace content that was not fully read.
    const struct {
        std::string text;
        const char* why;  // part of the log line that says why
    } cases[] = {
        {"", "not valid JSON"},
        {R"({"EDITORTAGS": ["Enemy", "Bo)", "not valid JSON"},
        {"tags: Enemy, Boss", "not valid JSON"},
        {R"(["Enemy", "Boss"])", "no \"EDITORTAGS\" array"},
        {R"({"TAGS": ["Enemy"]})", "no \"EDITORTAGS\" array"},
        {R"({"EDITORTAGS": "Enemy"})", "no \"EDITORTAGS\" array"},
        {R"({"EDITORTAGS": ["Enemy", 5, null]})", "not names"},
    };
    std::vector<std::string> saidBefore;  // standard error carries each error line once a run
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        tree->Write(tagFile, c.text);
        EngineLog.clear();
        Serializer::GetInstance()->DeserializeTag();
        EXPECT_TRUE(LoggedStart("Serializer::DeserializeTag: ")) << "why it was not read";

        ::testing::internal::CaptureStderr();
        // The refusal rests on what the last DeserializeTag found, so the read above has to come
        // first. Both saves must return false and leave the bytes as they were.
        EXPECT_FALSE(Serializer::GetInstance()->_SerializeTag());
        EXPECT_FALSE(Serializer::GetInstance()->_SerializeTag());  // shutdown saves twice
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(tree->Read(tagFile), c.text);
        const auto said = std::find_if(EngineLog.begin(), EngineLog.end(), [](const std::string& l) {
            return l.rfind("Serializer::_SerializeTag: ", 0) == 0;
        });
        ASSERT_NE(said, EngineLog.end());
        EXPECT_NE(said->find("is left as it is"), std::string::npos) << *said;
        EXPECT_NE(said->find(c.why), std::string::npos) << *said;
        const bool first = std::find(saidBefore.begin(), saidBefore.end(), *said) == saidBefore.end();
        // Two refused saves may print the line at most once, and a line already printed for an
        // earlier row is not printed again. If the second row gives the same text as the first,
        // its captured output has to be empty.
        EXPECT_EQ(errors, first ? *said + "\n" : "") << "once, on standard error too";
        saidBefore.push_back(*said);
        // Declining to write is reported with its own message and must not look like a write that
        // was tried and failed.
        EXPECT_FALSE(Logged("_SerializeTag() Failed to Save Tags!"));
    }
    // The names a partly readable list holds are still offered.
    EXPECT_NE(std::find(TagList.begin(), TagList.end(), "Enemy"), TagList.end());
}

TEST_F(SerializerTest, TheTagFileIsWrittenWhenItWasReadOrDidNotExist)
{
    FileSystem::GetInstance()->ScanDirectory("Assets");
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    const std::string tagFile = "Assets/Editor/Tags/EditorTags.json";
    // Removing a file that does not exist is not an error, so this works whether or not an earlier
    // test left one. A missing file, unlike an unreadable one, allows the save to create it.
    std::filesystem::remove(tree->Root() / tagFile);
    EngineLog.clear();
    Serializer::GetInstance()->DeserializeTag();
    EXPECT_TRUE(Logged("DeserializeTag(): Failed to open File. Loading Default Tags..."));
    AddTag("Fresh");
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeTag());
    const std::string first = tree->Read(tagFile);
    // The list starts with the empty tag and then "Player". The comparison stops after those two,
    // so tags that other tests added to the global list do not matter.
    EXPECT_EQ(first.rfind("{\n    \"EDITORTAGS\": [\n        \"\",\n        \"Player\",", 0), 0u) << first;
    EXPECT_NE(first.find("\"Fresh\""), std::string::npos);

    // Read, saved, read and saved again: the same bytes.
    Serializer::GetInstance()->DeserializeTag();
    // TagList now comes from the file, "Fresh" included, so equal bytes also show that the order
    // of the tags survives.
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeTag());
    EXPECT_EQ(tree->Read(tagFile), first);
}

TEST_F(SerializerTest, AScenesOwnPathIsTakenOnlyForAJsonFileOfTheSceneFolder)
{
    // A null kept means the path is refused and the scene stays with its own. The second row shows
    // that forward slashes are accepted and turned into backslashes. The refused rows cover other
    // files in the folder, subfolders, parent steps, other extensions, doubled or leading
    // separators, a drive letter and different letter case.
    const struct {
        const char* path;  // "SCENE_PATH" in the file
        const char* kept;  // the scene's path afterwards
    } cases[] = {
        {"Assets\\Scene\\Own.json", "Assets\\Scene\\Own.json"},
        {"Assets/Scene/Own.json", "Assets\\Scene\\Own.json"},
        // Another scene's file: every save of this one would replace it.
        {"Assets\\Scene\\Other.json", nullptr},
        {"Assets/Scene/Other.json", nullptr},
        {"Assets\\Scene\\Arena\\Forest.json", nullptr},
        {"Assets\\Config\\Config.json", nullptr},
        {"Assets\\Scene\\..\\Config\\Config.json", nullptr},
        {"Assets\\Scene\\Sub\\..\\..\\Prefab\\Bird.json", nullptr},
        {"engine\\core\\main.cpp", nullptr},
        {"CMakeLists.txt", nullptr},
        {"Assets\\Scene\\Splash.txt", nullptr},
        {"Assets\\Scene\\Splash.json.bak", nullptr},
        {"Assets\\Scene\\", nullptr},
        {"Assets\\Scene\\.json", nullptr},
        {"Assets\\Scene\\\\Splash.json", nullptr},
        {"\\Assets\\Scene\\Splash.json", nullptr},
        {"/tmp/Assets/Scene/Splash.json", nullptr},
        {"C:\\Assets\\Scene\\Splash.json", nullptr},
        {"Assets\\SceneX\\Splash.json", nullptr},
        {"assets\\scene\\Splash.json", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text = R"({"SCENE_PATH": )";
        // The writer escapes the backslashes. Pasted in directly, a path such as Assets\Scene
        // would put \S into the JSON text, which is not a valid escape, and the parse would fail.
        JsonWriter path;
        path.String(c.path);
        text += std::string(path.Text()) + R"(, "ENTITY": []})";
        tree->Write("Assets/Scene/Own.json", text);
        // A new scene for every row, so a path taken over in one row cannot affect the next.
        Scene scene = MakeScene("Own");
        EngineLog.clear();
        ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
        EXPECT_EQ(scene.GetPath(), c.kept ? c.kept : "Assets\\Scene\\Own.json");
        // The path alone cannot tell the two outcomes apart, since an accepted row ends with the
        // same Own.json path the scene started with. The log line decides: it must appear exactly
        // when the path was refused.
        EXPECT_EQ(LoggedStart("Serializer::_LoadScene: SCENE_PATH \""), c.kept == nullptr);
    }

    // A splash scene that names the main menu saves to its own file.
    const std::string menu = R"({"SCENE_NAME": "MainMenu", "ENTITY": [{"NAME": "A"}, {"NAME": "B"}]})";
    tree->Write("Assets/Scene/MainMenu.json", menu);
    tree->Write("Assets/Scene/Splash.json", R"({"SCENE_PATH": "Assets\\Scene\\MainMenu.json", "ENTITY": []})");
    FileSystem::GetInstance()->ScanDirectory("Assets");
    Scene splash = MakeScene("Splash");
    EngineLog.clear();
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(splash));
    EXPECT_TRUE(LoggedStart("Serializer::_LoadScene: SCENE_PATH \"Assets\\Scene\\MainMenu.json\" names another file"));
    // A marker entity that should turn up in Splash.json only. Both the full save and the entity
    // rewrite run after it, as either could have followed the foreign path.
    MakeEntity("Splash only", "", 1.0f);
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(splash));
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeEntity(splash));
    // Compared byte for byte, so even a harmless reformatting of the other scene's file would
    // fail.
    EXPECT_EQ(tree->Read("Assets/Scene/MainMenu.json"), menu);
    EXPECT_NE(tree->Read("Assets/Scene/Splash.json").find("\"Splash only\""), std::string::npos);

    // A save of a scene that named the configuration writes the scene's own file.
    tree->Write("Assets/Config/Config.json", R"({"WIN_WIDTH": 640, "WIN_HEIGHT": 480})");
    tree->Write("Assets/Scene/Own.json", R"({"SCENE_PATH": "Assets\\Config\\Config.json", "ENTITY": []})");
    FileSystem::GetInstance()->ScanDirectory("Assets");
    Scene scene = MakeScene("Own");
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    MakeEntity("Saved", "", 1.0f);
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));
    EXPECT_EQ(tree->Read("Assets/Config/Config.json"), R"({"WIN_WIDTH": 640, "WIN_HEIGHT": 480})");
    EXPECT_NE(tree->Read("Assets/Scene/Own.json").find("\"Saved\""), std::string::npos);
}

// A folder, or a file of NUL bytes alone, where a file is expected: each reader
// gives its failure line and goes on.
TEST_F(SerializerTest, AFolderOrAFileOfNulBytesInPlaceOfAFileIsUnreadable)
{
    namespace fs = std::filesystem;
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    // The count and character form is needed here: building the string from a literal would stop
    // at the first NUL and leave it empty.
    const std::string nuls(64, '\0');
    // Collected over both rounds, because a line printed in the folder round is not printed again
    // in the NUL round. Checking the second round's output alone would fail.
    std::string errors;  // each error line reaches standard error once a run
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "NUL bytes");
        // Clears the path first, whatever is there: a file from an earlier test, or the folder of
        // the first round, which would stand in the way of writing the file in the second.
        const auto plant = [&](const std::string& relative) {
            fs::remove_all(tree->Root() / relative);
            if (folder)
                fs::create_directories(tree->Root() / relative);
            else
                tree->Write(relative, nuls);
        };
        plant("Assets/Scene/Broken.json");
        plant("Assets/Prefab/Broken.prefab");
        plant("Assets/Config/Config.json");
        plant("Assets/Editor/Tags/EditorTags.json");
        FileSystem::GetInstance()->ScanDirectory("Assets");
        EngineLog.clear();

        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Scene scene = MakeScene("Broken");
        EXPECT_FALSE(Serializer::GetInstance()->_LoadScene(scene));
        EXPECT_FALSE(Serializer::GetInstance()->_SerializeEntity(scene));
        // Made after the failed load and handed to the prefab reader. Its name must still be
        // "Kept" afterwards, so an unreadable prefab leaves the entity's name alone.
        Entity* entity = MakeEntity("Kept", "", 1.0f);
        Serializer::GetInstance()->DeserializePrefab("Broken", entity);
        // An unreadable Config.json still lets LoadConfig return true.
        EXPECT_TRUE(Serializer::GetInstance()->LoadConfig());
        Serializer::GetInstance()->DeserializeTag();
        EXPECT_FALSE(Serializer::GetInstance()->_SerializeTag());
        const std::string out = ::testing::internal::GetCapturedStdout();
        errors += ::testing::internal::GetCapturedStderr();

        EXPECT_TRUE(Logged("Serializer::_LoadScene: Broken.json failed to load."));
        EXPECT_TRUE(Logged("Serializer::_SerializeEntity(Filepath): Broken.json failed to open."));
        EXPECT_TRUE(Logged("DeserializePrefab(): File failed to open."));
        EXPECT_TRUE(Logged("DeserializePrefab(): Assets\\Prefab\\Broken.prefab cannot be read."));
        EXPECT_TRUE(Logged("DeserializeTag(): Failed to open File. Loading Default Tags..."));
        EXPECT_EQ(entity->GetName(), "Kept");
        EXPECT_NE(out.find("file failed to open"), std::string::npos) << out;
        EXPECT_NE(errors.find("Assets\\Scene\\Broken.json could not be read"), std::string::npos) << errors;
        EXPECT_NE(errors.find("Config.json could not be read"), std::string::npos) << errors;
        EXPECT_NE(errors.find("EditorTags.json is left as it is"), std::string::npos) << errors;
        // The cause has to be reported as a file that could not be read, not as a parser complaint
        // about an empty document.
        EXPECT_EQ(errors.find("The document is empty"), std::string::npos) << errors;
        // Only the NUL file has bytes to compare. In the other round the path is a folder.
        if (!folder) {
            EXPECT_EQ(tree->Read("Assets/Editor/Tags/EditorTags.json"), nuls);
        }
    }
    // The tree is shared by the whole suite, so a folder left at one of these paths would block
    // later tests that write a file there.
    fs::remove_all(tree->Root() / "Assets/Config/Config.json");
    fs::remove_all(tree->Root() / "Assets/Editor/Tags/EditorTags.json");
    fs::remove_all(tree->Root() / "Assets/Scene/Broken.json");
    fs::remove_all(tree->Root() / "Assets/Prefab/Broken.prefab");
    // Reading once more with the tag file gone ends the refusal to save that the unreadable file
    // caused. Later tests can then write tags again.
    Serializer::GetInstance()->DeserializeTag();
    FileSystem::GetInstance()->ScanDirectory("Assets");
}

TEST_F(SerializerTest, LoadSaveLoadSaveGivesTheSameBytesForScenesPrefabsAndEntityRewrites)
{
    // Every component, in the states that used to read back differently: a
    // script component without scripts, an AI marker, a collider whose body was
    // never set up, an empty text.
    Entity* full = MakeEntity("Full", "Enemy", 1.5f);
    // Walks through the component types by number. The transform is requested a second time here,
    // since MakeEntity already added one.
    for (int t = 0; t < kComponentTypeCount; ++t) entities->_CreateComponent(full, static_cast<ComponentType>(t));
    full->GetCollider()->SetColliderType(ColliderType::OBB);
    full->GetCamera()->SetZoom(0.1f);
    // Negative zero equals zero in a comparison, but its text differs, so the byte check below
    // notices a lost sign.
    Entity* scripted = MakeEntity("Scripted", "", -0.0f);
    entities->_CreateComponent(scripted, ComponentType::SCRIPTS);
    scripted->GetScript()->GetScripts().emplace_back();
    // The script entry names a file this test does not create, so the name has to survive a load
    // without the script behind it.
    scripted->GetScript()->GetScripts().back().m_name = "Missing.lua";
    MakeEntity("Hat", "GT_Hat", 3.0f);

    Scene scene = MakeScene("Stable");
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));
    const std::string first = tree->Read("Assets/Scene/Stable.json");
    // A script component without scripts must still be written, with id 0 and an empty array. If
    // it were left out, the load could not bring the component back and the next save would
    // differ.
    EXPECT_NE(first.find("\"SCRIPT_ID\": 0,\n            \"SCRIPTS\": []"), std::string::npos) << first;
    for (int round = 0; round < 2; ++round) {
        // Unloads through a temporary copy, so whatever _Unload changes in the scene object itself
        // does not reach scene, which is loaded and saved again right after.
        Scene(scene)._Unload();
        ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
        ASSERT_NE(entities->GetEntity(0)->GetScript(), nullptr) << "the script component stays";
        EXPECT_EQ(entities->GetEntity(0)->GetScript()->GetScriptId(), 0);
        ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));
        EXPECT_EQ(tree->Read("Assets/Scene/Stable.json"), first) << "round " << round;
    }
    // The entity array rewrite keeps the same bytes too.
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeEntity(scene));
    // The rewrite is compared with a second rewrite after a load, not with the full save above.
    const std::string rewritten = tree->Read("Assets/Scene/Stable.json");
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    ASSERT_TRUE(Serializer::GetInstance()->_SerializeEntity(scene));
    EXPECT_EQ(tree->Read("Assets/Scene/Stable.json"), rewritten);

    // A prefab of the same entity.
    ASSERT_TRUE(Serializer::GetInstance()->SerializePrefab("Stable", entities->GetEntity(0)));
    const std::string prefab = tree->Read("Assets/Prefab/Stable.prefab");
    Entity* copy = entities->CreateEntity();
    Serializer::GetInstance()->DeserializePrefab("Stable", copy);
    // Saves the copy under the same name, replacing the first file. The earlier text was kept in
    // prefab, so equal bytes mean that nothing was lost or added on the way through the copy.
    ASSERT_TRUE(Serializer::GetInstance()->SerializePrefab("Stable", copy));
    EXPECT_EQ(tree->Read("Assets/Prefab/Stable.prefab"), prefab);
}

TEST_F(SerializerTest, AHandWrittenSceneReadsAndSavesToStableBytes)
{
    // Collects odd but valid JSON: zeros with large exponents, 1e-400, which is too small for a
    // double, escaped NUL characters inside strings, a number where a rotation array belongs,
    // nulls in place of components and an inactive entity.
    tree->Write("Assets/Scene/Hand.json", R"({"SCENE_NAME": "Hand", "EXTRA": 1,
        "ENTITY": [{"NAME": "A\u0000B", "IS_ACTIVE": true, "TAG": "Wall",
                    "TRANSFORM": {"POSITION": [0e56, -0.0e56, 1e-400], "SCALE": [2, 2.5, 0], "ROTATION": 5},
                    "RIGID_BODY": null, "COLLIDER": {"WIDTH": 0.5, "COLLIDERTYPE": 1.0},
                    "SCRIPT_ID": 7, "SCRIPTS": null, "TEXTING": {"TEXT_INPUT": "x\u0000y"}, "AI": {}},
                   {"NAME": "Off", "IS_ACTIVE": false}]})");
    Scene scene = MakeScene("Hand");
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    EXPECT_EQ(entities->GetEntity(0)->GetTransform()->GetPosX(), 0.0f);
    // The sign bit is tested because -0.0f == 0.0f is true, so a comparison would not notice a
    // lost sign.
    EXPECT_TRUE(std::signbit(entities->GetEntity(0)->GetTransform()->GetPosY()));
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));
    // The reference is the first save, not the hand-written text, since saving may drop or
    // reformat parts of it. From then on a load and save must change nothing.
    const std::string first = tree->Read("Assets/Scene/Hand.json");
    Scene(scene)._Unload();
    ASSERT_TRUE(Serializer::GetInstance()->_LoadScene(scene));
    ASSERT_TRUE(Serializer::GetInstance()->_SaveScene(scene));
    EXPECT_EQ(tree->Read("Assets/Scene/Hand.json"), first);
}

TEST_F(SerializerTest, ASaveThatFailsPartWayLeavesTheOldFileWholeAndIsReportedAsAFailure)
{
    // Enough entities that no save fits in the space left on the "disk".
    for (int i = 0; i < 20; ++i) MakeEntity("Entity " + std::to_string(i), "", float(i));
    // Far too small for the scene: the NAME members alone take at least 18 characters each, as in
    // "NAME": "Entity 0", so 20 entities need 360 bytes or more against a limit of 256.
    constexpr rlim_t kSpaceLeft = 256;
    const std::string oldScene = R"({"SCENE_NAME": "Full", "ENTITY": []})";
    const std::string oldPrefab = R"({"ARCHETYPE": {"NAME": "Old"}})";
    const std::string oldTags = R"({"EDITORTAGS": ["", "Player", "Old"]})";
    tree->Write("Assets/Scene/Full.json", oldScene);
    tree->Write("Assets/Prefab/Full.prefab", oldPrefab);
    tree->Write("Assets/Editor/Tags/EditorTags.json", oldTags);
    FileSystem::GetInstance()->ScanDirectory("Assets");
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    // The tags must have been read successfully first. Otherwise the save below could be declined
    // for that reason and never reach the size limit.
    Serializer::GetInstance()->DeserializeTag();

    SceneManager* scenes = SceneManager::GetSceneMgr();
    scenes->_AddScene("Full");
    scenes->m_curr = scenes->m_allocatedScenes["Full"].get();
    // The log is cleared and examined inside the callable, so its single bool carries the verdict
    // on the failure lines and on the absent success line.
    EXPECT_TRUE(testsupport::RunWithFileSizeLimit(kSpaceLeft, [&] {
        EngineLog.clear();
        scenes->_SaveScene();
        return Logged("Scene could not be saved.") && Logged("Failed to Save Scene!") &&
               !Logged("Full.json has been Saved.");
    }));
    EXPECT_TRUE(testsupport::RunWithFileSizeLimit(kSpaceLeft, [&] {
        EngineLog.clear();
        return !Serializer::GetInstance()->_SerializeEntity(*scenes->m_curr) &&
               !Logged("Entity in Scene Successfully Updated.");
    }));
    EXPECT_TRUE(testsupport::RunWithFileSizeLimit(
        kSpaceLeft, [&] { return !Serializer::GetInstance()->SerializePrefab("Full", entities->GetEntity(0)); }));
    EXPECT_TRUE(testsupport::RunWithFileSizeLimit(kSpaceLeft, [&] {
        // Makes the list outgrow the limit: 40 tags of at least 14 characters with their quotes
        // come to 560 or more, over the 256 bytes available.
        for (int i = 0; i < 40; ++i) AddTag("Tag number " + std::to_string(i));
        EngineLog.clear();
        return !Serializer::GetInstance()->_SerializeTag() && Logged("_SerializeTag() Failed to Save Tags!");
    }));
    // The old texts must be intact to the last byte. A save that opened the real file and wrote
    // straight into it would have cut it short.
    EXPECT_EQ(tree->Read("Assets/Scene/Full.json"), oldScene);
    EXPECT_EQ(tree->Read("Assets/Prefab/Full.prefab"), oldPrefab);
    EXPECT_EQ(tree->Read("Assets/Editor/Tags/EditorTags.json"), oldTags);
    // A failed save must also clean up after itself: no name containing .tmp may remain in the
    // three folders.
    for (const char* folder : {"Assets/Scene", "Assets/Prefab", "Assets/Editor/Tags"})
        for (const auto& entry : std::filesystem::directory_iterator(tree->Root() / folder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // With room on the disk the same saves go through.
    scenes->_SaveScene();
    EXPECT_TRUE(Logged("Full.json has been Saved."));
    // "Entity 19" is the last one made, so finding it shows that the array was written through to
    // its end.
    EXPECT_NE(tree->Read("Assets/Scene/Full.json").find("Entity 19"), std::string::npos);
}
