#pragma once
// A world of entities and component pools, as the engine builds them, for the
// entity and component tests.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAI.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/script/ECSScript.h"
#include "support/JsonSupport.h"

namespace testsupport {

// An archetype that sets every stored field of every component to a value
// that is neither a constructor nor a reset default.
inline constexpr std::string_view kDirtyArchetype = R"({"ARCHETYPE": {
    "NAME": "Dirty", "IS_ACTIVE": true, "TAG": "Player",
    "TRANSFORM": {"POSITION": [1, 2, 3], "ROTATION": [4, 5, 6], "SCALE": [7, 8, 9]},
    "GRAPHICS": {"COLOUR": [0.5, 0.25, 0.125], "FLIP_X": true, "FLIP_Y": true, "Z_INDEX": 5,
                 "LAYER_ORDER": 3, "TEXTURE_HEIGHT": 64, "TEXTURE_WIDTH": 32},
    "RIGID_BODY": {"VELOCITY": [1, 1, 1], "FORCE": [2, 2, 2], "RESULTANT_FORCE": [3, 3, 3],
                   "FRICTION": [0.5, 0.5, 0.5], "MASS": 4.0, "DYNAMIC": true, "GRAVITY": true},
    "COLLIDER": {"GLOBALPOSITION": [1, 1, 0], "COLLIDER_X": 3.0, "COLLIDER_Y": 2.0, "OFFSET_X": 0.5,
                 "OFFSET_Y": 0.25, "ROTATION": 30.0, "COLLIDERTYPE": 2.0},
    "CAMERA": {"CAMERA_ZOOM": 7.0, "COLOUR": [1, 0, 0]},
    "SCRIPT_ID": 4, "SCRIPTS": [{"SCRIPT_NAME": "a.lua", "SCRIPT_ID": 1, "SCRIPT_ENT_ID": 2}],
    "ANIMATION": {"ANIMATIONLOOP": true, "FRAMES_WIDTH": 4, "FRAMES_HEIGHT": 2, "ANIMATOR_TIMER": 0.5,
                  "TEXTURE_OFFSET_X": 0.25, "TEXTURE_OFFSET_Y": 0.5, "FRAMES_TOTAL": 8, "FRAMES_MISSING": 1},
    "TEXTING": {"TEXT_INPUT": "Hi", "TEXT_SIZE": 2.0, "TEXT_COLOUR": [0, 1, 0]}
}})";

class EcsWorld : public ::testing::Test {
protected:
    void SetUp() override { ENGINE::EngineLog.clear(); }

    // A created entity loaded from a prefab text.
    ENGINE::Entity* Prefab(std::string_view text)
    {
        ENGINE::Entity* entity = entities.CreateEntity();
        const ENGINE::Json::Document doc = ParseJson(text);
        entities.DeserializeArchetype(entity, doc);
        return entity;
    }

    // kDirtyArchetype plus the fields no file stores; the AI is attached too.
    ENGINE::Entity* Dirty()
    {
        ENGINE::Entity* e = Prefab(kDirtyArchetype);
        entities._CreateComponent(e, ENGINE::ComponentType::AI);
        e->GetCamera()->SetMain(true);
        e->GetAnimator()->SetRowFlag(true);
        e->GetAnimator()->SetTimer(0.3f);
        e->GetAnimator()->SetFrameCounter(3);
        e->GetCollider()->SetDebugTexName("BoundingBox");
        e->GetCollider()->GetTouchList().push_back(entities.GetEntity(2499));
        e->GetAI()->SetValue(2.0f);
        return e;
    }

    std::string ArchetypeText(const ENGINE::Entity& entity)
    {
        ENGINE::JsonWriter writer;
        writer.StartObject();
        EXPECT_TRUE(entities.SerializeArchetype(entity, writer));
        writer.EndObject();
        EXPECT_TRUE(writer.Ok());
        return std::string(writer.Text());
    }

    ENGINE::ComponentManager components;
    ENGINE::EntityManager entities{&components};
};

}  // namespace testsupport
