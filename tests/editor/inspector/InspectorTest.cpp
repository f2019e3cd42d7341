// The inspector dock, headless, driven as a user drives it: what each panel
// shows, what each control writes into the live records, and the refusals of
// adding and removing components.
#include "editor/inspector/Inspector.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorLayout.h"
#include "editor/GuiHooks.h"
#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Json.h"
#include "engine/scene/Serializer.h"
#include "engine/script/ECSScript.h"
#include "support/JsonSupport.h"
#include "support/TempAssetTree.h"
#include "support/gui/GuiDriver.h"
#include "support/gui/GuiQueries.h"
#include "support/gui/HeadlessGui.h"

using namespace ENGINE;
using CT = ComponentType;

namespace {

// The window name passed to the driver with each dock label; the entries of popups and combos lie
// outside this window and are looked up through Choose.
constexpr const char* kDock = "INSPECTOR";

// Fixture in which each driver step runs Draw inside a headless GUI frame, so clicks and typing
// reach the inspector through ImGui and the tests then read the entity's components directly. The
// engine, EngineLog, the tag list, SelectedEntityId and WindowHeight are shared by the whole
// process, which is why SetUp and TearDown both put them back.
class InspectorDock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Destroyed first, so an engine left by an earlier test can't lend its entities to this
        // one. The entities pointer taken next is borrowed: it dangles after any DestroyEngine and
        // has to be fetched again, as the save and load test does.
        CoreEngine::DestroyEngine();
        entities = CoreEngine::GetEngine()->m_entityManager.get();
        EngineLog.clear();
        ResetTagList();
        m_savedHeight = WindowHeight;
        // The same height that the headless GUI and the layout in Draw use. The value from before
        // is kept, because this global outlives the test.
        WindowHeight = 1080;
        SelectedEntityId = 0;
        inspector.demoWindowOpen = false;  // kept out of the way; one test shows it
    }
    void TearDown() override
    {
        CoreEngine::DestroyEngine();
        EngineLog.clear();
        ResetTagList();
        WindowHeight = m_savedHeight;
        SelectedEntityId = 0;
    }

    // A new active entity with those components, selected.
    Entity& Make(std::initializer_list<CT> types)
    {
        // The returned reference is used by tests after further Make calls, so an entity has to
        // stay where it is while others are created. Each call also moves the selection to the
        // newest entity.
        Entity* entity = entities->CreateEntity();
        for (const CT type : types) entities->_CreateComponent(entity, type);
        SelectedEntityId = entity->GetId();
        return *entity;
    }

    // The layout is worked out for 1920 by 1080, the size given to the GUI; if the two differed,
    // the dock could lie outside the area the driver can click.
    void Draw() { DrawDockWindow(DockIndex::Inspector, inspector, EditorLayout(1920, 1080)[DockIndex::Inspector]); }

    // Types a value into a field as a user does: double-click (a drag field
    // then takes text), select all, type, Enter.
    void Enter(const char* label, const std::string& text)
    {
        // A frame is drawn first so that the lookup sees whatever the test changed directly since
        // the last one. A failing ASSERT leaves only this helper, not the calling test, which runs
        // on and fails at its own checks.
        driver.Frame();
        ASSERT_TRUE(driver.DoubleClick(kDock, label)) << label;
        // Selecting all makes the typed text replace the old value instead of being inserted into
        // it.
        driver.PressKey(SDL_SCANCODE_A, KMOD_CTRL);
        driver.TypeText(text);
        driver.PressKey(SDL_SCANCODE_RETURN);
        driver.Frame(2);
    }
    // A slider takes typed text on a Ctrl+click.
    void EnterInSlider(const char* label, const std::string& text)
    {
        // Ctrl has to be down while the click lands, and is let go before the text, since ImGui
        // doesn't take characters as input while Ctrl is held.
        driver.HoldModifiers(KMOD_CTRL);
        Click(label);
        driver.HoldModifiers(KMOD_NONE);
        driver.PressKey(SDL_SCANCODE_A, KMOD_CTRL);
        driver.TypeText(text);
        driver.PressKey(SDL_SCANCODE_RETURN);
        driver.Frame(2);
    }
    void Click(const char* label)
    {
        driver.Frame();
        ASSERT_TRUE(driver.Click(kDock, label)) << label;
    }
    // An entry of the open popup or combo (a window of its own).
    void Choose(const char* label)
    {
        // The click before this one only opens the popup; this frame draws its entries, so there
        // is something to find.
        driver.Frame();
        ASSERT_TRUE(driver.Click("", label)) << label;
    }
    // Looks at what was drawn last and draws nothing itself, so a test that has just changed a
    // record must run a frame before asking.
    bool Shown(const char* label) const { return driver.Find(kDock, label) != nullptr; }
    // Compares whole lines, so a message that merely contains the text, or lacks its final line
    // break, doesn't count.
    bool Logged(const std::string& line) const
    {
        for (const std::string& entry : EngineLog)
            if (entry == line) return true;
        return false;
    }

    testsupport::TempAssetTree tree;
    testsupport::HeadlessGui gui{1920.0f, 1080.0f};
    EntityManager* entities = nullptr;
    Inspector inspector;
    // Members are built in the order they are declared and destroyed in reverse. The driver's
    // callable draws through gui and inspector, so both stand before it and outlive it.
    testsupport::GuiDriver driver{[this] { gui.Frame([this] { Draw(); }); }};

private:
    int m_savedHeight = 0;
};

}  // namespace

// Each case attaches components straight through the entity manager, which can set up combinations
// the inspector itself would refuse, and then asks the inspector for one more. The three graphics
// refusals show the precedence: with camera, collider and graphics present the camera is named,
// without the camera the collider is, and with graphics alone the duplicate is.
TEST_F(InspectorDock, AddComponentRefusesInTheOrderOfItsRules)
{
    const struct {
        std::vector<CT> has;
        // The inspector's menu index, which equals the numeric value of the ComponentType; the
        // cast in the success branch relies on that.
        int index;
        const char* refusal;  // null: attached
    } cases[] = {
        {{CT::TRANSFORM}, 0, "Transform Component already exist"},
        {{CT::CAMERA, CT::COLLIDER, CT::GRAPHICS}, 1, "Remove Camera Component to add graphics !!"},
        {{CT::COLLIDER, CT::GRAPHICS}, 1, "Remove Collider Component to add graphics !!"},
        {{CT::GRAPHICS}, 1, "Graphic Component already exist"},
        {{}, 1, nullptr},
        {{CT::GRAPHICS}, 4, nullptr},  // a camera may join graphics, not the other way round
        {{CT::RIGID_BODY}, 2, "Rigid Body Component already exist"},
        {{CT::COLLIDER}, 3, "Collider Component already exist"},
        {{CT::CAMERA}, 4, "Camera Component already exist"},
        {{CT::SCRIPTS}, 5, "Script Component already exist"},
        {{CT::ANIMATION}, 6, "Animator Component already exist"},
        {{CT::TEXTING}, 7, "Text Component already exist"},
        {{}, 7, nullptr},
    };
    for (const auto& c : cases) {
        Entity* entity = entities->CreateEntity();
        for (const CT type : c.has) entities->_CreateComponent(entity, type);
        SelectedEntityId = entity->GetId();
        // Cleared after the setup, so that only lines logged by AddComponent are judged.
        EngineLog.clear();
        inspector.AddComponent(c.index);
        if (c.refusal) {
            // The whole log is compared, so a refusal must give exactly one line: two rules both
            // reporting would fail here.
            EXPECT_EQ(EngineLog, std::vector<std::string>{c.refusal}) << c.index;
        } else {
            EXPECT_TRUE(EngineLog.empty()) << c.index;
            EXPECT_NE(entity->GetComponent(static_cast<CT>(c.index)), nullptr) << c.index;
        }
    }

    // Kept out of the table, because a case there without a refusal expects the component to be
    // attached.
    Entity& plain = Make({});
    EngineLog.clear();
    inspector.AddComponent(8);  // AI: nothing at all
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_EQ(plain.GetAI(), nullptr);
}

// Removal detaches the component from the entity while its record stays readable in the manager,
// so the test holds references taken beforehand and looks at what removal wrote into them. Values
// that removal leaves alone are checked as well.
TEST_F(InspectorDock, RemoveComponentWritesItsValuesKeepsTheRestAndRefusesAnAbsentOne)
{
    Entity& e = Make({CT::TRANSFORM, CT::RIGID_BODY, CT::CAMERA, CT::SCRIPTS, CT::ANIMATION, CT::TEXTING});
    // Fetched from the manager by entity id before the entity has graphics at all. After the
    // removal e.GetGraphics() is null, and this reference is the way to see the record.
    ECSGraphics& g = *static_cast<ECSGraphics*>(entities->GetComponentManager()->GetComponent(CT::GRAPHICS, e.GetId()));
    // Goes through the entity manager because the entity already has a camera, and
    // inspector.AddComponent(1) would refuse graphics for that reason.
    entities->_CreateComponent(&e, CT::GRAPHICS);
    g.SetFlipX(true);
    g.SetFlipY(true);
    g.SetLayerType(LayerType::UI);
    g.SetRGB(0.1f, 0.2f, 0.3f);
    g.SetZIndex(9);
    inspector.RemoveComponent(1);
    EXPECT_EQ(e.GetGraphics(), nullptr);
    EXPECT_EQ(g.GetTexName(), "NONE");
    EXPECT_FALSE(g.GetFlipX() || g.GetFlipY());
    EXPECT_EQ(g.GetLayerTypeNumber(), 1);
    EXPECT_EQ(g.GetRGB(), Vector2D(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(g.GetZIndex(), 0);

    ECSRigidBody& body = *e.GetRigidBody();
    body.SetVelocity(1, 2, 3);
    body.SetAcceleration(4, 5, 6);
    body.SetForce(7, 8, 9);
    body.SetMass(3.0f);
    body.SetFriction(0.5f, 0.5f, 0.5f);
    body.SetResultantForce(2, 2, 2);
    body.SetDynamic(true);
    body.SetGravity(true);
    inspector.RemoveComponent(2);
    EXPECT_EQ(e.GetRigidBody(), nullptr);
    // Z is read on its own, since comparing two Vector2D values looks at x and y only and would
    // pass with the old 3 still in place.
    EXPECT_EQ(body.GetVelocity().Z, 0.0f);
    EXPECT_EQ(body.GetVelocity(), Vector2D(0, 0, 0));
    EXPECT_EQ(body.GetAcceleration().Z, 0.0f);
    EXPECT_EQ(body.GetForce().Z, 0.0f);
    EXPECT_EQ(body.GetMass(), 1.0f);
    EXPECT_EQ(body.GetFricX(), 0.0f);
    // Friction doesn't go back to zero on both axes: X becomes 0 and Y 0.99, the same pair that
    // the friction row's Reset button writes.
    EXPECT_FLOAT_EQ(body.GetFricY(), 0.99f);
    EXPECT_EQ(body.GetResultForceX(), 2.0f) << "kept";
    EXPECT_TRUE(body.IsDynamic() && body.HasGravity()) << "kept";

    ECSCamera& camera = *e.GetCamera();
    camera.SetMain(true);
    camera.SetZoom(4.0f);
    camera.SetColor({1, 1, 1});
    inspector.RemoveComponent(4);
    EXPECT_FALSE(camera.IsMain());
    EXPECT_EQ(camera.GetZoom(), 1.0f);
    EXPECT_FLOAT_EQ(camera.GetColor().Z, 0.3f);

    e.GetScript()->GetScripts().emplace_back();
    ECSScript& scripts = *e.GetScript();
    inspector.RemoveComponent(5);
    EXPECT_TRUE(scripts.GetScripts().empty());

    ECSAnimator& animator = *e.GetAnimator();
    animator.SetWidth(4);
    animator.SetHeight(2);
    animator.SetMissingFrames(3);
    animator.SetLoop(true);
    animator.SetTime(0.5f);
    animator.SetFrameCounter(5);
    inspector.RemoveComponent(6);
    EXPECT_EQ(animator.GetWidth(), 1);
    EXPECT_EQ(animator.GetHeight(), 1);
    EXPECT_EQ(animator.GetTotalFrames(), 1);
    EXPECT_EQ(animator.GetMissingFrames(), 0);
    EXPECT_FALSE(animator.GetLoop());
    EXPECT_EQ(animator.GetTime(), 0.0f);
    EXPECT_EQ(animator.GetFrameCounter(), 0);
    EXPECT_EQ(animator.GetTextureOffsetX(), 1.0f);
    // The corners of the whole texture as x, y pairs: (1,1), (1,0), (0,0), (0,1). That is what a
    // grid of one by one frame gives, so the coordinates have to be rewritten along with width and
    // height.
    EXPECT_EQ(animator.GetTexCoords(), (std::array<float, 8>{1, 1, 1, 0, 0, 0, 0, 1}));

    ECSText& text = *e.GetText();
    text.SetInput("hello");
    text.SetSize(3.0f);
    text.SetColor({0, 0, 0});
    inspector.RemoveComponent(7);
    // The text falls back to a single space, not to an empty string.
    EXPECT_EQ(text.GetInput(), " ");
    EXPECT_EQ(text.GetSize(), 10.0f);
    EXPECT_EQ(text.GetColor(), Vector2D(1, 1, 1));

    EngineLog.clear();
    // By now indices 1 to 7 are all absent: the collider was never attached and the others were
    // removed above. Each must log one refusal, so the expected list is in index order.
    for (int index = 1; index <= 7; ++index) inspector.RemoveComponent(index);
    EXPECT_EQ(EngineLog,
              (std::vector<std::string>{"Graphic Component do not exist", "Rigid Body Component do not exist",
                                        "Collider Component do not exist", "Camera Component do not exist",
                                        "Script Component do not exist", "Animator Component do not exist",
                                        "Text Component do not exist"}));
}

// The pairing works one way only. Adding a collider brings a body and removing the body takes the
// collider with it, but removing the collider leaves the body.
TEST_F(InspectorDock, ACollidersBodyComesAndGoesWithItAndAReaddedColliderKeepsItsShape)
{
    Entity& e = Make({CT::TRANSFORM});
    Click("Add Component");
    Choose("COLLIDER");
    driver.Frame();
    EXPECT_TRUE(Shown("COLLIDER") && Shown("RIGIDBODY"));
    ASSERT_NE(e.GetRigidBody(), nullptr);

    // Remove the body (the collider panel collapsed, so its button is the body's).
    Click("COLLIDER");
    Click("Remove Component");
    EXPECT_EQ(e.GetRigidBody(), nullptr);
    EXPECT_EQ(e.GetCollider(), nullptr);
    // The records are already changed, but Shown reports the last drawn frame, so the dock has to
    // be redrawn before the headers can be seen to be gone.
    driver.Frame();
    EXPECT_FALSE(Shown("COLLIDER") || Shown("RIGIDBODY"));

    inspector.AddComponent(3);
    e.GetCollider()->SetWidth(5.0f);
    e.GetCollider()->SetColliderType(ColliderType::OBB);
    driver.Frame();
    Click("RIGIDBODY");  // collapsed: the only "Remove Component" is the collider's
    Click("COLLIDER");   // open again (a header remembers being collapsed)
    Click("Remove Component");
    EXPECT_EQ(e.GetCollider(), nullptr);
    EXPECT_NE(e.GetRigidBody(), nullptr);
    EXPECT_TRUE(EngineLog.empty());

    // Unlike the components whose values are rewritten on removal, a collider finds its old record
    // again: the width of 5 and the OBB type set before the removal are still there.
    inspector.AddComponent(3);
    ASSERT_NE(e.GetCollider(), nullptr);
    EXPECT_EQ(e.GetCollider()->GetWidth(), 5.0f);
    // The outer GetCollider gives the component and the inner one the shape it owns. Checking the
    // inner one shows that the shape itself, not just the component's fields, matches the kept
    // type.
    EXPECT_EQ(e.GetCollider()->GetCollider()->GetType(), ColliderType::OBB);
}

// Every row of the table lists the full state expected after one button, and only the column
// belonging to that button differs from what fill writes. A reset wired to the wrong row therefore
// fails twice, for the value it missed and for the one it hit.
TEST_F(InspectorDock, EachResetResetsOnlyItsOwnRow)
{
    Entity& e = Make({CT::TRANSFORM, CT::RIGID_BODY});
    ECSTransform& t = *e.GetTransform();
    ECSRigidBody& body = *e.GetRigidBody();
    // None of these vectors or the mass equals its reset value, so a reset that does nothing can't
    // pass. It runs before every click, which keeps the resets from adding up.
    const auto fill = [&] {
        t.SetPosition(1, 2, 3);
        t.SetRotation(4, 5, 6);
        t.SetScale(7, 8, 9);
        body.SetVelocity(1, 1, 0);
        body.SetAcceleration(2, 2, 0);
        body.SetMass(3);
        body.SetForce(4, 4, 0);
        body.SetFriction(0.5f, 0.5f, 0);
    };
    const struct {
        // ImGui builds an item's id from the part after ###, so the buttons can all read "Reset"
        // and still be told apart.
        const char* button;
        Vector2D position, rotation, scale, velocity, acceleration, force, friction;
        float mass;
    } cases[] = {
        {"Reset###resetPosition", {0, 0, 0}, {4, 5, 6}, {7, 8, 9}, {1, 1, 0}, {2, 2, 0}, {4, 4, 0}, {0.5f, 0.5f, 0}, 3},
        {"Reset###resetRotation", {1, 2, 3}, {0, 0, 0}, {7, 8, 9}, {1, 1, 0}, {2, 2, 0}, {4, 4, 0}, {0.5f, 0.5f, 0}, 3},
        {"Reset###resetScale", {1, 2, 3}, {4, 5, 6}, {1, 1, 0}, {1, 1, 0}, {2, 2, 0}, {4, 4, 0}, {0.5f, 0.5f, 0}, 3},
        {"Reset###resetVelocity", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}, {2, 2, 0}, {4, 4, 0}, {0.5f, 0.5f, 0}, 3},
        {"Reset###resetAcceleration",
         {1, 2, 3},
         {4, 5, 6},
         {7, 8, 9},
         {1, 1, 0},
         {0, 0, 0},
         {4, 4, 0},
         {0.5f, 0.5f, 0},
         3},
        {"Reset###resetMass", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 0}, {2, 2, 0}, {4, 4, 0}, {0.5f, 0.5f, 0}, 1},
        {"Reset###resetForce", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 0}, {2, 2, 0}, {0, 0, 0}, {0.5f, 0.5f, 0}, 3},
        {"Reset###resetFriction", {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 0}, {2, 2, 0}, {4, 4, 0}, {0, 0.99f, 0}, 3},
    };
    for (const auto& c : cases) {
        fill();
        Click(c.button);
        // Vector2D compares x and y; z is checked where a reset writes it.
        EXPECT_EQ(t.GetPosition(), c.position) << c.button;
        EXPECT_EQ(t.GetPosZ(), c.position.Z) << c.button;
        EXPECT_EQ(t.GetRotation(), c.rotation) << c.button;
        EXPECT_EQ(t.GetScale(), c.scale) << c.button;
        // Scale resets to (1, 1, 0), so its Z goes from 9 to 0, not to 1; the vector comparison
        // above wouldn't notice.
        EXPECT_EQ(t.GetScaleZ(), c.scale.Z) << c.button;
        EXPECT_EQ(body.GetVelocity(), c.velocity) << c.button;
        EXPECT_EQ(body.GetAcceleration(), c.acceleration) << c.button;
        EXPECT_EQ(body.GetForce(), c.force) << c.button;
        EXPECT_EQ(body.GetFriction(), c.friction) << c.button;
        EXPECT_EQ(body.GetMass(), c.mass) << c.button;
    }
}

TEST_F(InspectorDock, TheTextureAndScriptFieldsAndTheColourEditorsAreEditedApart)
{
    Entity& e = Make({CT::TRANSFORM, CT::GRAPHICS, CT::TEXTING});
    // The entry lands in the middle one of the three channels, so green becomes 0 while red keeps
    // its 1. Zero also means the same whether a channel is shown as 0 to 255 or as 0 to 1.
    Enter(" ###graphicsColour", "0");
    EXPECT_FLOAT_EQ(e.GetGraphics()->GetRGB().Y, 0.0f) << "the middle channel of the sprite colour";
    EXPECT_FLOAT_EQ(e.GetText()->GetColor().Y, 1.0f) << "the text colour stays";
    EXPECT_FLOAT_EQ(e.GetGraphics()->GetRGB().X, 1.0f);

    // Graphics and scripts are put on one entity so that both name fields are drawn in the same
    // frame. Making it also selects it, which is all it is needed for.
    Entity& s = Make({CT::TRANSFORM, CT::GRAPHICS, CT::SCRIPTS});
    (void)s;
    driver.Frame();
    ASSERT_TRUE(driver.Type(kDock, "###textureName", "Boss"));
    driver.Frame();
    // The two fields have separate buffers in the inspector, so text typed for a texture must not
    // turn up in the script field.
    EXPECT_STREQ(inspector.textureBuffer, "Boss");
    EXPECT_STREQ(inspector.scriptBuffer, "");
}

TEST_F(InspectorDock, TypedValuesAreKeptInRange)
{
    Entity& e = Make({CT::TRANSFORM, CT::RIGID_BODY, CT::ANIMATION});
    // The limits differ by field. Frame width and height stop at 1 and missing frames at 0, while
    // a mass of -5 becomes its absolute value 5. A position of 1e39 is beyond the largest float,
    // about 3.4e38, so it would turn into infinity and the old 0 is kept.
    const struct {
        const char* field;
        const char* typed;
        // A function rather than a value, because the table is built before anything is typed and
        // the record has to be read afterwards.
        std::function<float()> stored;
        float expected;
    } cases[] = {
        {" ###texFrameWidth", "0", [&] { return float(e.GetAnimator()->GetWidth()); }, 1},
        {" ###texFrameHeight", "-3", [&] { return float(e.GetAnimator()->GetHeight()); }, 1},
        {" ###texMissing", "-2", [&] { return float(e.GetAnimator()->GetMissingFrames()); }, 0},
        {"###mass", "-5", [&] { return e.GetRigidBody()->GetMass(); }, 5},
        {"X###posX", "1e39", [&] { return e.GetTransform()->GetPosX(); }, 0},  // inf: the old value stays
        {"Y###posY", "12.5", [&] { return e.GetTransform()->GetPosY(); }, 12.5f},
    };
    for (const auto& c : cases) {
        Enter(c.field, c.typed);
        EXPECT_EQ(c.stored(), c.expected) << c.field << " typed " << c.typed;
    }

    // ImGui lets a value typed into a slider leave the slider's range unless told to clamp it, so
    // typing is the case to try: 5 must become 1, and -1 must become 0.
    EnterInSlider("X###fric1", "5");
    EXPECT_EQ(e.GetRigidBody()->GetFricX(), 1.0f) << "a typed friction keeps to the slider's range";
    EnterInSlider("Y###fric2", "-1");
    EXPECT_EQ(e.GetRigidBody()->GetFricY(), 0.0f);

    // 100000 times 100000 is 10,000,000,000, far above the int maximum of 2,147,483,647. The total
    // has to stop there, since signed overflow is undefined behaviour.
    Enter(" ###texFrameWidth", "100000");
    Enter(" ###texFrameHeight", "100000");
    EXPECT_EQ(e.GetAnimator()->GetTotalFrames(), INT_MAX) << "a product past int saturates";
}

// A size lives in two places, the component and the shape built from it. Most edits here are
// therefore checked in both, as a shape that wasn't rebuilt would keep its old size.
TEST_F(InspectorDock, ColliderSizesAreAbsoluteAndRebuildTheShape)
{
    Entity& e = Make({CT::TRANSFORM, CT::COLLIDER});
    ECSCollider& collider = *e.GetCollider();
    collider.SetColliderType(ColliderType::AABB);

    Enter("##colliderX", "-3");
    EXPECT_EQ(collider.GetWidth(), 3.0f);
    // Asserted before the cast: a static_cast to the wrong shape class would be undefined
    // behaviour, so the test must stop if the type is different.
    ASSERT_EQ(collider.GetCollider()->GetType(), ColliderType::AABB);
    EXPECT_EQ(static_cast<const Collider_AABB*>(collider.GetCollider())->GetWidth(), 3.0f);

    e.GetTransform()->SetScale(-2.0f, 1.0f, 0.0f);
    // Copies the transform's scale into the collider's width: -2 is stored as 2, in line with the
    // typed -3 that became 3.
    Click("Set##ColliderX");
    EXPECT_EQ(collider.GetWidth(), 2.0f) << "a mirrored sprite's scale gives a positive size";

    // A circle keeps width and height equal, and its radius half of them.
    collider.SetColliderType(ColliderType::Circle);
    Enter("##colliderX", "3");
    EXPECT_EQ(collider.GetHeight(), 3.0f);
    ASSERT_EQ(collider.GetCollider()->GetType(), ColliderType::Circle);
    EXPECT_EQ(static_cast<const Collider_Circle*>(collider.GetCollider())->GetRadius(), 1.5f);
    // Either field drives both sizes of a circle. Typing 4 for the height moves the width from 3
    // to 4 and the radius from 1.5 to 2.
    Enter("##colliderY", "4");
    EXPECT_EQ(collider.GetWidth(), 4.0f);
    EXPECT_EQ(static_cast<const Collider_Circle*>(collider.GetCollider())->GetRadius(), 2.0f);

    // An OBB's turn: AABB drops it from the shape, back to OBB brings it back.
    collider.SetRotation(30.0f);
    collider.SetColliderType(ColliderType::OBB);
    // The combo closes after each choice, so it is opened again for every type. The component
    // keeps its 30 degrees while the AABB is in place, and the new OBB takes the turn from there.
    for (const char* type : {"AABB", "OBB"}) {
        Click("##ColliderType");
        Choose(type);
    }
    ASSERT_EQ(collider.GetCollider()->GetType(), ColliderType::OBB);
    EXPECT_EQ(collider.GetCollider()->GetRotation(), 30.0f);
    EXPECT_EQ(collider.GetRotation(), 30.0f);

    EnterInSlider("degrees###rotation", "200");
    EXPECT_EQ(collider.GetRotation(), 90.0f) << "the slider keeps to its range";
    EXPECT_EQ(collider.GetCollider()->GetRotation(), 90.0f);
}

// These fields accept typing but their values are not written back. Each record starts with values
// other than 99, so a write would show.
TEST_F(InspectorDock, ShownOnlyFieldsDiscardWhatIsTyped)
{
    Entity& e = Make({CT::TRANSFORM, CT::COLLIDER});
    e.GetTransform()->SetRotation(1, 2, 3);
    // Make was not asked for a body; creating the collider attached one, as when it is added
    // through the dock.
    e.GetRigidBody()->SetResultantForce(4, 5, 0);
    e.GetCollider()->SetGlobalPosition(6, 7, 8);
    for (const char* field : {"X###rotX", "Y###rotY", "X###resforceX", "Y###resforceY", "Z###GposZ"})
        Enter(field, "99");
    EXPECT_EQ(e.GetTransform()->GetRotation(), Vector2D(1, 2, 3));
    EXPECT_EQ(e.GetRigidBody()->GetResultantForce(), Vector2D(4, 5, 0));
    EXPECT_EQ(e.GetCollider()->GetGlobalPosition().Z, 8.0f);

    // The editable neighbours of the fields above. They show that Enter does reach these rows, so
    // the unchanged values aren't just a failure to type.
    Enter("Z###rotZ", "45");
    EXPECT_EQ(e.GetTransform()->GetRotZ(), 45.0f);
    Enter("X###GposX", "-1");
    // The 7 shows that editing X leaves Y alone. The 0 for Z isn't compared; the stored Z is still
    // 8.
    EXPECT_EQ(e.GetCollider()->GetGlobalPosition(), Vector2D(-1, 7, 0));
}

TEST_F(InspectorDock, OnlyOneCameraIsMainAndUntickingLeavesNone)
{
    Entity& a = Make({CT::TRANSFORM, CT::CAMERA});
    Entity& b = Make({CT::TRANSFORM, CT::CAMERA});
    Entity& c = Make({CT::TRANSFORM, CT::CAMERA});
    // SetMain on the component doesn't clear the others, so two cameras can be main at once. The
    // tick box has to clear every other one, not just the first it finds.
    a.GetCamera()->SetMain(true);
    b.GetCamera()->SetMain(true);
    SelectedEntityId = c.GetId();

    Click("IsMainCamera###isMainCamera");
    EXPECT_TRUE(c.GetCamera()->IsMain());
    EXPECT_FALSE(a.GetCamera()->IsMain() || b.GetCamera()->IsMain());

    // Unticking doesn't hand the role to another camera, so a scene without a main camera is a
    // valid state.
    Click("IsMainCamera###isMainCamera");
    EXPECT_FALSE(a.GetCamera()->IsMain() || b.GetCamera()->IsMain() || c.GetCamera()->IsMain());
}

TEST_F(InspectorDock, ScriptsAreAddedFromTheScriptFolderRemovedAtTheLineAndReloadedByName)
{
    // The files are empty because adding a script here only depends on whether the file is there.
    for (const char* name : {"Boss.lua", "A.lua", "B.lua", "C.lua"})
        tree.Write(std::string("Assets/Script/") + name, "");
    Entity& e = Make({CT::TRANSFORM, CT::SCRIPTS});
    // A reference to the live list, so it follows every add and removal. References to single
    // elements wouldn't survive those, which is why the checks index anew each time.
    std::vector<ScriptInstance>& scripts = e.GetScript()->GetScripts();
    // The field is emptied after every attempt, refused ones included, so the next name is typed
    // into an empty field.
    const auto add = [&](const char* name) {
        driver.Frame();
        ASSERT_TRUE(driver.Type(kDock, "###scriptName", name));
        Click("Add Script");
        EXPECT_STREQ(inspector.scriptBuffer, "") << name;
    };

    add("Boss.lua");
    add("Boss.lua");
    add("Nope.lua");
    add("..\\Boss.lua");
    EXPECT_EQ(EngineLog,
              (std::vector<std::string>{"Script [Boss.lua] is loaded.\n", "Script [Boss.lua] is already loaded.\n",
                                        "Script [Nope.lua] is not found.\n", "Script [..\\Boss.lua] is not found.\n"}));
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].m_entityId, e.GetId());
    EXPECT_EQ(scripts[0].m_path, FileSystem::GetWorkingDirectory() + "\\Assets\\Script\\Boss.lua");

    for (const char* name : {"A.lua", "B.lua", "C.lua"}) add(name);
    const auto names = [&] {
        std::vector<std::string> list;
        for (const ScriptInstance& s : scripts) list.push_back(s.m_name);
        return list;
    };
    Click("A.lua");  // line 1
    EXPECT_EQ(inspector.selectedScript, 1);
    Click("Remove Script");
    EXPECT_EQ(names(), (std::vector<std::string>{"Boss.lua", "B.lua", "C.lua"}));
    Click("Remove Script");  // the one that moved up
    EXPECT_EQ(names(), (std::vector<std::string>{"Boss.lua", "C.lua"}));
    Click("Remove Script");
    Click("Remove Script");  // beyond the list: nothing
    EXPECT_EQ(names(), (std::vector<std::string>{"Boss.lua"}));

    // Copied before the reload, which puts a new instance under the same name in the list. Ids
    // grow, so a larger one proves that the script was really created again.
    const int oldId = scripts[0].m_id;
    Click("Reload Script");
    EXPECT_EQ(names(), (std::vector<std::string>{"Boss.lua"}));
    EXPECT_GT(scripts[0].m_id, oldId);
}

TEST_F(InspectorDock, TagsAreChosenFromTheListAndAddedOnce)
{
    Entity& e = Make({CT::TRANSFORM});
    driver.Frame();
    ASSERT_TRUE(driver.Type(kDock, "##tagInput ", "Boss"));
    Click("Add Tag");
    EXPECT_EQ(TagList.back(), "Boss");
    EXPECT_STREQ(inspector.tagBuffer, "");
    // The second attempt uses the same text, so it must end in the log line instead of a second
    // entry.
    ASSERT_TRUE(driver.Type(kDock, "##tagInput ", "Boss"));
    Click("Add Tag");
    EXPECT_TRUE(Logged("Tag already exist."));

    // In an ImGui label ## hides the rest from view, and % starts a directive wherever text is
    // used as a format. This tag holds both, so it only comes through whole if it is used as plain
    // data.
    AddTag("100% %s ##x");  // drawn verbatim, chosen like any other
    Click("TagCombo");
    Choose("100% %s ##x");
    EXPECT_EQ(e.GetTag(), "100% %s ##x");
}

TEST_F(InspectorDock, AnimatorTextAndLayerEditsKeepWhatTheyShouldNot)
{
    Entity& e = Make({CT::TRANSFORM, CT::GRAPHICS, CT::ANIMATION, CT::TEXTING});
    ECSAnimator& animator = *e.GetAnimator();
    animator.SetWidth(4);
    animator.SetHeight(2);
    animator.SetFrameCounter(5);
    // A deliberately wrong coordinate, where the first frame has 0. The check below passes only if
    // the loop click computes the coordinates again.
    animator.GetTexCoords()[4] = 0.5f;
    Click("Loop###AnimatorLoop");
    EXPECT_EQ(animator.GetFrameCounter(), 0) << "a loop change rewinds";
    // With 4 by 2 frames, one frame is 1/4 = 0.25 wide and 1/2 = 0.5 high. The array holds the
    // corners of frame 0, to which the counter was rewound from 5.
    EXPECT_EQ(animator.GetTexCoords(), (std::array<float, 8>{0.25f, 0.5f, 0.25f, 0, 0, 0, 0, 0.5f}));

    // 600 characters plus the typed one make 601, so an edit passing through a shorter fixed
    // buffer would lose the end of a text that was already stored.
    const std::string longText(600, 'w');
    e.GetText()->SetInput(longText);
    driver.Frame();
    ASSERT_TRUE(driver.Type(kDock, "Input text ", "!"));
    driver.Frame();
    EXPECT_EQ(e.GetText()->GetInput().size(), 601u) << "nothing cut";

    e.GetGraphics()->SetLayerType(static_cast<LayerType>(7));
    driver.Frame();  // a layer without a name draws (sanitizers watch the table)
    // A number outside the named layers is shown as plain digits, below the range as well as above
    // it, so no table entry is read for it.
    EXPECT_EQ(Inspector::SortingLayerText(7), "7");
    EXPECT_EQ(Inspector::SortingLayerText(-1), "-1");
    Click("  ###sortinglayer");
    Choose("UI");
    EXPECT_EQ(static_cast<int>(e.GetGraphics()->GetLayerType()), 4);
}

TEST_F(InspectorDock, AddTextureNeedsANameAndDropsAreTakenWhole)
{
    Entity& e = Make({CT::TRANSFORM, CT::GRAPHICS, CT::SCRIPTS});
    e.GetGraphics()->SetTexture("Crate");
    Click("Add Texture");
    EXPECT_EQ(e.GetGraphics()->GetTexName(), "Crate") << "an empty field keeps the texture";

    // Our own drag source with the image payload, beside the dock.
    std::string payload = "Boss";
    const char* type = "DRAGDROP_IMAGEFILE";
    // A second driver, because the drag source and the dock must be drawn in the same frame for a
    // drop to work. Its callable captures payload and type by reference, so assigning to them
    // changes what the next drag carries.
    testsupport::GuiDriver dropper{[&] {
        gui.Frame([&] {
            Draw();
            ImGui::SetNextWindowPos(ImVec2(100.0f, 100.0f));
            ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
            ImGui::Begin("SOURCE");
            ImGui::Button("Image");
            if (ImGui::BeginDragDropSource()) {
                // The size counts the terminating zero, so the receiver gets a complete C string.
                // ImGui copies the bytes, so payload needn't outlive the call.
                ImGui::SetDragDropPayload(type, payload.c_str(), payload.size() + 1);
                ImGui::EndDragDropSource();
            }
            ProbeItem("Image");
            ImGui::End();
        });
    }};
    dropper.Frame();
    ASSERT_TRUE(dropper.Drag("SOURCE", "Image", kDock, "###textureName"));
    EXPECT_STREQ(inspector.textureBuffer, "Boss");

    // One character more than the 63 the field takes. The buffer still holding "Boss" afterwards
    // shows that the refusal wrote nothing, not even a shortened name.
    payload = std::string(64, 'x');
    ASSERT_TRUE(dropper.Drag("SOURCE", "Image", kDock, "###textureName"));
    EXPECT_STREQ(inspector.textureBuffer, "Boss") << "a name too long for the field is refused, not cut";
    EXPECT_TRUE(Logged("Dropped name refused, longer than 63 characters: " + payload));

    // Each field takes its own payload only.
    type = "DRAGDROP_LUAFILE";
    payload = "Boss.lua";
    ASSERT_TRUE(dropper.Drag("SOURCE", "Image", kDock, "###textureName"));
    EXPECT_STREQ(inspector.textureBuffer, "Boss");
    ASSERT_TRUE(dropper.Drag("SOURCE", "Image", kDock, "###scriptName"));
    EXPECT_STREQ(inspector.scriptBuffer, "Boss.lua");
}

TEST_F(InspectorDock, ItsRegionFitsTheDockSoNoPanelIsCutAtTheRight)
{
    Make({CT::TRANSFORM, CT::RIGID_BODY});
    // ImGui works out scroll bars and content sizes from the frame before, so the first frame may
    // not have the final layout yet.
    driver.Frame(2);
    const ImGuiWindow* dock = testsupport::FindGuiWindow(kDock);
    ASSERT_NE(dock, nullptr);
    // Inside the dock's own scroll bar.
    const float right = dock->InnerRect.Max.x;
    const ImGuiWindow* region = nullptr;
    // The region is a child window with an ImGuiWindow of its own. ImGui puts the parent's name in
    // front of the child's and adds an id, so only the start of the name is compared.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(window->Name).starts_with("INSPECTOR/Child4")) region = window;
    ASSERT_NE(region, nullptr);
    EXPECT_LE(region->Pos.x + region->Size.x, right + 0.5f) << "the region and its scroll bar";
    for (const char* label : {"TagCombo", "##tagInput ", "Add Component", "Reset###resetFriction", "##Gravity"}) {
        const testsupport::GuiItem* item = driver.Find(kDock, label);
        ASSERT_NE(item, nullptr) << label;
        EXPECT_LE(item->x1, right) << label;
    }

    // The gravity row is labelled like every other row, its box beside it.
    const testsupport::GuiItem* text = driver.Find(kDock, "Gravity");
    // Everything after ## is left out of the visible label, so the tick box shows no text of its
    // own and the word beside it is a separate item.
    const testsupport::GuiItem* box = driver.Find(kDock, "##Gravity");
    ASSERT_TRUE(text && box);
    EXPECT_LT(text->x1, box->x0);
    EXPECT_NEAR(text->CentreY(), box->CentreY(), 4.0f);
}

TEST_F(InspectorDock, WithoutAnActiveEntityOnlyTheEmptyRegionAndTheDemoWindowShow)
{
    // Nothing has been created yet, so the dock must record no items at all; the demo window
    // doesn't depend on an entity and still appears.
    inspector.demoWindowOpen = true;
    driver.Frame();
    EXPECT_TRUE(driver.ItemsIn(kDock).empty());
    EXPECT_TRUE(testsupport::WindowBegun("Dear ImGui Demo"));

    Make({CT::TRANSFORM});
    SelectedEntityId = 7;  // inactive, but some entity is: its record is shown
    driver.Frame();
    EXPECT_TRUE(Shown("Object Information"));

    // Its close button, at the right of its title bar.
    const ImGuiWindow* demo = testsupport::FindGuiWindow("Dear ImGui Demo");
    ASSERT_NE(demo, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float half = ImGui::GetFontSize() / 2.0f;
    // Aims at the middle of the close button: in from the right edge by the padding and half the
    // font size, and down from the top by the same sum. With a font size of 13 and padding of 4 by
    // 3, that is 10.5 left and 9.5 down.
    driver.ClickAt(demo->Pos.x + demo->Size.x - style.FramePadding.x - half, demo->Pos.y + style.FramePadding.y + half);
    driver.Frame(3);
    EXPECT_FALSE(testsupport::WindowBegun("Dear ImGui Demo"));
    EXPECT_FALSE(inspector.demoWindowOpen);
}

// Fills an entity through the controls, saves it, loads the text into a new engine and saves
// again. The two texts must be equal, which covers every value written to the file without listing
// them.
TEST_F(InspectorDock, EveryPanelsEditsSurviveASaveAndLoad)
{
    Entity& e = Make({CT::TRANSFORM, CT::RIGID_BODY, CT::CAMERA, CT::ANIMATION, CT::TEXTING});
    // Each panel edited, then collapsed to make room for the next (a header
    // remembers being collapsed).
    for (const auto& [field, text] : {std::pair{"X###posX", "1.25"}, {"Z###rotZ", "30"}, {"Y###scaleY", "2"}})
        Enter(field, text);
    Click("TRANSFORM");
    for (const auto& [field, text] : {std::pair{"X###velX", "3"}, {"###mass", "2.5"}, {"X###forceX", "0.5"}})
        Enter(field, text);
    Click("##Gravity");
    Click("RIGIDBODY");
    Enter(" ###cameraZoom", "2");
    Click("CAMERA");
    for (const auto& [field, text] :
         {std::pair{" ###texFrameWidth", "4"}, {" ###texMissing", "1"}, {" ###texFrameSpeed", "0.25"}})
        Enter(field, text);
    Click("ANIMATOR");
    Enter(" ###text_size", "12");
    ASSERT_TRUE(driver.Type(kDock, "Input text ", "Hi"));
    Click("TEXTING");
    inspector.RemoveComponent(4);  // graphics may not join a camera: camera out, graphics in, camera back
    inspector.AddComponent(1);
    inspector.AddComponent(4);
    inspector.AddComponent(3);
    Enter(" ###numberInSort", "3");
    Click("Flip X");
    Click("GRAPHICS");
    Enter("##colliderX", "2");
    Click("Dynamic");
    // Checked before saving, so that an edit that never reached its record isn't mistaken for a
    // value lost in the file: both saves would agree on the missing value.
    EXPECT_EQ(e.GetTransform()->GetPosX(), 1.25f);
    EXPECT_EQ(e.GetTransform()->GetRotZ(), 30.0f);
    EXPECT_EQ(e.GetRigidBody()->GetMass(), 2.5f);
    EXPECT_EQ(e.GetAnimator()->GetWidth(), 4);
    EXPECT_EQ(e.GetText()->GetSize(), 12.0f);
    EXPECT_EQ(e.GetText()->GetInput(), "Hi");
    EXPECT_EQ(e.GetCollider()->GetWidth(), 2.0f);
    EXPECT_TRUE(e.GetGraphics()->GetFlipX());
    EXPECT_EQ(e.GetGraphics()->GetZIndex(), 3);
    EXPECT_TRUE(e.GetRigidBody()->HasGravity() && e.GetRigidBody()->IsDynamic());

    // Captures the entities pointer by reference, so the second call writes the records of the new
    // engine, not of the destroyed one.
    const auto save = [&] {
        JsonWriter writer;
        writer.StartObject();
        SerializeEntities(*entities, writer);
        writer.EndObject();
        return std::string(writer.Text());
    };
    const std::string first = save();
    const Json::Document document = testsupport::ParseJson(first);
    // From here e and everything reached through it is gone. Only the saved text and the document
    // parsed from it carry over.
    CoreEngine::DestroyEngine();
    entities = CoreEngine::GetEngine()->m_entityManager.get();
    DeserializeEntities(*entities, document);
    EXPECT_EQ(save(), first);
}

TEST_F(InspectorDock, AColliderWithoutShapeOrBodyDrawsAndASizeGivesItAnOBB)
{
    Entity& e = Make({CT::TRANSFORM, CT::COLLIDER});
    // Taken off the entity directly, which leaves the collider without a body. The inspector's own
    // removal of a body would take the collider along.
    e.RemoveComponent(CT::RIGID_BODY);  // as a script may leave it
    e.GetCollider()->SetShape(nullptr);
    driver.Frame();
    EXPECT_FALSE(Shown("Dynamic")) << "the flag belongs to a body there is not";
    EXPECT_TRUE(Shown(": Not applicable"));

    // With no shape there is no type to keep, so setting a size creates an OBB. The frames at the
    // end of Enter have already redrawn the dock, so its rotation slider can be looked for at
    // once.
    Enter("##colliderY", "2");
    ASSERT_NE(e.GetCollider()->GetCollider(), nullptr);
    EXPECT_EQ(e.GetCollider()->GetCollider()->GetType(), ColliderType::OBB);
    EXPECT_TRUE(Shown("degrees###rotation"));
}
