// The hierarchy dock on its tile, headless, over the engine's own entities:
// selection, the Delete key, the context menu, new entities and prefabs.
#include "editor/docks/Hierarchy.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorLayout.h"
#include "editor/docks/FileManager.h"
#include "editor/GuiHooks.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "support/FileSizeLimit.h"
#include "support/gui/EditorWorld.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
namespace fs = std::filesystem;

namespace {

// Each driver frame draws the hierarchy dock, a second window with a text field and, when asked,
// the file manager, all in one GUI over the engine's entities. Tests act by clicks and keys on the
// names shown in the list, then read the entities, the dock's Selection() and the global
// SelectedEntityId, which are separate: an entity can be selected without being highlighted.
class HierarchyDock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ten named entities, E0 to E9.
        for (int id = 0; id < 10; ++id) entities().CreateEntity()->SetName("E" + std::to_string(id));
        // The driver finds items by what was last drawn, so the new names have to be on screen
        // before the first click.
        driver.Frame();
    }

    EntityManager& entities() { return *world.entities; }
    Entity& entity(int id) { return *entities().GetEntity(id); }

    // Finds the line by the entity's present name, so a renamed entity needs a frame before it is
    // clicked. Ctrl is let go after the click so that later keys arrive without it.
    void Click(int id, bool ctrl)
    {
        driver.HoldModifiers(ctrl ? KMOD_CTRL : KMOD_NONE);
        ASSERT_TRUE(driver.Click("HIERARCHY", entity(id).GetName())) << id;
        driver.HoldModifiers(KMOD_NONE);
    }

    // Nothing highlighted, entity 0 selected, no menu open.
    void Unselect()
    {
        // Escape closes a menu that could cover the list. The plain click then makes the highlight
        // {0} whatever it was, and the Ctrl click takes 0 out again while still selecting it,
        // which leaves an empty highlight and SelectedEntityId 0.
        driver.PressKey(SDL_SCANCODE_ESCAPE);
        Click(0, false);
        Click(0, true);
    }

    void OpenMenu(int id) { ASSERT_TRUE(driver.RightClick("HIERARCHY", entity(id).GetName())) << id; }
    // Whether the menu shows, as the frame after the last action draws it.
    bool MenuOpen()
    {
        // A click that closes the menu may still have drawn it in its own frame, so one more frame
        // is run before looking.
        driver.Frame();
        return driver.Find("", "Rename Object") != nullptr;
    }
    // Replaces a field's whole text.
    void Retype(const char* field, const std::string& text)
    {
        ASSERT_TRUE(driver.Click("", field));
        // Ctrl+A marks the old text, so the first typed character replaces all of it. Typing
        // nothing would leave it in place, which is why an empty text needs Backspace.
        driver.PressKey(SDL_SCANCODE_A, KMOD_CTRL);
        if (text.empty())
            driver.PressKey(SDL_SCANCODE_BACKSPACE);
        else
            driver.TypeText(text);
    }

    std::string ArchetypeText(const Entity& e)
    {
        // SerializeArchetype writes into an object that its caller opens and closes. The resulting
        // text serves both to compare two entities and as the expected content of a prefab file.
        JsonWriter writer;
        writer.StartObject();
        EXPECT_TRUE(entities().SerializeArchetype(e, writer));
        writer.EndObject();
        return std::string(writer.Text());
    }

    // An entity worth saving: components with values no default has.
    void Furnish(Entity& e)
    {
        e.SetTag("Player");
        entities()._CreateComponent(&e, ComponentType::TRANSFORM);
        e.GetTransform()->SetPosition(3.5f, -2.0f, 0.0f);
        entities()._CreateComponent(&e, ComponentType::COLLIDER);
        // The rigid body has no creation step of its own here; it is fetched after the collider
        // has been created and must exist by then.
        e.GetRigidBody()->SetMass(4.0f);
    }

    testsupport::EditorWorld world;
    testsupport::HeadlessGui gui{1920.0f, 1080.0f};
    Hierarchy hierarchy;
    FileManager files;
    std::string otherField;
    // Off by default; the drag test turns it on to have a prefab file to drag from.
    bool drawFiles = false;
    // Declared last because the callback reads the members above it, so they exist before the
    // first frame and outlast the driver.
    testsupport::GuiDriver driver{[this] {
        gui.Frame([this] {
            const std::array<DockRect, DockIndex::Count> tiles = EditorLayout(1920, 1080);
            DrawDockWindow(DockIndex::Hierarchy, hierarchy, tiles[DockIndex::Hierarchy]);
            if (drawFiles) DrawDockWindow(DockIndex::FileManager, files, tiles[DockIndex::FileManager]);
            // Another dock's text field.
            ImGui::SetNextWindowPos(ImVec2(1000.0f, 700.0f));
            ImGui::SetNextWindowSize(ImVec2(300.0f, 100.0f));
            ImGui::Begin("OTHER");
            ImGui::InputText("##other", &otherField);
            // Registers the field under its id so that the driver can click it by that name.
            ProbeItem("##other");
            ImGui::End();
        });
    }};
};

}  // namespace

TEST_F(HierarchyDock, ClicksSetTheSelectedEntityAndTheHighlightedSet)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> clicks;  // id, Ctrl held
        int selected;
        std::vector<int> highlighted;  // in selection order
    };
    // In the third row 3 and 5 are added, then Ctrl on 3 takes it out: the highlight is {5}, yet 3
    // was clicked last and is the selected id. In the last row a plain click does not toggle, so 4
    // stays highlighted.
    const Case cases[] = {
        {"ctrl adds", {{3, true}, {5, true}, {9, true}}, 9, {3, 5, 9}},
        {"a plain click leaves one", {{3, true}, {5, true}, {9, true}, {5, false}}, 5, {5}},
        {"ctrl on a highlighted one removes it, and selects it", {{3, true}, {5, true}, {3, true}}, 3, {5}},
        {"plain clicks replace", {{3, false}, {7, false}}, 7, {7}},
        {"a plain click on the only one keeps it", {{4, false}, {4, false}}, 4, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one dock, so the highlight of the row before has to go first.
        Unselect();
        for (const auto& [id, ctrl] : c.clicks) Click(id, ctrl);
        EXPECT_EQ(SelectedEntityId, c.selected);
        EXPECT_EQ(hierarchy.Selection(), c.highlighted);
    }
}

TEST_F(HierarchyDock, GizmoModeFollowsTheRadioButtons)
{
    // Translate comes last, when Scale has left 2 behind, so the 0 expected for it must come from
    // its own click.
    const std::pair<const char*, int> buttons[] = {{"Rotate", 1}, {"Scale", 2}, {"Translate", 0}};
    for (const auto& [label, mode] : buttons) {
        ASSERT_TRUE(driver.Click("HIERARCHY", label));
        EXPECT_EQ(GizmoMode, mode) << label;
    }
}

TEST_F(HierarchyDock, DeleteKeyDeletesTheHighlightedButEntityZeroAndKeepsTheSelectedId)
{
    // All three are highlighted, entity 0 among them, so its survival is an exception made by the
    // key and not a matter of it being left out. Entity 4 is the control that was not highlighted.
    Click(0, true);
    Click(5, true);
    Click(9, true);
    ASSERT_EQ(SelectedEntityId, 9);
    driver.PressKey(SDL_SCANCODE_DELETE);

    EXPECT_TRUE(entity(0).IsActive());
    EXPECT_FALSE(entity(5).IsActive());
    EXPECT_FALSE(entity(9).IsActive());
    EXPECT_TRUE(entity(4).IsActive());
    EXPECT_TRUE(hierarchy.Selection().empty());
    // The id now names an inactive entity, so code that uses SelectedEntityId has to allow for
    // that.
    EXPECT_EQ(SelectedEntityId, 9) << "the inspector keeps its entity";
    EXPECT_EQ(driver.Find("HIERARCHY", "E5"), nullptr) << "gone from the list";
}

TEST_F(HierarchyDock, AnotherSceneEndsTheHighlightSoDeleteTakesNothingOfIt)
{
    // The highlight holds ids, and the next scene gives ids 5 and 7 to other entities. If it
    // outlived the change, Delete would remove N5 and N7, which nobody chose.
    Click(5, false);
    Click(7, true);
    ASSERT_EQ(hierarchy.Selection(), (std::vector<int>{5, 7}));

    // A scene change as the outer loop makes it: the old entities go, the new
    // scene's take the same records.
    for (Entity& e : entities().GetEntities())
        if (e.IsActive()) entities().DeleteEntity(&e);
    // The file is written and the scene added before the change, so that there is a scene to
    // change to.
    world.tree.Write("Assets/Scene/Other.json", R"({"SCENE_NAME": "Other", "ENTITY": []})");
    SceneManager* scenes = SceneManager::GetSceneMgr();
    scenes->_AddScene("Other");
    scenes->_ChangeScene("Other");
    for (int id = 0; id < 10; ++id) entities().CreateEntity()->SetName("N" + std::to_string(id));
    // The dock drops its old highlight when it is next drawn, so a frame has to pass before the
    // check.
    driver.Frame();
    EXPECT_TRUE(hierarchy.Selection().empty());

    driver.PressKey(SDL_SCANCODE_DELETE);
    for (int id = 0; id < 10; ++id) EXPECT_TRUE(entity(id).IsActive()) << id;

    // Chosen in the new scene, as before.
    Click(5, false);
    driver.PressKey(SDL_SCANCODE_DELETE);
    EXPECT_FALSE(entity(5).IsActive());
}

TEST_F(HierarchyDock, DeleteKeyWhileTypingInAnyFieldDeletesNothing)
{
    // The first field is in the dock's own context menu, the second in another window. Delete must
    // go to the text in both cases, so it is not enough for the dock to look at its own fields.
    for (const char* field : {"##edit", "##other"}) {
        SCOPED_TRACE(field);
        Unselect();
        Click(5, true);
        Click(9, true);
        // The edit field exists only while the menu is open. The right click on entity 3 must not
        // alter the highlight, which is checked to be {5, 9} below.
        if (std::string(field) == "##edit") OpenMenu(3);
        ASSERT_TRUE(driver.Click("", field));
        driver.TypeText("ab");
        // The cursor moves from behind "ab" to before the "b", so that Delete has a character to
        // erase and the field's text shows where the key went.
        driver.PressKey(SDL_SCANCODE_LEFT);
        driver.PressKey(SDL_SCANCODE_DELETE);  // erases the "b"
        EXPECT_TRUE(entity(5).IsActive());
        EXPECT_TRUE(entity(9).IsActive());
        EXPECT_EQ(hierarchy.Selection(), (std::vector<int>{5, 9}));
        if (std::string(field) == "##other") {
            EXPECT_EQ(otherField, "a") << "the key went to the field";
        }
        // Closes the menu and empties the highlight before the next field is tried.
        Unselect();
    }
}

TEST_F(HierarchyDock, RenameTakesTheTypedTextByButtonOrEnterAndIgnoresAnEmptyOne)
{
    struct Case {
        const char* text;
        bool enter;
        const char* name;
    };
    // The rows build on each other: the second leaves "Chief", and both empty texts must keep it.
    const Case cases[] = {{"Boss", false, "Boss"}, {"Chief", true, "Chief"}, {"", false, "Chief"}, {"", true, "Chief"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.enter ? " + Enter" : " + button"));
        OpenMenu(3);
        ASSERT_TRUE(MenuOpen());
        Retype("##edit", c.text);
        if (c.enter)
            driver.PressKey(SDL_SCANCODE_RETURN);
        else
            ASSERT_TRUE(driver.Click("", "Rename Object"));
        EXPECT_EQ(entity(3).GetName(), c.name);
        // The menu closes after an ignored empty name as well.
        EXPECT_FALSE(MenuOpen());
    }
}

TEST_F(HierarchyDock, ALongNameRenamedWithoutAnEditStaysWholeAndNamesShowVerbatim)
{
    const std::string longName(60, 'x');
    // Each name breaks under a different shortcut: 63 characters lose their "END" in a short
    // buffer, percent signs change when used as a format, and ImGui hides label text from "##" on.
    const std::vector<std::string> names = {longName + "END", "100% %s %n", "a##b", "###c"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        entity(3).SetName(name);
        driver.Frame();
        OpenMenu(3);
        // Pressed with the field untouched, so the name makes a full trip from the entity into the
        // field and back and must come out the same.
        ASSERT_TRUE(driver.Click("", "Rename Object"));
        EXPECT_EQ(entity(3).GetName(), name);
    }
    // The line's text is drawn whole: its rectangle is as wide as the text.
    driver.Frame();
    const testsupport::GuiItem* line = driver.Find("HIERARCHY", "###c");
    ASSERT_NE(line, nullptr);
    // The false argument makes ImGui measure the text from "##" on too. By default "###c" would
    // count as having no visible text and the check would pass for an empty line.
    EXPECT_GE(line->Width(), ImGui::CalcTextSize("###c", nullptr, false).x);
}

TEST_F(HierarchyDock, DeleteObjectDeletesEvenEntityZeroWhichTheGraphicsManagerRevives)
{
    // The menu has no exception for entity 0, unlike the Delete key.
    OpenMenu(0);
    ASSERT_TRUE(driver.Click("", "Delete Object"));
    EXPECT_FALSE(entity(0).IsActive());
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(driver.Find("HIERARCHY", "E0"), nullptr);

    // Advancing the sprites makes record 0 active again under the name "Main Camera"; the frame
    // after it lets the list show the new line.
    GraphicManager::AdvanceSprites(&entities(), 2);
    driver.Frame();
    EXPECT_TRUE(entity(0).IsActive());
    EXPECT_NE(driver.Find("HIERARCHY", "Main Camera"), nullptr);
}

TEST_F(HierarchyDock, CreateGameObjectTakesTheFirstFreeRecordWithATransformListedInTheSameFrame)
{
    // Records 2 and 10 are now both free, so filling 2 and leaving 10 shows that the lowest one is
    // taken.
    entities().DeleteEntity(&entity(2));
    // Entity 6 stays active but without a transform, to show that the button also gives one to
    // entities other than the new one.
    entity(6).RemoveComponent(ComponentType::TRANSFORM);
    driver.Frame();
    ASSERT_TRUE(driver.Click("HIERARCHY", "Create GameObject"));  // the last frame is the click's
    EXPECT_TRUE(entity(2).IsActive());
    EXPECT_NE(entity(2).GetTransform(), nullptr);
    EXPECT_NE(driver.Find("HIERARCHY", entity(2).GetName()), nullptr);
    EXPECT_FALSE(entity(10).IsActive());
    // The transform must be the record stored under the entity's own id, 6, and not one shared
    // with the new entity. The cast brings both pointers to the same type for comparison.
    EXPECT_EQ(static_cast<Component*>(entity(6).GetTransform()),
              entities().GetComponentManager()->GetComponent(ComponentType::TRANSFORM, 6))
        << "every active entity gets its own transform record";
}

TEST_F(HierarchyDock, CreateGameObjectWithEveryRecordActivePrintsTheLineAndChangesNothing)
{
    while (entities().GetEntity(kMaxEntities - 1)->IsActive() == false) entities().CreateEntity();
    driver.Frame();
    // This message goes to standard output and not to EngineLog, so the output is captured around
    // the click.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(driver.Click("HIERARCHY", "Create GameObject"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("NO MORE ENTITY. INCREASE MAX!!!!"), std::string::npos);
    int active = 0;
    for (const Entity& e : entities().GetEntities()) active += e.IsActive();
    EXPECT_EQ(active, kMaxEntities);
}

TEST_F(HierarchyDock, SaveAsPrefabWritesThePrefabAndEmptiesTheField)
{
    Furnish(entity(3));
    OpenMenu(3);
    // "##edit1" is the field for the prefab's name; "##edit" in the same menu renames the object.
    Retype("##edit1", "Crate");
    ASSERT_TRUE(driver.Click("", "Save as Prefab"));
    EXPECT_FALSE(MenuOpen());
    const fs::path prefab = world.tree.Root() / "Assets/Prefab/Crate.prefab";
    ASSERT_TRUE(fs::is_regular_file(prefab));
    EXPECT_EQ(world.tree.Read("Assets/Prefab/Crate.prefab"), ArchetypeText(entity(3)));

    // The field is empty again: saving at once saves nothing.
    EngineLog.clear();
    OpenMenu(3);
    ASSERT_TRUE(driver.Click("", "Save as Prefab"));
    EXPECT_FALSE(testsupport::EditorWorld::Logged("Serializing Prefab."));
}

TEST_F(HierarchyDock, PrefabNamesThatAreNotPlainWriteNothingAnywhere)
{
    // Collects each path in the temporary tree. Equal sets before and after show that no file or
    // folder was added or removed, wherever the name might have pointed.
    const auto listing = [&] {
        std::set<std::string> paths;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(world.tree.Root()))
            paths.insert(e.path().string());
        return paths;
    };
    const std::set<std::string> before = listing();
    // Both kinds of separator, the parent folder alone, and a drive prefix. Each could lead out of
    // the prefab folder if joined to its path.
    for (const char* name : {"..\\x", "a/b", "..", "C:x"}) {
        SCOPED_TRACE(name);
        EngineLog.clear();
        OpenMenu(3);
        Retype("##edit1", name);
        ASSERT_TRUE(driver.Click("", "Save as Prefab"));
        EXPECT_TRUE(
            testsupport::EditorWorld::Logged("SerializePrefab(): invalid prefab name \"" + std::string(name) + "\"."));
    }
    EXPECT_EQ(listing(), before);
    // Nor next to the tree, where "..\\x" would lead.
    for (const char* outside : {"x.prefab", "Assets/x.prefab"})
        EXPECT_FALSE(fs::exists(world.tree.Root().parent_path() / outside)) << outside;
}

TEST_F(HierarchyDock, AFailedPrefabSaveLeavesTheOldFileWhole)
{
    Furnish(entity(3));
    OpenMenu(3);
    Retype("##edit1", "Crate");
    ASSERT_TRUE(driver.Click("", "Save as Prefab"));
    // The content of a good save, kept to compare after the failed one; it must not be empty or
    // the comparison would mean little.
    const std::string old = world.tree.Read("Assets/Prefab/Crate.prefab");
    ASSERT_FALSE(old.empty());

    // Makes the second save both different from the first and longer, so a write that got through
    // would show in the file.
    entity(3).SetName(std::string(200, 'n'));
    driver.Frame();
    // Half the old size is too small for the longer text, so the save cannot finish. The clicks
    // run inside the callback because the limit has to be in force when the file is written.
    const bool logged = testsupport::RunWithFileSizeLimit(old.size() / 2, [&] {
        OpenMenu(3);
        Retype("##edit1", "Crate");
        driver.Click("", "Save as Prefab");
        return testsupport::EditorWorld::Logged("SerializePrefab(): failed to open file.");
    });
    EXPECT_TRUE(logged);
    EXPECT_EQ(world.tree.Read("Assets/Prefab/Crate.prefab"), old);
}

TEST_F(HierarchyDock, APrefabDroppedOnALineGivesThatEntityTheSameArchetype)
{
    Furnish(entity(3));
    entity(3).SetName("Crate source");
    // Written without the menu, and before the file manager is shown, so that the file is there
    // when its folder is first drawn.
    ASSERT_TRUE(Serializer::GetInstance()->SerializePrefab("Crate", &entity(3)));
    FileSystem::GetInstance()->SetCurrentFolder("Assets\\Prefab");
    drawFiles = true;
    driver.Frame();
    // Guards the test itself: had the two entities been alike from the start, equality after the
    // drop would prove nothing.
    ASSERT_NE(ArchetypeText(entity(7)), ArchetypeText(entity(3)));

    ASSERT_TRUE(driver.Drag("FILEMANAGER", "Crate.prefab", "HIERARCHY", "E7"));
    // The same text for both entities means components, values and tag were taken over; entity 7
    // keeps its place, as it is still found under its id.
    EXPECT_EQ(ArchetypeText(entity(7)), ArchetypeText(entity(3)));
    EXPECT_EQ(entity(7).GetName(), "Crate source");
}
