#include "engine/ecs/ECSGraphics.h"

#include "engine/core/EngineLog.h"
#include "engine/ecs/TextureSeam.h"

namespace ENGINE {

ECSGraphics::~ECSGraphics() { ReleaseTexture(); }

void ECSGraphics::ReleaseTexture()
{
    if (m_texture) TextureSeam::Release(m_texture);
    m_texture = nullptr;
}

void ECSGraphics::SetTexture(std::string name)
{
    m_texName = std::move(name);
    ResTexture* fresh = TextureSeam::Get(m_texName);
    ReleaseTexture();
    m_texture = fresh;
    if (fresh) {
        const TextureSeam::TextureFacts facts = TextureSeam::Describe(*fresh);
        m_texHeight = facts.height;
        m_texWidth = facts.width;
    }
}

int ECSGraphics::GetLayerTypeNumber() const
{
    switch (m_layer) {
    case LayerType::BACKGROUND:
    case LayerType::GAMEOBJECTS:
    case LayerType::FOREGROUND:
    case LayerType::UI: return static_cast<int>(m_layer);
    default: return static_cast<int>(LayerType::DEFAULT);
    }
}

void ECSGraphics::_DropTexture()
{
    if (m_texture) TextureSeam::Remove(m_texName);
    m_texture = nullptr;
    m_texName.clear();
}

void ECSGraphics::Reset()
{
    ReleaseTexture();
    SetTexture("NONE");
    m_color = {1.0f, 1.0f, 1.0f};
    m_flipX = false;
    m_flipY = false;
    m_layer = LayerType::DEFAULT;
    m_zIndex = 0;
}

void ECSGraphics::_Serialize(JsonWriter& writer) const
{
    writer.Key("GRAPHICS").StartObject();
    if (m_texture) {
        const TextureSeam::TextureFacts facts = TextureSeam::Describe(*m_texture);
        writer.Key("TEXTURE_NAME").String(facts.name);
        writer.Key("PATH").String(facts.path);
        writer.Key("TYPE").String("ResTexture");
        writer.Key("ALPHA").Bool(true);
    }
    writer.Key("COLOUR").Vector(m_color);
    writer.Key("FLIP_X").Bool(m_flipX);
    writer.Key("FLIP_Y").Bool(m_flipY);
    writer.Key("Z_INDEX").Int(m_zIndex);
    writer.Key("LAYER_ORDER").Int(static_cast<int>(m_layer));
    writer.Key("TEXTURE_HEIGHT").Int(m_texHeight);
    writer.Key("TEXTURE_WIDTH").Int(m_texWidth);
    writer.EndObject();
}

// Width and height are not taken from the texture here: the file's own
// "TEXTURE_HEIGHT" and "TEXTURE_WIDTH" follow.
void ECSGraphics::Read(const Json::Value* object, bool fromPrefab)
{
    if (!object) return;
    if (Json::ReadString(*object, "TEXTURE_NAME", m_texName)) {
        // A record read over a live one (a prefab dropped on an entity) may
        // hold a texture: take the new reference, then let the old one go.
        ResTexture* fresh = TextureSeam::LoadRecord(*object);
        ReleaseTexture();
        m_texture = fresh;
        if (!fresh) {
            ConsoleLog(fromPrefab ? "ECSGraphics::_PrefabDeserialize: texture has not been assigned."
                                  : "ECSGraphics::_Deserialize: texture has not been assigned.");
            ConsoleLog("info: Texture name:");
            ConsoleLog(m_texName);
            if (fromPrefab) m_texName = "NONE";
        }
    }
    Json::ReadVector(*object, "COLOUR", m_color);
    Json::ReadBool(*object, "FLIP_X", m_flipX);
    Json::ReadBool(*object, "FLIP_Y", m_flipY);
    Json::ReadInt(*object, "Z_INDEX", m_zIndex);
    int layer = static_cast<int>(m_layer);
    if (Json::ReadInt(*object, "LAYER_ORDER", layer)) m_layer = static_cast<LayerType>(layer);
    Json::ReadInt(*object, "TEXTURE_HEIGHT", m_texHeight);
    Json::ReadInt(*object, "TEXTURE_WIDTH", m_texWidth);
}

void ECSGraphics::_Deserialize(const Json::Value& document, int index)
{
    Read(ComponentObject(SceneEntityObject(document, index), "GRAPHICS"), false);
}

void ECSGraphics::_PrefabDeserialize(const Json::Value& document)
{
    Read(ComponentObject(PrefabEntityObject(document), "GRAPHICS"), true);
}

}  // namespace ENGINE
