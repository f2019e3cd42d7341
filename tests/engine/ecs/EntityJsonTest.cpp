// The entity object of scene and prefab files and the component objects in it.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "EcsFixture.h"
#include "platform/Paths.h"

using namespace ENGINE;
using testsupport::EcsWorld;
using testsupport::ParseJson;

namespace {

// Wraps bare member text as a prefab document, so a table row needs to give just its members. The
// text is pasted in unescaped and must already be valid JSON. The prefix up to the inner brace is
// 14 characters long, a length that ComponentKeysOfAnyTypeAttachWithoutCrashing relies on when it
// cuts the entity object back out.
std::string Prefab1(const std::string& members) { return "{\"ARCHETYPE\": {" + members + "}}"; }

// Exact bytes of a saved entity with a transform and a rigid body and nothing else attached:
// four-space indents, one array element per line, absent components as null, and no SCRIPT_ID when
// SCRIPTS is null. The friction 0.9900000095367432 is the float 0.99 widened to double, which is
// why it does not print as 0.99. A change to key order, number form or spacing breaks the
// comparison.
const char* const kGoldenArchetype = R"({
    "ARCHETYPE": {
        "NAME": "New Entity",
        "IS_ACTIVE": true,
        "TAG": "",
        "TRANSFORM": {
            "POSITION": [
                0.0,
                0.0,
                0.0
            ],
            "ROTATION": [
                0.0,
                0.0,
                0.0
            ],
            "SCALE": [
                1.0,
                1.0,
                0.0
            ]
        },
        "GRAPHICS": null,
        "RIGID_BODY": {
            "VELOCITY": [
                0.0,
                0.0,
                0.0
            ],
            "FORCE": [
                0.0,
                0.0,
                0.0
            ],
            "RESULTANT_FORCE": [
                0.0,
                0.0,
                0.0
            ],
            "FRICTION": [
                0.0,
                0.9900000095367432,
                0.0
            ],
            "MASS": 1.0,
            "DYNAMIC": false,
            "GRAVITY": false
        },
        "COLLIDER": null,
        "CAMERA": null,
        "SCRIPTS": null,
        "ANIMATION": null,
        "TEXTING": null,
        "AI": null
    }
})";

}  // namespace

// Comparing with the literal pins the file format itself, and the load and save that follow show
// that reading takes in what writing puts out. The second half alone would miss a format change
// made on both sides.
TEST_F(EcsWorld, ArchetypeIsWrittenByteForByteAndLoadThenSaveGivesTheSameBytes)
{
    Entity* e = entities.CreateEntity();
    entities._CreateComponent(e, ComponentType::TRANSFORM);
    entities._CreateComponent(e, ComponentType::RIGID_BODY);
    const std::string text = ArchetypeText(*e);
    EXPECT_EQ(text, kGoldenArchetype);

    Entity* loaded = Prefab(text);
    EXPECT_EQ(ArchetypeText(*loaded), text);
}

// Dirty fills the fields with values that are not defaults, so a member that is written but not
// read back comes out as its default in the second save. A member missing from the writer would
// leave both texts alike, which is why some values are also checked directly on the copy.
TEST_F(EcsWorld, EveryComponentSurvivesASaveAndLoadAndLaterSavesAreIdentical)
{
    Entity* e = Dirty();
    ASSERT_NE(e->GetAI(), nullptr);
    const std::string first = ArchetypeText(*e);
    const Json::Document doc = ParseJson(first);
    ASSERT_NE(Json::Find(doc["ARCHETYPE"], "AI"), nullptr);
    EXPECT_TRUE(Json::Find(doc["ARCHETYPE"], "AI")->IsNull()) << "the AI is written as absent";

    // The AI is not restored from a file, and was not written: the copy saves
    // the same bytes.
    Entity* copy = Prefab(first);
    const std::string second = ArchetypeText(*copy);
    EXPECT_EQ(second, first);
    EXPECT_EQ(ArchetypeText(*Prefab(second)), second);
    EXPECT_EQ(copy->GetName(), "Dirty");
    EXPECT_EQ(copy->GetTag(), "Player");
    EXPECT_EQ(copy->GetAI(), nullptr) << "AI is never restored from a file";
    EXPECT_EQ(copy->GetCollider()->GetCollider()->GetType(), ColliderType::OBB);
    EXPECT_EQ(copy->GetCollider()->GetCollider()->GetRotation(), 30.0f);
    EXPECT_EQ(copy->GetRigidBody()->GetForce().Y, 2.0f);
    EXPECT_EQ(copy->GetScript()->GetScripts().at(0).m_name, "a.lua");
}

// The index picks the element of ENTITY, while the caller chooses the record to fill. Here element
// 1 is read into record 0, so mixing up the two numbers would yield the name First.
TEST_F(EcsWorld, SceneEntitiesAreReadFromTheirElementOfTheEntityArray)
{
    const Json::Document doc = ParseJson(R"({"ENTITY": [
        {"NAME": "First", "TRANSFORM": {"POSITION": [1, 0, 0]}},
        {"NAME": "Second", "IS_ACTIVE": true, "TAG": "Wall",
         "TRANSFORM": {"POSITION": [2, 0, 0]}, "COLLIDER": {"COLLIDERTYPE": 2.0, "ROTATION": 30.0},
         "TEXTING": {"TEXT_INPUT": "3", "TEXT_SIZE": 1.5}}
    ]})");
    Entity* e = entities.GetEntity(0);
    entities.DeserializeEntity(e, doc, 1);
    EXPECT_EQ(e->GetName(), "Second");
    EXPECT_TRUE(e->IsActive());
    EXPECT_EQ(e->GetTag(), "Wall");
    EXPECT_EQ(e->GetTransform()->GetPosX(), 2.0f);
    EXPECT_EQ(e->GetCollider()->GetCollider()->GetType(), ColliderType::OBB);
    EXPECT_EQ(e->GetCollider()->GetCollider()->GetRotation(), 30.0f);
    EXPECT_NE(e->GetRigidBody(), nullptr) << "a collider brings its rigid body";
    EXPECT_EQ(e->GetText()->GetInput(), "3");
    EXPECT_EQ(e->GetText()->GetSize(), 1.5f);
    EXPECT_EQ(e->GetGraphics(), nullptr);

    entities.DeserializeEntity(e, doc, 2);  // past the end: logged, nothing read
    EXPECT_EQ(e->GetName(), "Second");
    ASSERT_FALSE(EngineLog.empty());
    EXPECT_EQ(EngineLog.back().rfind("EntityManager::DeserializeEntity:", 0), 0u);
}

// Number members are matched by their JSON form, with no conversion between integer and decimal: a
// float member refuses 2, an integer member refuses 2.0. A refused member leaves the field as it
// was, which on a fresh record is the constructor's value. Vectors are laxer and take integers as
// elements, but one with two elements is refused whole.
TEST_F(EcsWorld, MembersAreTakenOnlyInTheirExactJsonForm)
{
    using Get = std::function<float(Entity&)>;
    const Get mass = [](Entity& e) { return e.GetRigidBody()->GetMass(); };
    const Get zIndex = [](Entity& e) { return float(e.GetGraphics()->GetZIndex()); };
    const Get layer = [](Entity& e) { return float(e.GetGraphics()->GetLayerType()); };
    const Get frames = [](Entity& e) { return float(e.GetAnimator()->GetWidth()); };
    const Get frameTime = [](Entity& e) { return e.GetAnimator()->GetTime(); };
    const Get zoom = [](Entity& e) { return e.GetCamera()->GetZoom(); };
    const Get textSize = [](Entity& e) { return e.GetText()->GetSize(); };
    const Get scaleX = [](Entity& e) { return e.GetTransform()->GetScaleX(); };
    const Get rotZ = [](Entity& e) { return e.GetTransform()->GetRotZ(); };
    const Get gravity = [](Entity& e) { return float(e.GetRigidBody()->HasGravity()); };
    const Get width = [](Entity& e) { return e.GetCollider()->GetWidth(); };
    const Get scriptId = [](Entity& e) { return float(e.GetScript()->GetScriptId()); };
    struct Case {
        const char* members;
        Get get;
        float expected;
    };
    // Accepted and refused forms stand side by side. For MASS, 2 is an integer and leaves 1.0,
    // while 2.0 and 2e0 are both decimals and give 2.0. Z_INDEX is the reverse: 2 is taken and 2.0
    // leaves 0. SCRIPT_ID counts only when SCRIPTS is there to attach the component that stores
    // it.
    const Case cases[] = {
        {R"("RIGID_BODY": {"MASS": 2})", mass, 1.0f},
        {R"("RIGID_BODY": {"MASS": 2.0})", mass, 2.0f},
        {R"("RIGID_BODY": {"MASS": 2e0})", mass, 2.0f},
        {R"("RIGID_BODY": {"GRAVITY": 1})", gravity, 0.0f},
        {R"("RIGID_BODY": {"GRAVITY": true})", gravity, 1.0f},
        {R"("GRAPHICS": {"Z_INDEX": 2})", zIndex, 2.0f},
        {R"("GRAPHICS": {"Z_INDEX": 2.0})", zIndex, 0.0f},
        {R"("GRAPHICS": {"LAYER_ORDER": 7})", layer, 7.0f},
        {R"("ANIMATION": {"FRAMES_WIDTH": 3})", frames, 3.0f},
        {R"("ANIMATION": {"FRAMES_WIDTH": 3.0})", frames, 1.0f},
        {R"("ANIMATION": {"ANIMATOR_TIMER": 1})", frameTime, 0.1f},
        {R"("ANIMATION": {"ANIMATOR_TIMER": 1.0})", frameTime, 1.0f},
        {R"("CAMERA": {"CAMERA_ZOOM": 9})", zoom, 5.0f},
        {R"("CAMERA": {"CAMERA_ZOOM": 9.0})", zoom, 9.0f},
        {R"("TEXTING": {"TEXT_SIZE": 12})", textSize, 1.0f},
        {R"("TEXTING": {"TEXT_SIZE": 12.0})", textSize, 12.0f},
        {R"("TRANSFORM": {"SCALE": [2, 2, 0]})", scaleX, 2.0f},
        {R"("TRANSFORM": {"SCALE": [2.0, 2.0, 0.0]})", scaleX, 2.0f},
        {R"("TRANSFORM": {"SCALE": [2.0, 2.0]})", scaleX, 1.0f},
        {R"("TRANSFORM": {"ROTATION": 90})", rotZ, 0.0f},
        {R"("COLLIDER": {"COLLIDER_X": 2})", width, 1.0f},
        {R"("COLLIDER": {"COLLIDER_X": 2.5})", width, 2.5f},
        {R"("SCRIPT_ID": 3, "SCRIPTS": null)", scriptId, 0.0f},  // absent scripts: nothing read
        {R"("SCRIPT_ID": 3, "SCRIPTS": [])", scriptId, 3.0f},
        {R"("SCRIPT_ID": 3.0, "SCRIPTS": [])", scriptId, 0.0f},
        {R"("SCRIPT_ID": "3", "SCRIPTS": [])", scriptId, 0.0f},
    };
    for (const Case& c : cases) {
        // Refused members keep the old value, so on a reused record the 2.0 of one row could pass
        // for the result of the next.
        Entity* e = entities.CreateEntity();  // a fresh record each time
        const std::string text = Prefab1(c.members);
        const Json::Document doc = ParseJson(text);
        entities.DeserializeArchetype(e, doc);
        // With SCRIPTS null no script component is attached, and the row's getter would go through
        // a null pointer.
        if (std::string(c.members).find("\"SCRIPTS\": null") != std::string::npos) {
            EXPECT_EQ(e->GetScript(), nullptr) << text;
            continue;
        }
        EXPECT_FLOAT_EQ(c.get(*e), c.expected) << text;
    }

    Entity* e = entities.CreateEntity();
    e->SetActive(true);
    entities.DeserializeArchetype(e, ParseJson(R"({"ARCHETYPE": {"IS_ACTIVE": 1, "NAME": 5, "TAG": null}})"));
    EXPECT_TRUE(e->IsActive()) << "\"IS_ACTIVE\": 1 is not a bool";
    EXPECT_EQ(e->GetName(), "New Entity");
    EXPECT_EQ(e->GetTag(), "");
}

// Size, rotation and position are stored before COLLIDERTYPE is handled, whatever the key order in
// the file, because the shape takes its measures when it is built. A refused type leaves the
// constructor's circle of radius 0.5, even though the stored width may have changed.
TEST_F(EcsWorld, ColliderTypeIsReadLastAndRebuildsOnlyForDecimalsZeroToTwo)
{
    struct Case {
        const char* collider;
        ColliderType type;
        float size;  // radius of a circle, width of a box
        float width;
    };
    // The decimal is truncated toward zero: 1.9 gives 1, -0.5 gives 0 and 2.9999999999 gives 2.
    // The cut is made on the double, since a float would round that last number to 3. The third
    // row has the type ahead of COLLIDER_X and still gets radius 2.0 / 2 = 1.0. In the fifth the
    // integer 1 is refused, so width 4.0 sits beside an untouched radius of 0.5.
    const Case cases[] = {
        {R"({})", ColliderType::Circle, 0.5f, 1.0f},
        {R"({"COLLIDER_X": 2, "COLLIDERTYPE": 1.0})", ColliderType::Circle, 0.5f, 1.0f},
        {R"({"COLLIDERTYPE": 1.0, "COLLIDER_X": 2.0})", ColliderType::Circle, 1.0f, 2.0f},
        {R"({"COLLIDER_X": 3.0, "COLLIDERTYPE": 1.9})", ColliderType::Circle, 1.5f, 3.0f},
        {R"({"COLLIDER_X": 4.0, "COLLIDERTYPE": 1})", ColliderType::Circle, 0.5f, 4.0f},
        {R"({"COLLIDER_X": 2.0, "COLLIDER_Y": 3.0, "COLLIDERTYPE": 0.0})", ColliderType::AABB, 2.0f, 2.0f},
        {R"({"COLLIDER_X": 2.0, "COLLIDERTYPE": -0.5})", ColliderType::AABB, 2.0f, 2.0f},
        {R"({"COLLIDER_X": 2.0, "ROTATION": 30.0, "COLLIDERTYPE": 2.0})", ColliderType::OBB, 2.0f, 2.0f},
        {R"({"COLLIDER_X": 2.0, "COLLIDERTYPE": 3.0})", ColliderType::Circle, 0.5f, 2.0f},
        {R"({"COLLIDER_X": 2.0, "ROTATION": 30.0, "COLLIDERTYPE": 2.9999999999})", ColliderType::OBB, 2.0f, 2.0f},
        {R"({"COLLIDER_X": 2.0, "COLLIDERTYPE": 0.99999999999})", ColliderType::AABB, 2.0f, 2.0f},
        {R"({"COLLIDER_X": 2.0, "COLLIDERTYPE": 7.0})", ColliderType::Circle, 0.5f, 2.0f},
        {R"({"COLLIDER_X": 2.0, "COLLIDERTYPE": "1.0"})", ColliderType::Circle, 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        const std::string text = Prefab1(std::string("\"COLLIDER\": ") + c.collider);
        Entity* e = Prefab(text);
        const ECSCollider& col = *e->GetCollider();
        const Collider* shape = col.GetCollider();
        // The casts below depend on this check: a static_cast to the wrong shape type would be
        // undefined behaviour, so the test has to stop here on a mismatch.
        ASSERT_EQ(shape->GetType(), c.type) << text;
        EXPECT_EQ(col.GetWidth(), c.width) << text;
        if (c.type == ColliderType::Circle)
            EXPECT_EQ(static_cast<const Collider_Circle*>(shape)->GetRadius(), c.size) << text;
        else if (c.type == ColliderType::AABB)
            EXPECT_EQ(static_cast<const Collider_AABB*>(shape)->GetWidth(), c.size) << text;
        else
            EXPECT_EQ(static_cast<const Collider_OBB*>(shape)->GetRotation(), 30.0f) << text;
    }

    Entity* e = Prefab(R"({"ARCHETYPE": {"COLLIDER": {"GLOBALPOSITION": [1, 2, 0], "COLLIDERTYPE": 0.0}}})");
    EXPECT_EQ(e->GetCollider()->GetCollider()->GetCenter().Y, 2.0f) << "built at the global position just read";
}

// Attaching a collider also attaches the rigid body of the same record, even if the file says
// RIGID_BODY is null. The transform is not part of that bond and stays detached.
TEST_F(EcsWorld, ColliderAlwaysBringsItsRigidBody)
{
    Entity* e = Prefab(R"({"ARCHETYPE": {"COLLIDER": {}, "RIGID_BODY": null}})");
    EXPECT_NE(e->GetCollider(), nullptr);
    EXPECT_EQ(e->GetRigidBody(), &components.Pool<ECSRigidBody>()[e->GetId()]);
    EXPECT_EQ(e->GetTransform(), nullptr);

    // Reading again without them detaches both; the records keep their values.
    e->GetRigidBody()->SetMass(3.0f);
    entities.DeserializeArchetype(e, ParseJson(R"({"ARCHETYPE": {"TEXTING": {}}})"));
    EXPECT_EQ(e->GetCollider(), nullptr);
    EXPECT_EQ(e->GetRigidBody(), nullptr);
    EXPECT_EQ(e->GetAI(), nullptr);
    EXPECT_EQ(components.Pool<ECSRigidBody>()[e->GetId()].GetMass(), 3.0f);
}

// Floats are written with a decimal point even when whole, since the reader refuses integers for
// members such as CAMERA_ZOOM: 9 goes out as 9.0 and comes back as 9. The expected strings include
// the indentation, so they also fix the nesting depth.
TEST_F(EcsWorld, ComponentValuesAreWrittenInTheirNumberForms)
{
    Entity* e = entities.CreateEntity();
    for (ComponentType t : {ComponentType::RIGID_BODY, ComponentType::CAMERA, ComponentType::TEXTING,
                            ComponentType::GRAPHICS, ComponentType::SCRIPTS})
        entities._CreateComponent(e, t);
    e->GetRigidBody()->SetForce(1, 2, 0);
    e->GetRigidBody()->SetResultantForce(0, 3, 0);
    e->GetCamera()->SetZoom(9);
    e->GetCamera()->SetMain(true);
    const std::string text = ArchetypeText(*e);
    EXPECT_NE(text.find("\"FORCE\": [\n                1.0,\n                2.0,\n                0.0\n"),
              std::string::npos);
    EXPECT_NE(text.find("\"CAMERA\": {\n            \"CAMERA_ZOOM\": 9.0,"), std::string::npos);
    EXPECT_NE(text.find("\"TEXT_INPUT\": \"\","), std::string::npos) << "the NUL text is written empty";
    EXPECT_NE(text.find("\"SCRIPT_ID\": 0,\n        \"SCRIPTS\": [],"), std::string::npos)
        << "a script component without scripts is an empty list, so it reads back";
    EXPECT_EQ(text.find("TEXTURE_NAME"), std::string::npos) << "no texture held";
    EXPECT_EQ(text.find("MAIN"), std::string::npos);
    EXPECT_EQ(text.find("ACCELERATION"), std::string::npos);

    Entity* back = Prefab(text);
    ASSERT_NE(back->GetScript(), nullptr);
    EXPECT_TRUE(back->GetScript()->GetScripts().empty());
    EXPECT_EQ(back->GetRigidBody()->GetResultantForce().Y, 3.0f);
    EXPECT_FALSE(back->GetCamera()->IsMain()) << "the Main flag is not stored";
    back->GetCamera()->SetMain(true);
    // This read goes into a record that already has the flag set. The text has no member for it,
    // so reading the camera must not fall back to a default.
    entities.DeserializeArchetype(back, ParseJson(text));
    EXPECT_TRUE(back->GetCamera()->IsMain()) << "and reading keeps it";
    EXPECT_EQ(back->GetCamera()->GetZoom(), 9.0f);
}

// The three entries cover a complete script, one with nothing but a refused id, and one whose name
// climbs out of the script folder. Instances keep the order of the file, and an entry without a
// usable member still yields an instance with defaults.
TEST_F(EcsWorld, ScriptEntriesReplaceTheInstancesAndGetTheirPathUnderTheScriptFolder)
{
    Entity* e = Prefab(R"({"ARCHETYPE": {"SCRIPT_ID": 2, "SCRIPTS": [
        {"SCRIPT_NAME": "Hat.lua", "SCRIPT_ID": 5, "SCRIPT_ENT_ID": 9},
        {"SCRIPT_ID": 1.5},
        {"SCRIPT_NAME": "..\\..\\outside.lua"}]}})");
    const auto& scripts = e->GetScript()->GetScripts();
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0].m_name, "Hat.lua");
    EXPECT_EQ(scripts[0].m_id, 5);
    EXPECT_EQ(scripts[0].m_entityId, 9);
    EXPECT_EQ(scripts[0].m_path, platform::WorkingDirectory() + "\\Assets\\Script\\Hat.lua");
    EXPECT_EQ(scripts[1].m_name, "NamelessScript");
    EXPECT_EQ(scripts[1].m_id, -1) << "1.5 is not an integer";
    EXPECT_EQ(scripts[1].m_path, platform::WorkingDirectory() + "\\Assets\\Script\\NamelessScript");
    EXPECT_EQ(scripts[2].m_path, "no path") << "a name that leaves the script folder gets no path";

    const std::string text = ArchetypeText(*e);
    EXPECT_NE(text.find("\"SCRIPT_NAME\": \"Hat.lua\",\n                \"SCRIPT_ID\": 5,\n"
                        "                \"SCRIPT_ENT_ID\": 9\n"),
              std::string::npos);

    // A second read clears the list before filling it; if it appended, the size would be 3 + 1 =
    // 4.
    entities.DeserializeArchetype(e, ParseJson(R"({"ARCHETYPE": {"SCRIPTS": [{"SCRIPT_NAME": "b.lua"}]}})"));
    ASSERT_EQ(e->GetScript()->GetScripts().size(), 1u) << "only the scripts of the last read";
    EXPECT_EQ(e->GetScript()->GetScripts()[0].m_name, "b.lua");

    const Json::Document scene = ParseJson(R"({"ENTITY": [{"SCRIPTS": [{"SCRIPT_NAME": "c.lua"}, {}]}]})");
    ScriptInstance one;
    one.ReadFromEntity(scene, 0, 0);
    EXPECT_EQ(one.m_name, "c.lua");
    ScriptInstance two;
    // No path is made here, unlike for the nameless entry above: the document has no ARCHETYPE, so
    // nothing is read and the constructor's text stays.
    two.ReadFromArchetype(scene, 0);  // no archetype: stays default
    EXPECT_EQ(two.m_name, "NamelessScript");
    EXPECT_EQ(two.m_path, "no path");
}

// A texture name that finds nothing is treated differently by source: after a prefab read the name
// is NONE, after a scene read it is the one from the file. Either way three lines are logged and
// the other members are still read.
TEST_F(EcsWorld, GraphicsTextureNamesThatFindNoTextureAreLogged)
{
    Entity* fromPrefab = Prefab(R"({"ARCHETYPE": {"GRAPHICS": {"TEXTURE_NAME": "X", "TYPE": "ResShader",
        "COLOUR": [0.5, 0.25, 1], "TEXTURE_WIDTH": 8}}})");
    EXPECT_EQ(fromPrefab->GetGraphics()->GetTexture(), nullptr);
    EXPECT_EQ(fromPrefab->GetGraphics()->GetTexName(), "NONE");
    EXPECT_EQ(fromPrefab->GetGraphics()->GetRGB().Y, 0.25f);
    EXPECT_EQ(fromPrefab->GetGraphics()->GetTextureWidth(), 8);
    ASSERT_EQ(EngineLog.size(), 3u);
    EXPECT_EQ(EngineLog[0], "ECSGraphics::_PrefabDeserialize: texture has not been assigned.");
    EXPECT_EQ(EngineLog[1], "info: Texture name:");
    EXPECT_EQ(EngineLog[2], "X");

    EngineLog.clear();
    const Json::Document scene = ParseJson(R"({"ENTITY": [{"GRAPHICS": {"TEXTURE_NAME": "Tree",
        "COLOUR": [0.5, 0.25, 1]}}]})");
    Entity* fromScene = entities.CreateEntity();
    entities.DeserializeEntity(fromScene, scene, 0);
    EXPECT_EQ(fromScene->GetGraphics()->GetTexName(), "Tree") << "from a scene the name stays";
    EXPECT_EQ(fromScene->GetGraphics()->GetRGB().Z, 1.0f);
    ASSERT_EQ(EngineLog.size(), 3u);
    EXPECT_EQ(EngineLog[0], "ECSGraphics::_Deserialize: texture has not been assigned.");

    // A record without a texture writes no texture members; reading it back
    // leaves the name as it was.
    const std::string text = ArchetypeText(*fromScene);
    EXPECT_EQ(text.find("TEXTURE_NAME"), std::string::npos);
    entities.DeserializeArchetype(fromScene, ParseJson(text));
    EXPECT_EQ(fromScene->GetGraphics()->GetTexName(), "Tree");
}

// The reader bypasses the setters, which would recompute the frame count and rewind the
// coordinates. 5 is no multiple of the width 3, so it cannot come from a recount. The first
// coordinate stays at the constructed 1.0, where a rewind would have put the offset 0.5.
TEST_F(EcsWorld, AnimatorValuesGoStraightIntoTheFields)
{
    Entity* e = Prefab(R"({"ARCHETYPE": {"ANIMATION": {"FRAMES_WIDTH": 3, "FRAMES_TOTAL": 5,
        "TEXTURE_OFFSET_X": 0.5, "ANIMATIONLOOP": false}}})");
    const ECSAnimator& a = *e->GetAnimator();
    EXPECT_EQ(a.GetWidth(), 3);
    EXPECT_EQ(a.GetTotalFrames(), 5) << "not recomputed";
    EXPECT_EQ(a.GetTextureOffsetX(), 0.5f);
    EXPECT_FALSE(a.GetLoop());
    EXPECT_EQ(a.GetTexCoords()[0], 1.0f) << "not rewound";
}

// The nine types have the values 0 to 8, so 9 is the first one outside. The log is checked by
// position: _CompSetNull adds one line, the two questions about the bad type add two, the three
// about TRANSFORM add none, and _CreateComponent adds the last, 4 in all.
TEST_F(EcsWorld, ComponentTypesOutsideTheNineAreLoggedAndAnsweredAbsent)
{
    const auto bad = static_cast<ComponentType>(9);
    JsonWriter writer;
    writer.StartObject();
    EntityManager::_CompSetNull(writer, bad);
    writer.EndObject();
    EXPECT_EQ(writer.Text(), "{}");
    const Json::Document doc = ParseJson(R"({"ARCHETYPE": {"TRANSFORM": {}}, "ENTITY": [{"TRANSFORM": {}}]})");
    EXPECT_TRUE(EntityManager::IsComponentAbsent(doc, bad));
    EXPECT_TRUE(EntityManager::IsComponentAbsent(doc, 0, bad));
    EXPECT_FALSE(EntityManager::IsComponentAbsent(doc, ComponentType::TRANSFORM));
    EXPECT_FALSE(EntityManager::IsComponentAbsent(doc, 0, ComponentType::TRANSFORM));
    EXPECT_TRUE(EntityManager::IsComponentAbsent(doc, 1, ComponentType::TRANSFORM));
    entities._CreateComponent(entities.CreateEntity(), bad);
    ASSERT_EQ(EngineLog.size(), 4u);
    EXPECT_EQ(EngineLog[0], "_CompSetNull: KeyNotFound");
    EXPECT_EQ(EngineLog[1], "No such component found");
    EXPECT_EQ(EngineLog[2], "No such component found");
    EXPECT_EQ(EngineLog[3], "Serializer -  _CreateComponent: Failed to create Component!");
}

// Fault regressions: no input may crash, and a bad number may not spoil a file.
TEST_F(EcsWorld, ComponentKeysOfAnyTypeAttachWithoutCrashing)
{
    Entity* e = Prefab(R"({"ARCHETYPE": {"TRANSFORM": 5, "SCRIPTS": {}}})");
    ASSERT_NE(e->GetTransform(), nullptr) << "present means attach";
    EXPECT_EQ(e->GetTransform()->GetScaleX(), 1.0f);
    ASSERT_NE(e->GetScript(), nullptr);
    EXPECT_TRUE(e->GetScript()->GetScripts().empty());

    const char* const keys[] = {"TRANSFORM", "GRAPHICS",  "RIGID_BODY", "COLLIDER", "CAMERA",
                                "SCRIPTS",   "ANIMATION", "TEXTING",    "AI",       "SCRIPT_ID"};
    const char* const values[] = {"5", "\"x\"", "true", "[]", "[1, {}]", "{\"POSITION\": {}}", "-1e300"};
    for (const char* key : keys) {
        for (const char* value : values) {
            const std::string text = Prefab1(std::string("\"") + key + "\": " + value);
            const Json::Document doc = ParseJson(text);
            // Record 1 is reused throughout, so a read also has to cope with what the one before
            // left attached.
            Entity* target = entities.GetEntity(1);
            EXPECT_NO_THROW(entities.DeserializeArchetype(target, doc)) << text;
            // Cuts the entity object out of the prefab text to put it in a scene: 14 skips
            // everything before the inner brace, and 15 is that plus the closing outer brace. For
            // {"ARCHETYPE": {"AI": 5}} with its 24 characters, 24 - 15 = 9 remain, which is {"AI":
            // 5}.
            const Json::Document scene = ParseJson("{\"ENTITY\": [" + text.substr(14, text.size() - 15) + "]}");
            EXPECT_NO_THROW(entities.DeserializeEntity(target, scene, 0)) << text;
        }
    }
    // Documents of the wrong shape.
    for (const char* text : {"[]", "5", R"({"ENTITY": 5})", R"({"ENTITY": [5]})", R"({"ARCHETYPE": []})"}) {
        const Json::Document doc = ParseJson(text);
        EXPECT_NO_THROW(entities.DeserializeEntity(entities.GetEntity(1), doc, 0)) << text;
        EXPECT_NO_THROW(entities.DeserializeArchetype(entities.GetEntity(1), doc)) << text;
    }
}

// JSON has no NaN or infinity, and writing either would make the whole file unparseable. The
// writer puts 0.0 in their place and logs a line for each, so a bad number costs one value and not
// the file.
TEST_F(EcsWorld, ANaNVelocityStillWritesParseableJson)
{
    Entity* e = entities.CreateEntity();
    entities._CreateComponent(e, ComponentType::COLLIDER);
    e->GetRigidBody()->SetVelocity(std::numeric_limits<float>::quiet_NaN(), 1.0f,
                                   std::numeric_limits<float>::infinity());
    const std::string text = ArchetypeText(*e);
    Json::Document doc;
    ASSERT_TRUE(Json::Parse(doc, text)) << text;
    const Json::Value& velocity = doc["ARCHETYPE"]["RIGID_BODY"]["VELOCITY"];
    EXPECT_EQ(velocity[0].GetDouble(), 0.0);
    EXPECT_EQ(velocity[1].GetDouble(), 1.0);
    EXPECT_EQ(velocity[2].GetDouble(), 0.0);
    EXPECT_EQ(EngineLog.size(), 2u);
}
