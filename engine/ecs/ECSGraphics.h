#pragma once
// Makes an entity visible as a sprite: the texture's name and a counted
// reference to it, a tint, flips, a render layer and a z-index within it, and
// the texture's size. Component type GRAPHICS. Textures are reached only
// through TextureRegistry.h.
#include <string>

#include "engine/ecs/Component.h"
#include "engine/ecs/Vector2D.h"

namespace ENGINE {

class ResTexture;

// Sprite layers in drawing order; within a layer by ascending z-index.
enum class LayerType : int {
    BACKGROUND = 0,
    DEFAULT = 1,
    GAMEOBJECTS = 2,
    FOREGROUND = 3,
    UI = 4,
};

class ECSGraphics : public Component {
public:
    ECSGraphics() = default;
    ~ECSGraphics();  // releases the texture reference it holds
    // The record holds a counted reference: it is never copied.
    ECSGraphics(const ECSGraphics&) = delete;
    ECSGraphics& operator=(const ECSGraphics&) = delete;

    const std::string& GetTexName() const { return m_texName; }
    // Name = name; the texture of that name is fetched before the held one is
    // released (setting the same name never drops its count to zero in
    // between). With a texture found, width and height are copied from it;
    // without, the pointer is null and width and height keep their values.
    void SetTexture(std::string name);
    ResTexture* GetTexture() const { return m_texture; }

    // The renderer's memo of the GL texture registered under the name: valid
    // while the texture registry's generation is the one stored (0: never).
    // Every change of the name clears it.
    struct TextureMemo {
        unsigned generation = 0;
        unsigned texture = 0;
    };
    TextureMemo& GetTextureMemo() const { return m_textureMemo; }

    Vector2D GetRGB() const { return m_color; }
    void SetRGB(float r, float g, float b) { m_color = {r, g, b}; }
    bool GetFlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool GetFlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    int GetZIndex() const { return m_zIndex; }
    void SetZIndex(int z) { m_zIndex = z; }
    LayerType GetLayerType() const { return static_cast<LayerType>(m_layer); }  // as stored, unchecked
    void SetLayerType(LayerType layer) { m_layer = static_cast<int>(layer); }
    // The renderer's sort key: the stored layer when it is 0, 2, 3 or 4, else 1.
    int GetLayerTypeNumber() const;
    int GetTextureWidth() const { return m_texWidth; }
    int GetTextureHeight() const { return m_texHeight; }

    // For deleting an entity: drops the texture reference the record holds (only
    // then: a record without a texture owns no reference), and clears the
    // pointer and the name.
    void _DropTexture();

    void Reset() override;
    // What EntityManager::ResetEntity gives the record: as Reset, except that
    // the texture, its name and its size stay.
    void _EntityReset();
    void _Serialize(JsonWriter& writer) const override;

private:
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;
    void ReleaseTexture();

    // The members of "GRAPHICS" after the texture record, in written order.
    static const Json::FieldTable<ECSGraphics, 7> kFields;

    std::string m_texName = "NONE";
    ResTexture* m_texture = nullptr;
    Vector2D m_color{1.0f, 1.0f, 1.0f};
    bool m_flipX = false;
    bool m_flipY = false;
    int m_layer = static_cast<int>(LayerType::DEFAULT);  // a LayerType, possibly out of range
    int m_zIndex = 0;
    int m_texWidth = 0;
    int m_texHeight = 0;
    mutable TextureMemo m_textureMemo;
};

}  // namespace ENGINE
