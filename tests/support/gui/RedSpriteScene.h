#pragma once
// The editor run tests' scene: one red sprite that both cameras see (the game
// camera on entity 0 at the origin, zoom 1, black; the scene view's camera
// starts there), so a view's picture shows red where the sprite is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/CoreEngine.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/graphics/ResTexture.h"
#include "engine/scene/Json.h"
#include "engine/scene/ResourceManager.h"
#include "support/GlTestWindow.h"
#include "support/gui/GameSession.h"

namespace testsupport {

// The red sprite at (x, y), scaled by `scale`; null when its picture could not
// be written.
inline ENGINE::Entity* PlaceRedSprite(GameSession& session, float x, float y, float scale)
{
    using namespace ENGINE;
    const std::string file = session.Scratch().OsPath() + "/Red.png";
    if (!WritePng(file, 1, 1, 4, {255, 0, 0, 255})) {
        ADD_FAILURE() << "cannot write " << file;
        return nullptr;
    }
    ResourceManager::GetInstance()->_Add(
        std::make_unique<ResTexture>(session.Scratch().EnginePath() + "\\Red.png", true, "Red"));

    EntityManager* entities = session.Engine()->m_entityManager.get();
    Entity& camera = entities->GetEntities()[0];
    if (!camera.IsActive()) {
        camera.SetActive(true);
        entities->_CreateComponent(&camera, ComponentType::TRANSFORM);
        entities->_CreateComponent(&camera, ComponentType::CAMERA);
    }
    camera.GetTransform()->SetPosition(0.0f, 0.0f, 0.0f);
    camera.GetCamera()->SetZoom(1.0f);
    camera.GetCamera()->SetMain(true);
    Json::Document document;
    Json::Parse(document, R"({"ENTITY":[{"CAMERA":{"COLOUR":[0.0,0.0,0.0]}}]})");
    camera.GetCamera()->_Deserialize(document, 0);

    Entity* sprite = entities->CreateEntity();
    entities->_CreateComponent(sprite, ComponentType::TRANSFORM);
    entities->_CreateComponent(sprite, ComponentType::GRAPHICS);
    sprite->GetTransform()->SetPosition(x, y, 0.0f);
    sprite->GetTransform()->SetScale(scale, scale, 0.0f);
    sprite->GetGraphics()->SetTexture("Red");
    return sprite;
}

}  // namespace testsupport
