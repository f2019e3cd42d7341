#pragma once
// The "FILEMANAGER" dock: the asset tree's current folder (the file index's one
// current folder, which other docks move too), its sub-folders on the left and
// its files as tiles on the right, with thumbnails for images. Tiles are the
// sources of the editor's four drag-and-drop payloads; a double click previews
// an image or opens a scene, a right click offers to delete the file.
#include <optional>
#include <string>
#include <vector>

#include "editor/Dock.h"
#include "engine/scene/ResourceHandle.h"

struct ImGuiPayload;

namespace ENGINE {

class ResTexture;

// Payload types. Each payload carries a text and its terminating zero.
inline constexpr const char* kLuaPayload = "DRAGDROP_LUAFILE";        // "Boss.lua": the whole name
inline constexpr const char* kScenePayload = "DRAGDROP_SCENEFILE";    // "Level": the stem
inline constexpr const char* kPrefabPayload = "DRAGDROP_PREFABFILE";  // "Crate": the stem
inline constexpr const char* kImagePayload = "DRAGDROP_IMAGEFILE";    // "Boss": the stem

// A folder entry split at its first dot; without a dot it is a folder.
struct EntryName {
    std::string stem;
    std::string extension;
    bool isFile = false;
};
EntryName SplitEntryName(const std::string& name);

// What a tile of that file offers to drag; type null for an extension that
// offers none (compared exactly: "PNG" offers none).
struct FilePayload {
    const char* type = nullptr;
    std::string text;
};
FilePayload PayloadOf(const EntryName& entry);

// An accepted payload's text, read within its size; none for a null payload
// or one that is not exactly a text and its terminating zero.
std::optional<std::string> PayloadText(const ImGuiPayload* payload);

// Tiles sit at x = 10, 120, 230, ... in their row; the x of the tile after one
// at x in a region that wide (10 when it starts a new row).
float NextTileX(float x, float regionWidth);

// The texture a listed image registers as thumbnail (the name before ".png",
// else before ".jpg"); empty for a name that is no image.
std::string ThumbnailName(const std::string& fileName);

class FileManager final : public Dock {
public:
    // Makes "Assets" the file index's current folder: the editor's tag file is
    // looked for below it, and the dock starts there.
    FileManager();
    ~FileManager() override;
    void Draw() override;

    // The position of the folder line last chosen (0 is "..\"), -1 before any;
    // kept for the run.
    static int SelectedFolderIndex() { return s_selectedFolder; }
    // The names of the current folder at the last folder change.
    const std::vector<std::string>& FileList() const { return m_fileList; }

private:
    void ChangeFolder(const std::string& folder, const std::vector<std::string>& names);
    void DrawDirectoryColumn(const std::string& folder, const std::vector<std::string>& names);
    void DrawFiles(const std::string& folder, const std::vector<std::string>& names);
    void DrawTile(const std::string& fileName, int number);

    std::vector<std::string> m_fileList;
    std::string m_lastFolder = "UNINIT";
    // Exactly the references the thumbnails took, dropped at the next change:
    // a name whose load was refused or that is another kind of resource holds
    // nothing here, so nobody else's reference is dropped for it.
    std::vector<ResourceHandle<ResTexture>> m_thumbnails;

    static int s_selectedFolder;
};

}  // namespace ENGINE
