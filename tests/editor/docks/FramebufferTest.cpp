// The scene view dock, headless, driven by clicks: its "File" menu against the
// real scene manager in a temporary asset tree, the play row, how the picture
// and the gizmo's region fit the dock, and scene files dropped on it.
#include "editor/docks/Framebuffer.h"
#include "editor/docks/FileManager.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/Editor.h"
#include "editor/EditorLayout.h"
#include "editor/GuiHooks.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "support/FileSizeLimit.h"
#include "support/ManualClock.h"
#include "support/TempAssetTree.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
using testsupport::GuiDriver;

namespace {

// Matches a whole line exactly and looks through the entire log, so a line from an earlier step
// counts too. Tests that ask for a line a second time clear EngineLog first.
bool Logged(const std::string& line) { return std::find(EngineLog.begin(), EngineLog.end(), line) != EngineLog.end(); }

// One dock, one GUI and one driver per test, over an engine that SetUp fetches and TearDown
// destroys. Nothing is drawn until the driver asks for a frame, so a test first sets the state,
// then runs a frame or a click, then reads the scene manager, the log or the files.
class SceneView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine's file index must be built in the temporary tree.
        static testsupport::TempAssetTree tree;
        // Runs once per process, after the static tree above exists. It drops an engine and a file
        // system that earlier tests may have left, so the next GetEngine() and GetInstance() start
        // inside the tree. The tree itself outlives each test: files saved by one test are still
        // there in the next.
        static const bool fresh = [] {
            CoreEngine::DestroyEngine();
            FileSystem::DestroyInstance();
            return true;
        }();
        (void)fresh;
        this->tree = &tree;
        // The screen size is global and one test sets it to 0, so the old values are kept here and
        // put back in TearDown.
        screenWidth = WindowWidth;
        screenHeight = WindowHeight;
        WindowWidth = 1920;
        WindowHeight = 1080;

        engine = CoreEngine::GetEngine();
        engine->m_engineTime->SetClock(clock);
        entities = engine->m_entityManager.get();
        // Clears whatever is active in the engine's entity records, which leaves the box made
        // below as the one active entity and the one a saved scene must contain.
        for (int id = 0; id < kMaxEntities; ++id)
            if (entities->GetEntity(id)->IsActive()) entities->DeleteEntity(entities->GetEntity(id));
        Entity* box = entities->CreateEntity();
        box->SetName("Box");
        entities->_CreateComponent(box, ComponentType::TRANSFORM);
        box->GetTransform()->SetPosition(1.0f, 2.0f, 0.0f);

        // Written anew for each test because the tree is shared and a save in an earlier test may
        // have replaced it. It has to come before ScanDirectory, which indexes what is on disk at
        // that moment.
        tree.Write("Assets/Scene/Level1.json", kLevel1);
        FileSystem::GetInstance()->ScanDirectory("Assets");
        FileSystem::GetInstance()->SetCurrentFolder("Assets");
        scenes = SceneManager::GetSceneMgr();
        scenes->_AddScene("Level1");
        // The map owns the scene; m_curr is a plain pointer into it. Scenes must therefore be
        // added before they are made current.
        scenes->m_curr = scenes->m_allocatedScenes["Level1"].get();
        scenes->Name("Current") = "Level1";
        // "Next" starts equal to "Current", so a request for another scene shows as a changed
        // "Next", and a refused one as "Level1" still standing there.
        scenes->Name("Next") = "Level1";
        scenes->PlayState = PLAYING;
        scenes->m_savedPlayState = PLAYING;
        scenes->SetStepRequest(false);
        SelectedEntityId = 0;
        // Drops the lines logged by the set-up itself, since several tests count lines or expect
        // none.
        EngineLog.clear();
        Show(EditorLayout(1920, 1080)[DockIndex::Framebuffer]);
    }
    void TearDown() override
    {
        WindowWidth = screenWidth;
        WindowHeight = screenHeight;
        // Both singletons go, so the next SetUp gets a new engine and a scene manager without the
        // scenes added here.
        CoreEngine::DestroyEngine();
        SceneManager::DestroyInstance();
    }

    // Takes effect with the next frame, as the driver's callback reads the tile each time it
    // draws.
    void Show(const DockRect& rect) { tile = rect; }

    // Opens the "File" menu, then a sub-menu of it by hovering its item.
    void OpenMenu()
    {
        // Find answers from the items of a drawn frame, so one is drawn before asking whether the
        // menu is open. The click is skipped if it is, since a second click on an open menu's
        // title would close it.
        driver.Frame();
        if (!driver.Find("", "New")) {
            ASSERT_TRUE(driver.Click("FRAMEBUFFER", "File###Scene"));
        }
        ASSERT_NE(driver.Find("", "New"), nullptr);
    }
    // field: an item of the sub-menu, which shows it is open.
    void OpenSubMenu(const char* label, const char* field)
    {
        // A failed ASSERT inside this helper ends the helper alone, not the test that called it;
        // the test goes on and reports its own failures too.
        OpenMenu();
        if (driver.Find("", field)) return;
        const testsupport::GuiItem* item = driver.Find("", label);
        ASSERT_NE(item, nullptr) << label;
        // Resting the pointer on the item is enough for ImGui to open a sub-menu. The extra frames
        // let the hover register and the sub-menu draw its fields before the last check.
        driver.MoveMouse(item->CentreX(), item->CentreY());
        driver.Frame(3);
        ASSERT_NE(driver.Find("", field), nullptr) << field;
    }
    void ClickMenuItem(const char* label)
    {
        // Opens the menu again if the previous click closed it, so calls can follow one another
        // directly.
        OpenMenu();
        ASSERT_TRUE(driver.Click("", label)) << label;
    }
    void TypeInto(const char* field, const char* text) { ASSERT_TRUE(driver.Type("", field, text)) << field; }

    // Holds no entity, while the running scene has the box. Any save that goes through therefore
    // changes the text, which lets a comparison with this string tell whether the file was
    // written.
    static constexpr const char* kLevel1 = R"({"SCENE_NAME": "Level1", "ENTITY": []})";

    testsupport::TempAssetTree* tree = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    testsupport::ManualClock clock;
    CoreEngine* engine = nullptr;
    EntityManager* entities = nullptr;
    SceneManager* scenes = nullptr;

    testsupport::HeadlessGui gui{1920.0f, 1080.0f};
    Framebuffer dock;
    DockRect tile;
    // Declared last because the callback uses gui, dock and tile; they are built before it and
    // destroyed after it.
    GuiDriver driver{[this] { gui.Frame([this] { DrawDockWindow(DockIndex::Framebuffer, dock, tile); }); }};
};

}  // namespace

TEST_F(SceneView, PlayRowMovesThePlayStateAndRemembersThePreviousOne)
{
    // Each row sets a state, presses one button and gives the state, the saved state and the log
    // expected afterwards. For example, PLAY while PAUSED gives PLAYING with PAUSED remembered,
    // while PLAY from PLAYING gives PAUSED with PLAYING remembered.
    const struct {
        const char* what;
        int state;
        bool scene;
        const char* button;
        int after;
        int saved;
        const char* log;  // the one line logged, "" for none
        bool written;
    } cases[] = {
        {"PLAY while stopped saves, then plays", STOPPED, true, "PLAY", PLAYING, STOPPED, "Level1.json has been Saved.",
         true},
        {"PLAY while paused plays", PAUSED, true, "PLAY", PLAYING, PAUSED, "Scene is playing.", false},
        {"PLAY while playing pauses", PLAYING, true, "PLAY", PAUSED, PLAYING, "Scene is Paused.", false},
        {"STOP while playing", PLAYING, true, "STOP", STOPPED, PLAYING, "Scene stopped. Reseting Scene", false},
        {"STOP while paused", PAUSED, true, "STOP", STOPPED, PAUSED, "Scene stopped. Reseting Scene", false},
        {"STOP while stopped does nothing", STOPPED, true, "STOP", STOPPED, 7, "", false},
        {"STOP without a current scene logs nothing", PLAYING, false, "STOP", STOPPED, PLAYING, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row saves the scene, so the file is put back before each row. Otherwise its
        // change would count as written in the rows after it.
        tree->Write("Assets/Scene/Level1.json", kLevel1);
        // Without a current scene STOP still changes both states, but there is nothing to reset
        // and so no line.
        scenes->m_curr = c.scene ? scenes->m_allocatedScenes["Level1"].get() : nullptr;
        scenes->PlayState = c.state;
        scenes->m_savedPlayState = 7;  // shows whether anything wrote it
        driver.Frame();
        // Cleared after the frame and just before the click, so what is in the log afterwards
        // comes from the button.
        EngineLog.clear();
        ASSERT_TRUE(driver.Click("FRAMEBUFFER", c.button));
        EXPECT_EQ(scenes->PlayState, c.after);
        EXPECT_EQ(scenes->m_savedPlayState, c.saved);
        if (*c.log) {
            ASSERT_FALSE(EngineLog.empty());
            // Compares the last line, so in the first row it must be the save that ends the log.
            EXPECT_EQ(EngineLog.back(), c.log);
        } else {
            EXPECT_TRUE(EngineLog.empty());
        }
        EXPECT_EQ(tree->Read("Assets/Scene/Level1.json") != kLevel1, c.written);
    }
}

TEST_F(SceneView, StepWhilePausedPlaysExactlyOneEngineFrame)
{
    scenes->PlayState = PAUSED;
    driver.Frame();
    ASSERT_TRUE(driver.Click("FRAMEBUFFER", "STEP"));
    // The press leaves a request for the engine, which Update() then uses up: the first call
    // plays, the second returns to PAUSED and drops the request, and the third shows that no
    // further frame is played.
    EXPECT_TRUE(scenes->StepRequested());
    engine->Update();
    EXPECT_EQ(scenes->PlayState, PLAYING) << "the frame of the press plays";
    engine->Update();
    EXPECT_EQ(scenes->PlayState, PAUSED);
    EXPECT_FALSE(scenes->StepRequested());
    engine->Update();
    EXPECT_EQ(scenes->PlayState, PAUSED);

    // A second STEP before the engine saw the first takes the request back.
    ASSERT_TRUE(driver.Click("FRAMEBUFFER", "STEP"));
    // The button toggles the request. No Update() runs between the two presses, so the second
    // finds the first still standing and clears it.
    ASSERT_TRUE(driver.Click("FRAMEBUFFER", "STEP"));
    EXPECT_FALSE(scenes->StepRequested());
}

TEST_F(SceneView, FullscreenTickShowsTheGameAloneAndShaderFlips)
{
    GraphicManager* graphics = engine->m_graphicManager.get();
    graphics->m_gameFullscreen = false;
    driver.Frame();
    ASSERT_TRUE(driver.Click("FRAMEBUFFER", "FULLSCREEN"));
    EXPECT_TRUE(graphics->m_gameFullscreen);
    // Put back by hand so that the dock is drawn in its usual form for the menu clicks below.
    graphics->m_gameFullscreen = false;

    // The starting value is read, not assumed; one flip must differ from it and two must return to
    // it.
    const bool shader = graphics->m_basicShader;
    ClickMenuItem("Change Shader");
    EXPECT_NE(graphics->m_basicShader, shader);
    ClickMenuItem("Change Shader");
    EXPECT_EQ(graphics->m_basicShader, shader);
}

TEST_F(SceneView, OpenButtonAsksForTheTypedSceneAndEnterOnlyShowsTheSceneFolder)
{
    // The sub-menu and the button inside it both show "Open". The part after "###" is what ImGui
    // takes as the identity, so the tests name the button "Open###sceneOpen" and the field by its
    // id alone.
    OpenSubMenu("Open", "###buffersceneOpen");
    TypeInto("###buffersceneOpen", "Level2");
    ASSERT_TRUE(driver.Click("", "Open###sceneOpen"));
    // The button files a request and no more: "Next" changes at once while "Current" stays,
    // because no engine update runs here to make the change.
    EXPECT_EQ(scenes->Name("Next"), "Level2");
    EXPECT_EQ(scenes->Name("Current"), "Level1");

    // The buffer was emptied: Open again asks for nothing that passes.
    scenes->Name("Next") = "Level1";
    // With "Next" reset and the log empty, the second press can be judged by itself: no request,
    // and a single line for the refusal.
    EngineLog.clear();
    OpenSubMenu("Open", "###buffersceneOpen");
    ASSERT_TRUE(driver.Click("", "Open###sceneOpen"));
    EXPECT_EQ(scenes->Name("Next"), "Level1");
    EXPECT_EQ(EngineLog.size(), 1u) << "an empty name is refused";

    // Enter in the field, and "...", move the file manager to the scenes only.
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    OpenSubMenu("Open", "###buffersceneOpen");
    // A name that would pass if Enter worked like the button. "Next" staying at "Level1" shows
    // that Enter does not request it.
    TypeInto("###buffersceneOpen", "Level9");
    driver.PressKey(SDL_SCANCODE_RETURN);
    // The file system gives its current folder with a backslash, unlike the slashes used for paths
    // in the tree.
    EXPECT_EQ(FileSystem::GetInstance()->GetCurrentFolder(), "Assets\\Scene");
    EXPECT_EQ(scenes->Name("Next"), "Level1");
    // Back to "Assets", or the check after "..." would pass on the folder that Enter had already
    // set.
    FileSystem::GetInstance()->SetCurrentFolder("Assets");
    OpenSubMenu("Open", "###buffersceneOpen");
    ASSERT_TRUE(driver.Click("", "...###sceneOpenFolder"));
    EXPECT_EQ(FileSystem::GetInstance()->GetCurrentFolder(), "Assets\\Scene");
    EXPECT_EQ(scenes->Name("Next"), "Level1");
}

TEST_F(SceneView, OpenRefusesNamesThatAreNoSceneOfTheSceneFolder)
{
    // The empty name, two words that are refused although they look like plain names, and names
    // with a separator, a drive or a leading dot. The empty one comes first, while the new dock's
    // field has had nothing typed into it, so the loop can skip typing for it.
    for (const char* name : {"", "QUIT", "RESTART", "..\\x", "a\\b", "C:x", ".dot", "a/b"}) {
        SCOPED_TRACE(name);
        scenes->Name("Next") = "Level1";
        EngineLog.clear();
        OpenSubMenu("Open", "###buffersceneOpen");
        if (*name) TypeInto("###buffersceneOpen", name);
        ASSERT_TRUE(driver.Click("", "Open###sceneOpen"));
        EXPECT_EQ(scenes->Name("Next"), "Level1");
        EXPECT_EQ(EngineLog.size(), 1u);
        // The same rule asked directly, without the menu. It stands after the count above, so
        // lines it may log itself are not mistaken for the button's.
        EXPECT_FALSE(RequestScene(name));
    }
    EXPECT_TRUE(RequestScene("NoSuchScene")) << "a plain name passes on, scene or not";
    EXPECT_EQ(scenes->Name("Next"), "NoSuchScene");
}

TEST_F(SceneView, SaveAsNeedsANameAndWritesTheNamedScene)
{
    OpenSubMenu("Save as..", "###buffersceneSave");
    ASSERT_TRUE(driver.Click("", "Save###sceneSave"));
    EXPECT_TRUE(Logged("You have not given the scene a Name."));
    // The file an empty name would produce if it were joined with the extension unchecked.
    EXPECT_FALSE(std::filesystem::exists(tree->Root() / "Assets/Scene/.json"));

    OpenSubMenu("Save as..", "###buffersceneSave");
    TypeInto("###buffersceneSave", "Level3");
    ASSERT_TRUE(driver.Click("", "Save###sceneSave"));
    EXPECT_TRUE(Logged("Level3.json has been Saved."));
    // The box is in the written text, so the running entities were saved and not a copy of the old
    // file.
    EXPECT_NE(tree->Read("Assets/Scene/Level3.json").find("\"Box\""), std::string::npos);
    // Saving under a new name also asks for that scene, though the current one is unchanged until
    // the engine acts on it.
    EXPECT_EQ(scenes->Name("Next"), "Level3");
    EXPECT_EQ(scenes->m_curr->GetName(), "Level1") << "the current scene keeps its name until the change";

    // Enter saves too, and the buffer is empty afterwards.
    OpenSubMenu("Save as..", "###buffersceneSave");
    TypeInto("###buffersceneSave", "Level4");
    driver.PressKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(std::filesystem::exists(tree->Root() / "Assets/Scene/Level4.json"));
    // The same refusal was logged at the start of this test, so the log must be empty for the line
    // to prove anything now.
    EngineLog.clear();
    OpenSubMenu("Save as..", "###buffersceneSave");
    ASSERT_TRUE(driver.Click("", "Save###sceneSave"));
    EXPECT_TRUE(Logged("You have not given the scene a Name."));

    // A name longer than 63 characters is refused, not cut to its first 63.
    const std::string longName(70, 'L');
    OpenSubMenu("Save as..", "###buffersceneSave");
    TypeInto("###buffersceneSave", longName.c_str());
    ASSERT_TRUE(driver.Click("", "Save###sceneSave"));
    EXPECT_TRUE(Logged("Framebuffer::Draw: a scene name of 70 characters is refused; at most 63."));
    for (const auto& entry : std::filesystem::directory_iterator(tree->Root() / "Assets/Scene"))
        EXPECT_EQ(entry.path().filename().string().find("LLLL"), std::string::npos) << entry.path();
    // 63 still fits.
    OpenSubMenu("Save as..", "###buffersceneSave");
    // The longest name allowed, from another letter, so that this file cannot match the search for
    // L's when the test runs again in the same tree.
    TypeInto("###buffersceneSave", std::string(63, 'M').c_str());
    ASSERT_TRUE(driver.Click("", "Save###sceneSave"));
    EXPECT_TRUE(std::filesystem::exists(tree->Root() / "Assets/Scene" / (std::string(63, 'M') + ".json")));
}

TEST_F(SceneView, NewSavesThenOpensTheDefaultSceneButStaysWhenTheWriteFailed)
{
    // New is two steps in order: save the current scene, then request the default one. The cases
    // below separate a save that is refused on purpose, after which New goes on, from a write that
    // fails, after which it stops.
    ClickMenuItem("New");
    EXPECT_TRUE(Logged("Level1.json has been Saved."));
    EXPECT_EQ(scenes->Name("Next"), "DefaultScene");

    // From the default scene, whose save is refused: New still goes on.
    scenes->_AddScene("DefaultScene");
    scenes->m_curr = scenes->m_allocatedScenes["DefaultScene"].get();
    scenes->Name("Next") = "Level1";
    ClickMenuItem("New");
    EXPECT_TRUE(Logged("Default scene cannot be saved. Please use Save As function."));
    EXPECT_EQ(scenes->Name("Next"), "DefaultScene");

    // Back to an ordinary scene with its original file, so that the failure below can be seen both
    // in "Next" and in the file's text.
    scenes->m_curr = scenes->m_allocatedScenes["Level1"].get();
    scenes->Name("Next") = "Level1";
    tree->Write("Assets/Scene/Level1.json", kLevel1);
    driver.Frame();
    // Even the empty scene text is 38 characters long, so no scene fits into 16 bytes and the
    // write must fail. The callback sums up its checks in one result, and the file is read after
    // the limit has ended.
    EXPECT_TRUE(testsupport::RunWithFileSizeLimit(16, [&] {
        EngineLog.clear();
        ClickMenuItem("New");
        return Logged("Failed to Save Scene!") && scenes->Name("Next") == "Level1";
    })) << "a failed write leaves neither the scene nor its file";
    EXPECT_EQ(tree->Read("Assets/Scene/Level1.json"), kLevel1);
}

TEST_F(SceneView, SaveUnderAFileSizeLimitLeavesTheOldFileWhole)
{
    driver.Frame();
    // The limit of 16 is smaller than any scene text, so the save fails part way. The success line
    // must be absent as well as the failure line present.
    EXPECT_TRUE(testsupport::RunWithFileSizeLimit(16, [&] {
        EngineLog.clear();
        ClickMenuItem("Save");
        return Logged("Failed to Save Scene!") && !Logged("Level1.json has been Saved.");
    }));
    EXPECT_EQ(tree->Read("Assets/Scene/Level1.json"), kLevel1);
    // Neither may a half-written helper file remain in the scene folder after the failure.
    for (const auto& entry : std::filesystem::directory_iterator(tree->Root() / "Assets/Scene"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // The same command without the limit, to show that the failed attempt left nothing behind that
    // blocks a later save.
    ClickMenuItem("Save");
    EXPECT_TRUE(Logged("Level1.json has been Saved."));
    EXPECT_NE(tree->Read("Assets/Scene/Level1.json").find("\"Box\""), std::string::npos);
}

TEST_F(SceneView, PictureFitsTheDockOrIsLeftOutWhenTheDockIsTooSmall)
{
    // The screen's shape, about 1.778, which the picture keeps in whatever tile it is given.
    constexpr float A = 1920.0f / 1080.0f;
    const struct {
        const char* what;
        DockRect tile;
        bool drawn;  // the host draws the dock at all
        bool shown;
    } cases[] = {
        {"wide", {0, 0, 1200, 400}, true, true},
        {"tall", {0, 0, 400, 900}, true, true},
        {"the editor's own tile", EditorLayout(1920, 1080)[DockIndex::Framebuffer], true, true},
        // Less than 16 pixels left below the play row.
        {"300 x 90", {0, 0, 300, 90}, true, false},
        // The GUI keeps a window at least 32 pixels wide: a 10 x 10 dock is 32 x
        // 32, under 16 pixels inside, and the host draws nothing into it.
        {"10 x 10", {0, 0, 10, 10}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.tile);
        // Two frames, so that the dock is drawn at least once with the window already at its new
        // size before anything is measured.
        driver.Frame(2);
        // When the host skips the dock, Draw does not run and ImageShown() may still speak of an
        // earlier frame, so that row relies on the missing item alone.
        if (c.drawn) {
            EXPECT_EQ(dock.ImageShown(), c.shown);
        }
        const testsupport::GuiItem* image = driver.Find("FRAMEBUFFER", "Image");
        EXPECT_EQ(image != nullptr, c.shown);
        if (!image) continue;
        const SceneImageRect fitted = dock.ImageRect();
        EXPECT_GT(fitted.width, 0.0f);
        EXPECT_GT(fitted.height, 0.0f);
        // ImageRect() counts from the dock's corner and the item's rectangle from the screen's, so
        // the tile's corner is added.
        EXPECT_FLOAT_EQ(image->x0, float(c.tile.x0) + fitted.x);
        EXPECT_FLOAT_EQ(image->y0, float(c.tile.y0) + fitted.y);
        EXPECT_FLOAT_EQ(image->x0, std::floor(image->x0)) << "on whole pixels, as the gizmo's region";
        EXPECT_FLOAT_EQ(image->y0, std::floor(image->y0));
        EXPECT_FLOAT_EQ(image->Width(), fitted.width);
        EXPECT_FLOAT_EQ(image->Height(), fitted.height);
        // The margins come off width and height separately, so the ratio is near A and not equal
        // to it. A picture in the 800 pixel wide tile below measures 784 by 444.375, which is
        // 1.764.
        EXPECT_NEAR(fitted.width / fitted.height, A, 0.2f);
    }

    // A dock of exactly the screen's shape below the play row is not wider than
    // it: the picture takes the width, less the margins, centred down the height.
    Show({0, 0, 1200, 400});
    driver.Frame(2);
    const float y0 = dock.ImageRect().y;  // wide: the picture's top is the cursor's y plus 5
    // 800 / A is 450, so the tile ends 450 pixels below y0, rounded up. Rounding down could leave
    // less than 450, which would make the space wider than the screen's shape and test the other
    // way of fitting.
    Show({0, 0, 800, int(std::ceil(y0 + 800.0f / A))});
    driver.Frame(2);
    const float heightLeft = float(tile.y1) - y0;
    ASSERT_LE(800.0f / heightLeft, A) << "the tile is not wider than the screen";
    // The width loses 16 pixels and the height is worked out from the width less 10: 784 and 790 /
    // A = 444.375.
    EXPECT_FLOAT_EQ(dock.ImageRect().width, 800.0f - 16.0f);
    EXPECT_FLOAT_EQ(dock.ImageRect().height, (800.0f - 10.0f) / A);
    // Its corner goes down to a whole pixel.
    EXPECT_NEAR(dock.ImageRect().y, (heightLeft - 800.0f / A) / 2.0f + y0 + 5.0f, 1.0f);

    // A screen of size 0 gives no picture either.
    Show(EditorLayout(1920, 1080)[DockIndex::Framebuffer]);
    // A height of 0 gives no usable shape to divide by. TearDown puts the real size back.
    WindowWidth = 0;
    WindowHeight = 0;
    driver.Frame(2);
    EXPECT_FALSE(dock.ImageShown());
    EXPECT_EQ(driver.Find("FRAMEBUFFER", "Image"), nullptr);
}

TEST_F(SceneView, WithoutASceneCameraThereIsNoGizmoAndTheImageTakesSceneDrops)
{
    // Headless the graphics manager has no scene camera: the gizmo needs one.
    driver.Frame(2);
    EXPECT_FALSE(dock.GizmoShown());
    EXPECT_EQ(driver.Find("FRAMEBUFFER", "Guimo###ImGuizmo"), nullptr);

    // A scene file dragged from a source of the file manager's kind.
    const auto dropOnImage = [&](const std::string& name) {
        bool dragging = false;
        GuiDriver source{[&] {
            gui.Frame([&] {
                ImGui::SetNextWindowPos(ImVec2(1700, 900));
                ImGui::SetNextWindowSize(ImVec2(200, 100));
                ImGui::Begin("Source");
                ImGui::Button("Level.json");
                // Reports the button under a name the driver can find. It stands right after the
                // button, as does BeginDragDropSource, which works on the item drawn last.
                ProbeItem("Level.json");
                if (ImGui::BeginDragDropSource()) {
                    dragging = true;
                    // The size counts the closing zero, so the receiver gets a complete C string.
                    // ImGui keeps its own copy of the payload.
                    ImGui::SetDragDropPayload(kScenePayload, name.c_str(), name.size() + 1);
                    ImGui::EndDragDropSource();
                }
                ImGui::End();
                DrawDockWindow(DockIndex::Framebuffer, dock, tile);
            });
        }};
        // The drag needs the places of both items, so a frame with the source window is drawn
        // first.
        source.Frame();
        EXPECT_TRUE(source.Drag("Source", "Level.json", "FRAMEBUFFER", "Image"));
        return dragging;
    };
    EXPECT_TRUE(dropOnImage("Level5"));
    EXPECT_EQ(scenes->Name("Next"), "Level5");
    scenes->Name("Next") = "Level1";
    EngineLog.clear();
    // A dropped name passes the same test as a typed one: "QUIT" leaves "Next" alone and logs one
    // line.
    EXPECT_TRUE(dropOnImage("QUIT"));
    EXPECT_EQ(scenes->Name("Next"), "Level1");
    EXPECT_EQ(EngineLog.size(), 1u);
}
