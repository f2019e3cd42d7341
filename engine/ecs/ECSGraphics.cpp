/*
 * Keeps a sprite record's texture name, counted texture reference and cached size in step while
 * the texture is set, reset, dropped, saved or loaded. SetTexture and _Read both obtain the new
 * reference before giving up the old one and clear the renderer's memo whenever the name changes.
 * The remaining values travel through one field table, which _Serialize writes and _Read reads.
 */
#include "engine/ecs/ECSGraphics.h"

#include "engine/core/EngineLog.h"
#include "engine/scene/Json.h"
#include "engine/scene/TextureRegistry.h"

namespace ENGINE {

namespace {
// The component's member in an entity object.
constexpr const char* kKey = ComponentKey(ComponentType::GRAPHICS);
}  // namespace

const Json::FieldTable<ECSGraphics, 7> ECSGraphics::kFields = {{
    {"COLOUR", &ECSGraphics::m_color},
    {"FLIP_X", &ECSGraphics::m_flipX},
    {"FLIP_Y", &ECSGraphics::m_flipY},
    {"Z_INDEX", &ECSGraphics::m_zIndex},
    {"LAYER_ORDER", &ECSGraphics::m_layer},
    {"TEXTURE_HEIGHT", &ECSGraphics::m_texHeight},
    {"TEXTURE_WIDTH", &ECSGraphics::m_texWidth},
}};

ECSGraphics::~ECSGraphics() { ReleaseTexture(); }

// Nulling the pointer makes a repeated call harmless: Reset releases here, and SetTexture then
// calls this again with nothing left to give back.
void ECSGraphics::ReleaseTexture()
{
    if (m_texture) TextureRegistry::Release(m_texture);
    m_texture = nullptr;
}

void ECSGraphics::SetTexture(std::string name)
{
    m_texName = std::move(name);
    m_textureMemo = {};
    ResTexture* fresh = TextureRegistry::Get(m_texName);
    ReleaseTexture();
    m_texture = fresh;
    if (fresh) {
        const TextureRegistry::TextureFacts facts = TextureRegistry::Describe(*fresh);
        m_texHeight = facts.height;
        m_texWidth = facts.width;
    }
}

int ECSGraphics::GetLayerTypeNumber() const
{
    // Only the sort key is corrected: a stored layer of 7 sorts as 1, yet m_layer stays 7 and is
    // saved as 7.
    switch (static_cast<LayerType>(m_layer)) {
    case LayerType::BACKGROUND:
    case LayerType::GAMEOBJECTS:
    case LayerType::FOREGROUND:
    case LayerType::UI: return m_layer;
    default: return static_cast<int>(LayerType::DEFAULT);
    }
}

void ECSGraphics::_DropTexture()
{
    // Removal goes by name, so it must come before the name is cleared.
    if (m_texture) TextureRegistry::Remove(m_texName);
    m_texture = nullptr;
    m_texName.clear();
    m_textureMemo = {};
}

void ECSGraphics::Reset()
{
    ReleaseTexture();
    // If no texture is found under this name, the record ends with a null pointer and its earlier
    // width and height.
    SetTexture("NONE");
    m_color = {1.0f, 1.0f, 1.0f};
    m_flipX = false;
    m_flipY = false;
    m_layer = static_cast<int>(LayerType::DEFAULT);
    m_zIndex = 0;
}

void ECSGraphics::_EntityReset()
{
    m_flipX = false;
    m_flipY = false;
    m_layer = static_cast<int>(LayerType::DEFAULT);
    m_zIndex = 0;
    m_color = {1.0f, 1.0f, 1.0f};
}

void ECSGraphics::_Serialize(JsonWriter& writer) const
{
    writer.Key(kKey).StartObject();
    // Without a texture these four members are left out, so reading the object back skips the
    // texture block in _Read.
    if (m_texture) {
        const TextureRegistry::TextureFacts facts = TextureRegistry::Describe(*m_texture);
        writer.Key("TEXTURE_NAME").String(facts.name);
        writer.Key("PATH").String(facts.path);
        writer.Key("TYPE").String("ResTexture");
        writer.Key("ALPHA").Bool(true);
    }
    writer.Fields(*this, kFields).EndObject();
}

// Width and height are not taken from the texture here: the file's own
// "TEXTURE_HEIGHT" and "TEXTURE_WIDTH" follow.
void ECSGraphics::_Read(const Json::Value* entityObject, bool fromPrefab)
{
    const Json::Value* object = ComponentObject(entityObject, kKey);
    if (!object) return;
    if (Json::Read(*object, "TEXTURE_NAME", m_texName)) {
        m_textureMemo = {};
        // A record read over a live one (a prefab dropped on an entity) may
        // hold a texture: take the new reference, then let the old one go.
        ResTexture* fresh = TextureRegistry::LoadRecord(*object);
        ReleaseTexture();
        m_texture = fresh;
        if (!fresh) {
            ConsoleLog(fromPrefab ? "ECSGraphics::_PrefabDeserialize: texture has not been assigned."
                                  : "ECSGraphics::_Deserialize: texture has not been assigned.");
            ConsoleLog("info: Texture name:");
            ConsoleLog(m_texName);
            // A scene record keeps the name that failed to load, while a prefab record falls back
            // to NONE.
            if (fromPrefab) m_texName = "NONE";
            m_textureMemo = {};
        }
    }
    // Runs even when no texture was named or loaded, so tint, flips, layer and size are still
    // restored.
    Json::ReadFields(*object, *this, kFields);
}

}  // namespace ENGINE
