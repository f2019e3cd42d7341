// The file manager dock, headless, in a temporary asset tree: folder browsing,
// thumbnails and their references, the drag payloads, tiles, previews, opening
// scenes and deleting files.
#include "editor/docks/FileManager.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/GuiHooks.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/SceneManager.h"
#include "support/GlTestWindow.h"
#include "support/gui/EditorWorld.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
namespace fs = std::filesystem;

namespace {

// A registered resource of another kind than a texture (a shader's stand-in).
class OtherResource : public Resource {
public:
    // The kind handed to the base is not that of a texture, which lets a test occupy a name that a
    // thumbnail would like to use.
    OtherResource(const std::string& name, const std::string& path) : Resource("ResShader", name, path) {}
};

// What the target received, copied out because the payload's memory belongs to ImGui and does not
// outlast the drag.
struct Drop {
    std::string type;
    std::string bytes;  // exactly the payload's bytes
};

// Each test gets its own asset tree, a GUI and one dock beside a drop target. Tests write files,
// call Rescan so that the index knows them, call Enter to show a folder, and then act through the
// driver.
class FileManagerDock : public ::testing::Test {
protected:
    // The body runs after all members exist, so the dock is built when the GUI is up and the index
    // lists the images. Members are destroyed in reverse order, so the dock goes before the GUI
    // and the asset tree.
    FileManagerDock()
    {
        // Written before the index is rebuilt, which then lists them.
        WriteImage("Assets/Logo.png", 4, 2);
        WriteImage("Assets/Arts/Boss.png", 2, 4);
        // Has no dot in its name, which the dock takes for a folder although it is a file.
        world.tree.Write("Assets/notes", "not a folder");
        FileSystem::GetInstance()->ScanDirectory("Assets");
        files = std::make_unique<FileManager>();
    }

    // Writing an empty file first yields the full path, and the picture then replaces its content.
    // Each pixel takes four bytes, so a 4 x 2 image has 32, all set to 200. A failed assertion
    // ends this helper but not the test that called it.
    void WriteImage(const std::string& relative, int width, int height)
    {
        const fs::path path = world.tree.Write(relative, "");
        ASSERT_TRUE(testsupport::WritePng(path.string(), width, height, 4,
                                          std::vector<std::uint8_t>(std::size_t(width * height * 4), 200)));
    }
    // The index holds what the last scan found, so files written later stay unknown until this is
    // called.
    void Rescan() { FileSystem::GetInstance()->ScanDirectory("Assets"); }
    void Enter(const std::string& folder)
    {
        FileSystem::GetInstance()->SetCurrentFolder(folder);
        // Stops when the folder was not taken over, for example because Rescan was left out, so
        // that the test does not go on in the wrong folder.
        ASSERT_EQ(FileSystem::GetInstance()->GetCurrentFolder(), folder);
        driver.Frame(2);  // a window's first frame places its items before it settles
    }
    std::string Folder() const { return FileSystem::GetInstance()->GetCurrentFolder(); }
    // Gives 0 for a name that is not registered as well as for a resource without references, so
    // the two cannot be told apart here.
    int Count(const std::string& name) const
    {
        const Resource* resource = ResourceManager::GetInstance()->Peek(name);
        return resource ? resource->GetReferenceCount() : 0;
    }
    // Matches the beginning of the name, as ImGui appends an id to a child window's name. Null
    // until the dock has been drawn.
    ImGuiWindow* FilesRegion() const
    {
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(window->Name).starts_with("FILEMANAGER/##Files")) return window;
        return nullptr;
    }

    // The window starts at x 1300, to the right of the tile that ends at 1200, so neither covers
    // the other and a drag has to cross from one to the other.
    void DrawTarget()
    {
        ImGui::SetNextWindowPos(ImVec2(1300.0f, 100.0f));
        ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f));
        ImGui::Begin("TARGET");
        ImGui::Button("Target", ImVec2(200.0f, 100.0f));
        ProbeItem("Target");
        // Applies to the last item submitted, so it has to follow the button without another item
        // in between.
        if (ImGui::BeginDragDropTarget()) {
            // Accepting returns null unless the type matches and the mouse button was released
            // over the target. One payload has one type, so at most one round stores a drop. The
            // stored size keeps the terminating zero in the copy.
            for (const char* type : {kLuaPayload, kScenePayload, kPrefabPayload, kImagePayload})
                if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(type))
                    drop = Drop{type,
                                std::string(static_cast<const char*>(payload->Data), std::size_t(payload->DataSize))};
            ImGui::EndDragDropTarget();
        }
        ImGui::End();
    }

    testsupport::EditorWorld world;
    testsupport::HeadlessGui gui{1920.0f, 1080.0f};
    std::unique_ptr<FileManager> files;
    // Read anew at each frame, so a test can resize the dock by changing it between two frames.
    DockRect tile{0, 0, 1200, 900};
    std::optional<Drop> drop;
    testsupport::GuiDriver driver{[this] {
        gui.Frame([this] {
            DrawDockWindow(DockIndex::FileManager, *files, tile);
            DrawTarget();
        });
    }};
};

}  // namespace

TEST_F(FileManagerDock, TheFirstDrawIsAFolderChangeThatLoadsTheThumbnails)
{
    // Building the dock takes no references; they come with the first draw.
    EXPECT_EQ(Count("Logo"), 0);
    driver.Frame();
    EXPECT_TRUE(testsupport::EditorWorld::Logged("Releasing Resource..."));
    EXPECT_TRUE(testsupport::EditorWorld::Logged("Resource Released"));
    EXPECT_EQ(Count("Logo"), 1) << "the thumbnail's reference";
    EXPECT_NE(driver.Find("FILEMANAGER", "Logo.png"), nullptr);
    EXPECT_NE(driver.Find("FILEMANAGER", "Current Directory: "), nullptr);
    EXPECT_NE(driver.Find("FILEMANAGER", "Assets"), nullptr);

    // Drawing again changes no count.
    EngineLog.clear();
    driver.Frame(3);
    EXPECT_EQ(Count("Logo"), 1);
    // The log was emptied above, so the missing message means that these three frames released
    // nothing. A dock that reloaded its thumbnails at each draw would fail here even if the count
    // came out the same.
    EXPECT_FALSE(testsupport::EditorWorld::Logged("Releasing Resource..."));
}

TEST_F(FileManagerDock, FoldersGoDownAndUpAndADotlessFileChangesNothing)
{
    driver.Frame();
    EXPECT_EQ(driver.Find("FILEMANAGER", "..\\"), nullptr) << "no way up from Assets";
    ASSERT_NE(driver.Find("FILEMANAGER/##Directory", "notes"), nullptr) << "listed as a folder";
    EXPECT_EQ(driver.Find("FILEMANAGER/##Files", "notes"), nullptr);

    // The click is accepted like one on a folder, but the index has no such folder, so the current
    // one must stay.
    ASSERT_TRUE(driver.Click("FILEMANAGER", "notes"));
    EXPECT_EQ(Folder(), "Assets");

    ASSERT_TRUE(driver.Click("FILEMANAGER", "Arts"));
    EXPECT_EQ(Folder(), "Assets\\Arts");
    // A click changes the folder at once, while the thumbnails are exchanged when the dock is next
    // drawn. The counts are therefore read after one more frame.
    driver.Frame();
    EXPECT_EQ(Count("Boss"), 1);
    EXPECT_EQ(Count("Logo"), 0) << "released with its folder";
    ASSERT_TRUE(driver.Click("FILEMANAGER", "..\\"));
    // Going up also puts the selection among the folders back to the first one.
    EXPECT_EQ(FileManager::SelectedFolderIndex(), 0);
    EXPECT_EQ(Folder(), "Assets");
    driver.Frame();
    EXPECT_EQ(Count("Boss"), 0);
    EXPECT_EQ(Count("Logo"), 1);
}

TEST_F(FileManagerDock, LeavingTheTopIsRefused)
{
    // A folder with nothing above it (an index key without a separator).
    world.tree.Write("Top/a.txt", "");
    FileSystem::GetInstance()->ScanDirectory("Top");
    // The dock has to show this folder before its way up can be clicked; in "Assets" that entry is
    // missing.
    Enter("Top");
    ASSERT_TRUE(driver.Click("FILEMANAGER", "..\\"));
    EXPECT_TRUE(testsupport::EditorWorld::Logged("Bad attempt : Attempt to leave Solution directory."));
    EXPECT_EQ(Folder(), "Top");
}

TEST_F(FileManagerDock, EachTileDragsItsPayloadOntoATarget)
{
    for (const char* name : {"Boss.lua", "Level.json", "Boss.prefab", "Boss.PNG", "a.b.json"})
        world.tree.Write(std::string("Assets/Drag/") + name, "x");
    WriteImage("Assets/Drag/Boss.png", 2, 2);
    Rescan();
    Enter("Assets\\Drag");

    struct Case {
        const char* file;
        const char* type;  // null: no payload
        std::string bytes;
    };
    // The explicit lengths include the literal's terminating zero: "Boss.lua" has eight characters
    // and its payload nine bytes. A script is sent with its extension, the other three kinds with
    // the bare name. "Boss.PNG" carries nothing because the extension is compared with its case,
    // and "a.b.json" because its extension is "b.json".
    const Case cases[] = {
        {"Boss.lua", kLuaPayload, std::string("Boss.lua", 9)},
        {"Level.json", kScenePayload, std::string("Level", 6)},
        {"Boss.prefab", kPrefabPayload, std::string("Boss", 5)},
        {"Boss.png", kImagePayload, std::string("Boss", 5)},
        {"Boss.PNG", nullptr, ""},
        {"a.b.json", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this the result of the former case would still be there when a file offers no
        // payload.
        drop.reset();
        // Set from the callback that Drag runs while the mouse button is held, since the tooltip
        // is gone once the drag has ended.
        bool tooltip = false;
        ASSERT_TRUE(driver.Drag("FILEMANAGER", c.file, "TARGET", "Target",
                                [&] { tooltip = driver.Find("##Tooltip", c.file) != nullptr; }));
        EXPECT_EQ(tooltip, c.type != nullptr) << "the whole name shows while a payload is dragged";
        if (!c.type) {
            EXPECT_FALSE(drop.has_value());
            continue;
        }
        ASSERT_TRUE(drop.has_value());
        EXPECT_EQ(drop->type, c.type);
        EXPECT_EQ(drop->bytes, c.bytes);
    }
}

TEST(FilePayloads, AcceptorsTakeOnlyATextWithItsOneTerminatingZero)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> text;
    };
    // The third case lacks the final zero. The fourth has seven bytes and ends in a zero, but
    // another one after "Cr" would cut the text short. The last has no bytes at all, so there is
    // no final byte to look at. An empty text with its zero is valid and differs from no text.
    const Case cases[] = {
        {"text and zero", std::string("Crate", 6), "Crate"},
        {"empty text", std::string("", 1), ""},
        {"no zero", "Crate", std::nullopt},
        {"a zero inside", std::string("Cr\0ate", 7), std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImGuiPayload payload;
        // The payload points straight at the bytes of this case and owns nothing. The cast is
        // needed because ImGui's field is not const.
        payload.Data = const_cast<char*>(c.bytes.data());
        payload.DataSize = int(c.bytes.size());
        EXPECT_EQ(PayloadText(&payload), c.text);
    }
    EXPECT_EQ(PayloadText(nullptr), std::nullopt);
}

// The first dot decides, not the last, so "a.b.json" is "a" with the extension "b.json". A name
// without a dot counts as a folder, and a leading dot gives a file with an empty stem.
TEST(FileTiles, EntriesSplitAtTheirFirstDot)
{
    struct Case {
        const char* name;
        const char* stem;
        const char* extension;
        bool isFile;
    };
    const Case cases[] = {
        {"Boss.lua", "Boss", "lua", true},
        {"a.b.json", "a", "b.json", true},
        {"notes", "notes", "", false},
        {".hidden", "", "hidden", true},
    };
    for (const Case& c : cases) {
        const EntryName entry = SplitEntryName(c.name);
        EXPECT_EQ(entry.stem, c.stem) << c.name;
        EXPECT_EQ(entry.extension, c.extension) << c.name;
        EXPECT_EQ(entry.isFile, c.isFile) << c.name;
    }
}

TEST(FileTiles, TilesWrapWhenTheNextWouldNotFit)
{
    // x of five tiles in a row-wrapping region of each width.
    const std::pair<float, std::vector<float>> cases[] = {
        {200.0f, {10, 10, 10, 10, 10}},
        {340.0f, {10, 120, 10, 120, 10}},
        {560.0f, {10, 120, 230, 340, 10}},
    };
    for (const auto& [width, xs] : cases) {
        float x = 10.0f;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(x, xs[i]) << "width " << width << ", tile " << i;
            // Each result is fed back as the next start. At width 340 the value 10 gives 120; the
            // next place, 230, would not fit, so the row ends and x returns to 10. At width 560
            // the places 230 and 340 still fit.
            x = NextTileX(x, width);
        }
    }
}

// Checks in the drawn dock the same widths and positions that the test above works out with
// NextTileX alone.
TEST_F(FileManagerDock, TilesInTheRegionSitWhereTheRowsPutThem)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        world.tree.Write(std::string("Assets/Row/") + name, "");
    Rescan();
    Enter("Assets\\Row");
    // The dock's width for a region of each width.
    const float margin = float(tile.Width()) - FilesRegion()->Size.x;
    const std::pair<float, std::vector<float>> cases[] = {
        {200.0f, {10, 10, 10, 10, 10}},
        {340.0f, {10, 120, 10, 120, 10}},
        {560.0f, {10, 120, 230, 340, 10}},
    };
    for (const auto& [width, xs] : cases) {
        SCOPED_TRACE(width);
        tile.x1 = int(width + margin);
        // After the resize ImGui needs a frame to lay out the child window again before its items
        // are measured.
        driver.Frame(2);
        ASSERT_FLOAT_EQ(FilesRegion()->Size.x, width);
        const float left = FilesRegion()->Pos.x;
        // Lies above any tile, so the first one passes the check for a new row.
        float previousY = -1.0f;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const testsupport::GuiItem* item = driver.Find("FILEMANAGER", std::string(1, char('a' + i)) + ".txt");
            ASSERT_NE(item, nullptr);
            EXPECT_FLOAT_EQ(item->x0 - left, xs[i]) << i;
            // An x of 10 marks the start of a row, so this tile must sit lower than the one before
            // it. At width 200 that holds for all five.
            if (xs[i] == 10.0f) {
                EXPECT_GT(item->y0, previousY) << "a new row";
            }
            previousY = item->y0;
        }
    }
}

TEST_F(FileManagerDock, ThumbnailsTakeAndGiveBackExactlyTheirOwnReferences)
{
    WriteImage("Assets/Thumbs/Sprite.png", 2, 2);
    WriteImage("Assets/Thumbs/ANIMATION.png", 2, 2);
    WriteImage("Assets/Thumbs/Gone.png", 2, 2);
    WriteImage("Assets/Other/Gone.png", 2, 2);
    Rescan();
    // Removed after the scan on purpose: the dock still lists the file and tries to load it, and
    // the load fails.
    fs::remove(world.tree.Root() / "Assets/Thumbs/Gone.png");  // listed, but no longer on disk
    ResourceManager* resources = ResourceManager::GetInstance();
    // A sprite's texture of the same name, and a shader's name.
    ASSERT_TRUE(resources->_Add(resources->MakeTexture("Assets\\Thumbs\\Sprite.png", true, "Sprite")));
    // The name is now taken by a resource that is no texture. The thumbnail must neither use it
    // nor give back a reference to it later.
    ASSERT_TRUE(resources->_Add(std::make_unique<OtherResource>("ANIMATION", "Assets\\Thumbs\\ANIMATION.png")));
    driver.Frame();

    Enter("Assets\\Thumbs");
    // One reference from the registration above and one from the thumbnail.
    EXPECT_EQ(Count("Sprite"), 2);
    EXPECT_EQ(Count("ANIMATION"), 1) << "another kind: nothing taken";
    EXPECT_EQ(Count("Gone"), 0) << "the load was refused";
    // Meanwhile a sprite registers the missing image's name from elsewhere.
    ASSERT_TRUE(resources->_Add(resources->MakeTexture("Assets\\Other\\Gone.png", true, "Gone")));

    // Leaving the folder gives back what the thumbnails took. "Sprite" falls from 2 to 1. "Gone"
    // must stay at 1: its thumbnail got nothing, so a release by name alone would take the
    // reference that the sprite's texture brought in.
    Enter("Assets");
    EXPECT_EQ(Count("Sprite"), 1);
    EXPECT_EQ(Count("ANIMATION"), 1);
    EXPECT_EQ(Count("Gone"), 1);
}

TEST_F(FileManagerDock, DoubleClickingASceneOpensItUnlessItsNameIsSpecial)
{
    for (const char* name : {"Level.json", "QUIT.json", "RESTART.json"})
        world.tree.Write(std::string("Assets/Scene/") + name, "{}");
    Rescan();
    Enter("Assets\\Scene");
    SceneManager* scenes = SceneManager::GetSceneMgr();
    // The refused names come first, while the next scene is still "Splash". After "Level" was
    // opened, a refusal could no longer be checked against that start value.
    const std::pair<const char*, const char*> cases[] = {
        {"QUIT.json", "Splash"}, {"RESTART.json", "Splash"}, {"Level.json", "Level"}};
    for (const auto& [file, next] : cases) {
        SCOPED_TRACE(file);
        // Emptied for each file, so that a message from the case before is not counted again.
        EngineLog.clear();
        ASSERT_TRUE(driver.DoubleClick("FILEMANAGER", file));
        EXPECT_TRUE(testsupport::EditorWorld::Logged("DOUBLE CLICKED!"));
        EXPECT_EQ(scenes->Name("Next"), next);
        const bool refused = std::string(next) != "Level";
        // The message names the scene without its extension, for example QUIT for "QUIT.json".
        EXPECT_EQ(testsupport::EditorWorld::Logged("Cannot open scene \"" + SplitEntryName(file).stem +
                                                   "\": not a scene name."),
                  refused);
    }
}

TEST_F(FileManagerDock, ClicksAreLoggedAndAPreviewShowsTheImageAtItsLongerSideOf500)
{
    world.tree.Write("Assets/Images/Broken.png", "not an image");
    WriteImage("Assets/Images/Wide.png", 4, 2);
    WriteImage("Assets/Images/Tall.png", 2, 4);
    Rescan();
    Enter("Assets\\Images");

    // A single click is logged as such; the previews below take a double click.
    ASSERT_TRUE(driver.Click("FILEMANAGER", "Wide.png"));
    EXPECT_TRUE(testsupport::EditorWorld::Logged("CLICKED!"));

    struct Case {
        const char* file;
        float width, height;  // 0: no image
    };
    // The longer side is scaled to 500 and the other by the same factor. The 4 x 2 image grows 125
    // times to 500 x 250, the 2 x 4 one to 250 x 500. A file that cannot be decoded still opens
    // the preview, but without an image.
    const Case cases[] = {{"Wide.png", 500.0f, 250.0f}, {"Tall.png", 250.0f, 500.0f}, {"Broken.png", 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(driver.DoubleClick("FILEMANAGER", c.file));
        // The double click asks for the popup; one more frame makes sure that it has been drawn.
        driver.Frame();
        ASSERT_NE(driver.Find("", "Close"), nullptr) << "the preview is open";
        const testsupport::GuiItem* image = driver.Find("", "##preview");
        if (c.width == 0.0f) {
            EXPECT_EQ(image, nullptr);
        } else {
            ASSERT_NE(image, nullptr);
            EXPECT_FLOAT_EQ(image->Width(), c.width);
            EXPECT_FLOAT_EQ(image->Height(), c.height);
        }
        // Closed in every round, as an open preview would be in the way of the next file's double
        // click.
        ASSERT_TRUE(driver.Click("", "Close"));
        driver.Frame();
        EXPECT_EQ(driver.Find("", "Close"), nullptr);
    }
}

TEST_F(FileManagerDock, DeleteRemovesTheFileClosesThePopupAndASecondClickDeletesNothing)
{
    for (const char* name : {"a.png", "b.png", "c.png"}) WriteImage(std::string("Assets/Del/") + name, 2, 2);
    Rescan();
    Enter("Assets\\Del");

    EngineLog.clear();
    ASSERT_TRUE(driver.RightClick("FILEMANAGER", "a.png"));
    EXPECT_TRUE(testsupport::EditorWorld::Logged("RIGHTCLICKED!"));
    const testsupport::GuiItem* button = driver.Find("", "Delete###scene");
    ASSERT_NE(button, nullptr);
    // The position is kept because the button is gone once the popup closes, and the second click
    // has to land exactly there.
    const float x = button->CentreX(), y = button->CentreY();
    ASSERT_TRUE(driver.Click("", "Delete###scene"));
    // The file is gone as soon as the click has been handled, without a further frame.
    EXPECT_FALSE(fs::exists(world.tree.Root() / "Assets/Del/a.png"));

    driver.Frame();
    EXPECT_EQ(driver.Find("FILEMANAGER", "a.png"), nullptr);
    EXPECT_NE(driver.Find("FILEMANAGER", "b.png"), nullptr);
    EXPECT_EQ(driver.Find("", "Delete###scene"), nullptr) << "closed";

    // Repeats the click where the button was. Had the popup stayed open, or moved on to the next
    // file, "b.png" or "c.png" would now be lost.
    driver.ClickAt(x, y);
    driver.Frame();
    EXPECT_TRUE(fs::exists(world.tree.Root() / "Assets/Del/b.png"));
    EXPECT_TRUE(fs::exists(world.tree.Root() / "Assets/Del/c.png"));
}

TEST_F(FileManagerDock, NamesShowVerbatim)
{
    world.tree.Write("Assets/Odd/100% %s.txt", "");
    // Writing a file below it creates the folder "a##b", whose name ImGui would cut at "##" if it
    // were used as a plain label.
    world.tree.Write("Assets/Odd/a##b/x.txt", "");
    Rescan();
    Enter("Assets\\Odd");
    // The text looked for is the name up to its first dot. Passed on as a format, its percent
    // signs would come out differently.
    EXPECT_NE(driver.Find("FILEMANAGER/##Files", "100% %s"), nullptr);
    const testsupport::GuiItem* folder = driver.Find("FILEMANAGER/##Directory", "a##b");
    ASSERT_NE(folder, nullptr);
    // Measured with the part after "##" included. The entry may be wider than its text but not
    // narrower, which rules out that "a" alone was drawn.
    EXPECT_GE(folder->Width(), ImGui::CalcTextSize("a##b", nullptr, false).x);
}
