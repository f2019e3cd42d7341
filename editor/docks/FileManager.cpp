#include "editor/docks/FileManager.h"

#include <imgui.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "editor/docks/Framebuffer.h"
#include "editor/GuiHooks.h"
#include "editor/Widgets.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "platform/Paths.h"

namespace ENGINE {

int FileManager::s_selectedFolder = -1;

namespace {

constexpr float kTileSize = 100.0f;
constexpr float kTileStep = 110.0f;
constexpr float kTileStart = 10.0f;
constexpr float kIconSize = 60.0f;
constexpr float kIconX = 21.0f;
constexpr float kPreviewSide = 500.0f;

bool IsImage(const std::string& extension) { return extension == "png" || extension == "jpg"; }

ImTextureID TextureIdOf(const ResTexture& texture) { return ImTextureID(texture.GetTextureId()); }

// The parent of an index key, or empty when nothing is left above it.
std::string ParentFolder(const std::string& folder)
{
    std::string::size_type end = folder.find_last_not_of('\\');
    if (end == std::string::npos) return {};
    const std::string::size_type separator = folder.find_last_of('\\', end);
    if (separator == std::string::npos) return {};
    const std::string::size_type last = folder.find_last_not_of('\\', separator);
    return last == std::string::npos ? std::string() : folder.substr(0, last + 1);
}

// The preview's title: the file's stem, unless the GUI would hide part of it
// ("##"); then the title bar goes and the stem heads the window instead.
struct PreviewTitle {
    std::string label;
    bool inTitleBar = true;
};
PreviewTitle PreviewTitleOf(const std::string& stem)
{
    if (stem.find("##") != std::string::npos) return {"###preview", false};
    return {stem + "###preview", true};
}

// What the pointer did to a tile this frame.
enum class TileClick { None, Single, Double, Right };

// The tile's behaviour: one item of the tile's size without an id, as what is
// dragged (offering the file's payload) and what the pointer is over, and this
// frame's click on the tile.
TileClick TileBehavior(const std::string& fileName, const EntryName& entry)
{
    ImGui::Dummy(ImVec2(kTileSize, kTileSize));
    ProbeItem(fileName);
    const FilePayload payload = PayloadOf(entry);
    if (payload.type && ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID)) {
        ImGui::SetDragDropPayload(payload.type, payload.text.c_str(), payload.text.size() + 1);
        TextItem(fileName);
        ImGui::EndDragDropSource();
    }
    if (!ImGui::IsWindowHovered()) return TileClick::None;
    if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) return TileClick::Double;
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return TileClick::Single;
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) return TileClick::Right;
    return TileClick::None;
}

// The tile's face, over the behaviour's item: the picture (none: an empty
// square) above the file's stem.
void DrawTileFace(const ResTexture* picture, const std::string& stem)
{
    ImGui::SetCursorPos(ImVec2(kIconX, 0.0f));
    if (picture)
        ImGui::Image(TextureIdOf(*picture), ImVec2(kIconSize, kIconSize), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
    else
        ImGui::Dummy(ImVec2(kIconSize, kIconSize));
    TextItem(stem);
}

// A double click previews an image (one that is registered) and opens a
// scene; a right click opens the tile's menu.
void RespondToClick(TileClick click, const EntryName& entry, const PreviewTitle& title, bool previewable)
{
    switch (click) {
    case TileClick::Double:
        ConsoleLog("DOUBLE CLICKED!");
        ConsoleLog(entry.stem);
        if (previewable) ImGui::OpenPopup(title.label.c_str());
        if (entry.extension == "json") RequestScene(entry.stem);
        break;
    case TileClick::Single: ConsoleLog("CLICKED!"); break;
    case TileClick::Right:
        ConsoleLog("RIGHTCLICKED!");
        ImGui::OpenPopup("###scenedelete");
        break;
    case TileClick::None: break;
    }
}

// The image at most 500 pixels on its longer side, while its preview is open.
void DrawPreview(const PreviewTitle& title, const std::string& stem, const ResTexture& texture)
{
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize |
                                   (title.inTitleBar ? 0 : ImGuiWindowFlags_NoTitleBar);
    if (!ImGui::BeginPopupModal(title.label.c_str(), nullptr, flags)) return;
    if (!title.inTitleBar) TextItem(stem);
    const float width = float(texture.GetWidth());
    const float height = float(texture.GetHeight());
    // An image that could not be decoded has no size to scale.
    if (width > 0.0f && height > 0.0f) {
        const float aspect = width / height;
        const ImVec2 size =
            aspect > 1.0f ? ImVec2(kPreviewSide, kPreviewSide / aspect) : ImVec2(kPreviewSide * aspect, kPreviewSide);
        ImGui::Image(TextureIdOf(texture), size, ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
        ProbeItem("##preview");
    }
    if (ButtonItem("Close")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// The tile's menu, while it is open: "Delete" deletes the file from disk.
void DrawTileMenu(const std::string& fileName)
{
    if (!ImGui::BeginPopup("###scenedelete")) return;
    if (ButtonItem("Delete###scene")) {
        FileSystem::GetInstance()->RemoveFile(fileName);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace

EntryName SplitEntryName(const std::string& name)
{
    const std::string::size_type dot = name.find('.');
    if (dot == std::string::npos) return {name, {}, false};
    return {name.substr(0, dot), name.substr(dot + 1), true};
}

FilePayload PayloadOf(const EntryName& entry)
{
    if (!entry.isFile) return {};
    if (entry.extension == "lua") return {kLuaPayload, entry.stem + "." + entry.extension};
    if (entry.extension == "json") return {kScenePayload, entry.stem};
    if (entry.extension == "prefab") return {kPrefabPayload, entry.stem};
    if (IsImage(entry.extension)) return {kImagePayload, entry.stem};
    return {};
}

std::optional<std::string> PayloadText(const ImGuiPayload* payload)
{
    if (!payload || !payload->Data || payload->DataSize < 1) return std::nullopt;
    const char* bytes = static_cast<const char*>(payload->Data);
    const std::size_t size = std::size_t(payload->DataSize);
    // The zero must end the text, and be its only one.
    if (bytes[size - 1] != '\0' || std::memchr(bytes, '\0', size - 1)) return std::nullopt;
    return std::string(bytes, size - 1);
}

float NextTileX(float x, float regionWidth)
{
    const float next = x + kTileStep;
    return regionWidth - kTileStart > next + kTileStep ? next : kTileStart;
}

std::string ThumbnailName(const std::string& fileName)
{
    std::string::size_type at = fileName.find(".png");
    if (at == std::string::npos) at = fileName.find(".jpg");
    return at == std::string::npos ? std::string() : fileName.substr(0, at);
}

FileManager::FileManager() { FileSystem::GetInstance()->SetCurrentFolder("Assets"); }

FileManager::~FileManager() = default;

void FileManager::Draw()
{
    FileSystem* files = FileSystem::GetInstance();
    const std::string folder = files->GetCurrentFolder();
    const std::vector<std::string> names = files->ListCurrentFolder();
    if (folder != m_lastFolder) ChangeFolder(folder, names);

    ImGui::Columns(2, "##FileColumns", true);
    ImGui::SetColumnWidth(0, 300.0f);
    DrawDirectoryColumn(folder, names);
    ImGui::NextColumn();
    DrawFiles(folder, names);
    ImGui::Columns(1);
}

void FileManager::ChangeFolder(const std::string& folder, const std::vector<std::string>& names)
{
    ConsoleLog("Releasing Resource...");
    m_thumbnails.clear();
    m_fileList = names;
    ResourceManager* resources = ResourceManager::GetInstance();
    for (const std::string& name : m_fileList) {
        const std::string textureName = ThumbnailName(name);
        if (textureName.empty()) continue;
        if (resources->_Find(textureName)) {
            // Null when the name is another kind of resource: nothing taken.
            if (ResTexture* known = resources->_Get(textureName)) m_thumbnails.emplace_back(known);
            continue;
        }
        std::unique_ptr<ResTexture> texture = resources->MakeTexture(folder + "\\" + name, true, textureName);
        ResTexture* added = texture.get();
        if (resources->_Add(std::move(texture))) m_thumbnails.emplace_back(added);
    }
    ConsoleLog("Resource Released");
    m_lastFolder = folder;
}

void FileManager::DrawDirectoryColumn(const std::string& folder, const std::vector<std::string>& names)
{
    ImGui::BeginChild("##Directory", ImVec2(0.0f, 0.0f), true);
    const bool showUp = folder != "Assets";
    if (showUp) {
        const bool chosen = ImGui::Selectable("..\\", s_selectedFolder == 0);
        ProbeItem("..\\");
        if (chosen) {
            s_selectedFolder = 0;
            const std::string parent = ParentFolder(folder);
            if (parent.empty())
                ConsoleLog("Bad attempt : Attempt to leave Solution directory.");
            else
                FileSystem::GetInstance()->SetCurrentFolder(parent);
        }
    }
    const int offset = showUp ? 1 : 0;
    for (std::size_t position = 0; position < names.size(); ++position) {
        const std::string& name = names[position];
        if (SplitEntryName(name).isFile) continue;
        const int index = int(position) + offset;
        ImGui::PushID(index);
        const bool chosen = TextSelectable("##folder", name, s_selectedFolder == index);
        ProbeItem(name);
        ImGui::PopID();
        if (chosen) {
            s_selectedFolder = index;
            FileSystem::GetInstance()->SetCurrentFolder(folder + "\\" + name);
            break;  // the listing belongs to the folder just left
        }
    }
    ImGui::EndChild();
}

void FileManager::DrawFiles(const std::string& folder, const std::vector<std::string>& names)
{
    ImGui::BeginChild("##CurrDir", ImVec2(0.0f, 30.0f), true);
    TextItem("Current Directory: ");
    ImGui::SameLine(0.0f, 0.0f);
    TextItem(folder);
    ImGui::EndChild();

    ImGui::BeginChild("##Files", ImVec2(0.0f, 0.0f), true);
    const float regionWidth = ImGui::GetWindowWidth();
    float x = kTileStart;
    for (std::size_t position = 0; position < names.size(); ++position) {
        if (!SplitEntryName(names[position]).isFile) continue;
        ImGui::SetCursorPosX(x);
        DrawTile(names[position], int(position) + 1);
        x = NextTileX(x, regionWidth);
        if (x != kTileStart) ImGui::SameLine();
    }
    ImGui::EndChild();
}

void FileManager::DrawTile(const std::string& fileName, int number)
{
    const EntryName entry = SplitEntryName(fileName);
    ResourceManager* resources = ResourceManager::GetInstance();
    // Both references go when the tile ends, so drawing leaves every count as it was.
    const ResourceHandle<ResTexture> texture = resources->HoldTexture(entry.stem);
    const bool image = IsImage(entry.extension);
    const ResourceHandle<ResTexture> icon =
        image ? ResourceHandle<ResTexture>() : resources->HoldTexture(entry.extension);

    // Keyed by the file, not its place: when a tile goes, its popups go with it.
    ImGui::PushID(fileName.c_str());
    const std::string childName = "###Icon" + std::to_string(number);
    ImGui::BeginChild(childName.c_str(), ImVec2(kTileSize, kTileSize), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoResize |
                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);

    const TileClick click = TileBehavior(fileName, entry);
    DrawTileFace(image ? texture.Get() : icon.Get(), entry.stem);
    const PreviewTitle title = PreviewTitleOf(entry.stem);
    RespondToClick(click, entry, title, image && texture);
    if (texture) DrawPreview(title, entry.stem, *texture.Get());
    DrawTileMenu(fileName);

    ImGui::EndChild();
    ImGui::PopID();
}

}  // namespace ENGINE
