/*
 * Runs the physics step on small hand-built worlds and compares the resulting positions,
 * velocities, lists and contacts with worked numbers. One step first moves each active body by the
 * velocity it already has, then turns forces, gravity and friction into a new velocity, and then
 * lets collisions correct both. A velocity gained in a step therefore shows in the position only
 * one step later, unless a collision changes it first. The y axis points down, so gravity is
 * positive and a body above another has the smaller y. Several tables build a new world for each
 * row so that contacts and pushes from one row cannot reach the next.
 */
#include "engine/physics/PhysicSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/EngineTime.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "platform/Clock.h"
#include "tests/engine/physics/PhysicsWorld.h"

using namespace ENGINE;
using namespace physics_test;

namespace {

// Expected values are written in terms of the engine's own step length, so those built from kDt
// follow a change of it. Literals such as 0.16185853 do not and would have to be worked out again.
constexpr float kDt = EngineTime::kFixedStep;

// A force of this size along an axis gives the body velocity v in the forces
// phase, after positions have moved: the response then sees a known velocity
// on a body that has not moved yet (friction x 0, friction y 1).
float ForceFor(float v) { return v / kDt; }

// GoogleTest constructs a new fixture object for each TEST_F, so entities and touch lists never
// carry over from one test to another.
class PhysicSystemTest : public ::testing::Test {
protected:
    PhysicsWorld world;
};

// ---- Integration and forces ----

TEST_F(PhysicSystemTest, FallingBodyFollowsTheFixedStepFromRest)
{
    // Each step computes vy = (vy + 9.81 x step) x 0.99, where 9.81 x step is about 0.163493. That
    // gives 0.161859 first and (0.161859 + 0.163493) x 0.99 = 0.322098 next.
    Entity* e = world.Make({.dynamic = true, .gravity = true, .frictionX = 0.0f, .frictionY = 0.99f, .vx = 2.0f});
    const struct {
        float vy;
        // The first y is 0 because the move used the starting velocity of 0. The second is
        // 0.161859 x step = 0.0026975, the velocity left by the step before.
        float y;
    } expected[] = {{0.16185853f, 0.0f}, {0.32209849f, 0.0026975344f}, {0.48073605f, 0.0080656279f}};
    for (const auto& step : expected) {
        world.Step();
        EXPECT_FLOAT_EQ(e->GetRigidBody()->GetVelY(), step.vy);
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosY(), step.y);
        EXPECT_FLOAT_EQ(e->GetRigidBody()->GetVelX(), 2.0f) << "friction x 0 leaves x undamped";
    }
    // The result force still holds the last step's gravity term after the step. It is not the sum
    // over all three steps.
    EXPECT_FLOAT_EQ(e->GetRigidBody()->GetResultForceY(), 9.81f);
}

TEST_F(PhysicSystemTest, FallingBodyReachesTerminalSpeed)
{
    // The speed settles where friction removes what gravity adds: v = (v + 0.163493) x 0.99, so v
    // = 0.163493 x 0.99 / 0.01, about 16.186. After 3000 steps the remaining gap, a factor of 0.99
    // to the power 3000, is far below the tolerance.
    Entity* e = world.Make({.gravity = true});
    world.Step(3000);
    EXPECT_NEAR(e->GetRigidBody()->GetVelY(), 16.186f, 1e-3f);
}

TEST_F(PhysicSystemTest, ForcesAndFrictionTable)
{
    // The first two rows pin down how mass counts. A force of 6 on mass 2 gives 6 x kDt, so a
    // force is not divided by mass, while an acceleration of 3 on mass 2 is multiplied up to 6 and
    // also gives 6 x kDt.
    const struct Case {
        const char* what;
        float mass, accX, accY, forceX, forceY, fricX, fricY, vx, vy;
        // The result force covers the mass x acceleration part only: the row with a force of 6
        // expects 0 here, the row with acceleration 3 and mass 2 expects 6.
        float expectVx, expectVy, expectResultX, expectResultY;
    } cases[] = {
        {"force acts one step", 2.0f, 0, 0, 6.0f, 0, 0, 1.0f, 0, 0, 6.0f * kDt, 0, 0, 0},
        {"acceleration scaled by mass", 2.0f, 3.0f, 1.0f, 0, 0, 0, 1.0f, 0, 0, 6.0f * kDt, 2.0f * kDt, 6.0f, 2.0f},
        {"friction x above 0 damps x", 1.0f, 0, 0, 0, 0, 0.5f, 1.0f, 4.0f, 0, 2.0f, 0, 0, 0},
        {"negative friction x is not applied", 1.0f, 0, 0, 0, 0, -0.5f, 1.0f, 4.0f, 0, 4.0f, 0, 0, 0},
        {"friction y 0 freezes vertical motion", 1.0f, 0, 0, 0, 50.0f, 0, 0.0f, 0, 3.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Friction is a factor on the velocity, not a loss: 0.5 turns 4 into 2. On x a factor of 0
        // or less is skipped and the speed stays, whereas on y a factor of 0 is applied and wipes
        // out both the old speed and the force of 50.
        Entity* e = world.Make({.frictionX = c.fricX, .frictionY = c.fricY, .vx = c.vx, .vy = c.vy});
        ECSRigidBody* b = e->GetRigidBody();
        b->SetMass(c.mass);
        b->SetAcceleration(c.accX, c.accY, 0.0f);
        b->SetForce(c.forceX, c.forceY, 0.0f);
        world.Step();
        EXPECT_FLOAT_EQ(b->GetVelX(), c.expectVx) << c.what;
        EXPECT_FLOAT_EQ(b->GetVelY(), c.expectVy) << c.what;
        EXPECT_FLOAT_EQ(b->GetResultForceX(), c.expectResultX) << c.what;
        EXPECT_FLOAT_EQ(b->GetResultForceY(), c.expectResultY) << c.what;
        // Force and acceleration are inputs for a single step and are cleared by it, so a caller
        // that wants a steady push has to set them again before each step.
        EXPECT_EQ(b->GetForce().X, 0.0f) << c.what;
        EXPECT_EQ(b->GetAcceleration().Y, 0.0f) << c.what;
        const float vxAfterFirst = b->GetVelX();
        world.Step();  // the inputs are spent: only friction acts now
        EXPECT_FLOAT_EQ(b->GetVelX(), c.fricX > 0 ? vxAfterFirst * c.fricX : vxAfterFirst) << c.what;
        EXPECT_FLOAT_EQ(b->GetResultForceX(), 0.0f) << c.what;
        // Each row places its body at the same spot. Without the delete, the next body would
        // collide with this one and the velocities would no longer come from forces alone.
        world.Entities().DeleteEntity(e);
    }
}

TEST_F(PhysicSystemTest, EveryRigidBodyMovesAndLosesZWithOrWithoutCollider)
{
    // The dynamic flag only sorts colliders into lists; it does not hold a body still. This one is
    // flagged static and still moves by 6 x kDt.
    Entity* staticBody = world.Make({.x = 50.0f, .dynamic = false, .vx = 6.0f, .vy = 0.0f});
    // Built by hand with a transform and a rigid body but no collider, to show that the movement
    // phase does not depend on the collider lists.
    Entity* bare = world.Entities().CreateEntity();
    world.Entities()._CreateComponent(bare, ComponentType::TRANSFORM);
    world.Entities()._CreateComponent(bare, ComponentType::RIGID_BODY);
    bare->GetTransform()->SetPosition(-50.0f, 0.0f, 7.0f);
    bare->GetRigidBody()->SetVelocity(0.0f, 6.0f, 0.0f);
    // A z set from outside lasts only until the next step, which puts it back to 0 for both
    // bodies.
    staticBody->GetTransform()->SetPosZ(3.0f);

    world.Step();
    EXPECT_FLOAT_EQ(staticBody->GetTransform()->GetPosX(), 50.0f + 6.0f * kDt);
    EXPECT_EQ(staticBody->GetTransform()->GetPosZ(), 0.0f);
    EXPECT_FLOAT_EQ(bare->GetTransform()->GetPosY(), 6.0f * kDt);
    EXPECT_EQ(bare->GetTransform()->GetPosZ(), 0.0f);
}

TEST_F(PhysicSystemTest, InactiveEntitiesAreNeitherMovedNorListed)
{
    // The velocity is there to make a wrong move visible: an active body would have ended at 6 x
    // kDt.
    Entity* e = world.Make({.vx = 6.0f});
    e->SetActive(false);
    world.Step();
    EXPECT_EQ(e->GetTransform()->GetPosX(), 0.0f);
    EXPECT_TRUE(world.Physics().GetDynamicList().empty());
}

// ---- Lists and colliders ----

TEST_F(PhysicSystemTest, ListsHoldActiveCollidersInIdOrderByDynamicFlag)
{
    // The bodies stand 10 apart so that none touch and only the sorting into lists is under test.
    Entity* a = world.Make({.x = 0.0f, .dynamic = true});
    Entity* b = world.Make({.x = 10.0f, .dynamic = false});
    Entity* c = world.Make({.x = 20.0f, .dynamic = true});
    Entity* off = world.Make({.x = 30.0f, .dynamic = true});
    off->SetActive(false);
    // Still flagged dynamic, but without a rigid body it is expected in the static list, after b
    // because it was created later.
    Entity* noBody = world.Make({.x = 40.0f, .dynamic = true});
    noBody->RemoveComponent(ComponentType::RIGID_BODY);
    Entity* nowhere = world.Make({.x = 50.0f, .dynamic = true});  // cannot be placed: takes no part
    nowhere->RemoveComponent(ComponentType::TRANSFORM);

    world.Step();
    // Comparing whole vectors checks the order as well as the members. The inactive entity and the
    // one without a transform must be in neither list.
    EXPECT_EQ(world.Physics().GetDynamicList(), (std::vector<Entity*>{a, c}));
    EXPECT_EQ(world.Physics().GetStaticList(), (std::vector<Entity*>{b, noBody}));
}

TEST_F(PhysicSystemTest, CollidersArePlacedAtPositionPlusOffset)
{
    // The expected centre is 1 + 0.5 = 1.5 and 2 - 0.25 = 1.75. Both the component's global
    // position and the inner shape are checked, since the step has to keep the two in agreement.
    Entity* e = world.Make({.type = ColliderType::AABB, .x = 1.0f, .y = 2.0f, .offsetX = 0.5f, .offsetY = -0.25f});
    world.Step();
    const Vector2D g = e->GetCollider()->GetGlobalPosition();
    EXPECT_FLOAT_EQ(g.X, 1.5f);
    EXPECT_FLOAT_EQ(g.Y, 1.75f);
    const Vector2D centre = e->GetCollider()->GetCollider()->GetCenter();
    EXPECT_FLOAT_EQ(centre.X, 1.5f);
    EXPECT_FLOAT_EQ(centre.Y, 1.75f);
    EXPECT_EQ(centre.Z, 0.0f);
}

// A collider whose entity lost its rigid body is a static obstacle; the
// detached rigid-body record is never read or written.
TEST_F(PhysicSystemTest, ColliderWithoutRigidBodyIsStaticAndItsRecordUntouched)
{
    // The dynamic flag is set on purpose: losing the rigid body must outweigh it and make the
    // ground static.
    Entity* ground = world.Make({.type = ColliderType::AABB, .x = 0.0f, .y = 0.0f, .width = 10.0f, .dynamic = true});
    ground->RemoveComponent(ComponentType::RIGID_BODY);
    // Removing the component detaches it from the entity but leaves its record in the pool, in the
    // slot given by the entity's id. Giving that record recognisable values shows whether the step
    // moves the ground with it, zeroes its z or clears its force.
    ECSRigidBody& record = world.Entities().GetComponentManager()->Pool<ECSRigidBody>()[ground->GetId()];
    record.SetVelocity(3.0f, 4.0f, 5.0f);
    record.SetForce(1.0f, 1.0f, 1.0f);
    // The ball's lower edge is at -0.9 + 0.5 = -0.4 and the ground's top is at -0.5, so they
    // overlap by 0.1 from the start.
    Entity* ball = world.Make({.y = -0.9f, .gravity = true});

    world.Step();
    EXPECT_EQ(world.Physics().GetStaticList(), std::vector<Entity*>{ground});
    EXPECT_EQ(ground->GetTransform()->GetPosX(), 0.0f);
    EXPECT_EQ(record.GetVelocity().X, 3.0f);
    EXPECT_EQ(record.GetVelocity().Z, 5.0f);
    EXPECT_EQ(record.GetForce().Y, 1.0f);
    EXPECT_TRUE(Touches(ball, ground));
    EXPECT_EQ(ball->GetRigidBody()->GetVelY(), 0.0f) << "landed on it";
}

// ---- Static response ----

TEST_F(PhysicSystemTest, CircleLandsOnTopOfABoxAndDropsTheOffset)
{
    Entity* ground = world.Make({.type = ColliderType::AABB, .width = 10.0f, .height = 1.0f, .dynamic = false});
    Entity* ball = world.Make({.y = -0.9f, .offsetY = 0.05f, .gravity = true});
    world.Step();
    // The collider sits at -0.85: r = (0, 0.35) to the box's top, so
    // py = |0.35 - 0.5 - 0.5| x 0.0125.
    EXPECT_FLOAT_EQ(ball->GetTransform()->GetPosY(), -0.9f - 0.008125f);
    EXPECT_EQ(ball->GetRigidBody()->GetVelY(), 0.0f);
    EXPECT_TRUE(Touches(ball, ground));
    EXPECT_TRUE(Touches(ground, ball));
    // The response overwrites the collider's global position with the transform as it was before
    // the push and without the 0.05 offset. It therefore reads -0.9 here, not -0.85 and not the
    // pushed -0.908125.
    EXPECT_FLOAT_EQ(ball->GetCollider()->GetGlobalPosition().Y, -0.9f) << "global position set to the transform";
}

// The landing band lifts the circle a little each step until it no longer
// touches; then it falls back: it hovers, and its contact comes and goes.
TEST_F(PhysicSystemTest, RestingCircleOnABoxHoversAndItsContactFlickers)
{
    // Near y = -0.9 a touching step lifts the ball by about 0.0075 and stops its fall. Contact is
    // lost around y = -1, where the circle's lower edge reaches the top of the box, and gravity
    // then brings the ball back.
    Entity* ground = world.Make({.type = ColliderType::AABB, .width = 10.0f, .height = 1.0f, .dynamic = false});
    Entity* ball = world.Make({.y = -0.9f, .gravity = true});
    int touching = 0;
    int changes = 0;
    bool before = false;
    for (int i = 0; i < 300; ++i) {
        world.Step();
        const bool now = Touches(ball, ground);
        touching += now;
        // Counts both the start and the end of a contact, so more than 4 changes means that the
        // ball left and returned repeatedly, not that it settled once.
        changes += now != before;
        before = now;
        EXPECT_GT(ball->GetTransform()->GetPosY(), -1.2f);
        EXPECT_LT(ball->GetTransform()->GetPosY(), -0.85f);
    }
    EXPECT_GT(touching, 0);
    EXPECT_LT(touching, 300);
    EXPECT_GT(changes, 4);
}

TEST_F(PhysicSystemTest, CircleAgainstStaticCircleTable)
{
    // The circle is placed exactly where the two radii add up: from 0.8 it goes to 1.0, which is
    // 0.5 + 0.5. The reversal does not depend on the direction of travel, as the rows right and
    // left both turn vx = 2 into -2. Only a circle above the post is stopped instead.
    const struct Case {
        const char* what;
        float x, y, vx, vy;
        float expectX, expectY, expectVx, expectVy;
    } cases[] = {
        {"below: pushed down, vy reversed", 0.0f, 0.8f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f},
        {"above, same x: pushed up, vy stopped", 0.0f, -0.8f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f},
        {"right, same y: pushed right, vx reversed", 0.8f, 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, -2.0f, 0.0f},
        {"left, same y: pushed left, vx reversed", -0.8f, 0.0f, 2.0f, 0.0f, -1.0f, 0.0f, -2.0f, 0.0f},
    };
    Entity* post = world.Make({.x = 0.0f, .y = 0.0f, .dynamic = false});
    for (const Case& c : cases) {
        Entity* e = world.Make({.x = c.x, .y = c.y, .frictionY = 1.0f});
        // The velocity comes from a force so that the circle is still at its listed position when
        // the collision is handled. An initial velocity would move it first and shift the expected
        // distances.
        e->GetRigidBody()->SetForce(ForceFor(c.vx), ForceFor(c.vy), 0.0f);
        world.Step();
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosX(), c.expectX) << c.what;
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosY(), c.expectY) << c.what;
        EXPECT_NEAR(e->GetRigidBody()->GetVelX(), c.expectVx, 1e-5f) << c.what;
        EXPECT_NEAR(e->GetRigidBody()->GetVelY(), c.expectVy, 1e-5f) << c.what;
        EXPECT_TRUE(Touches(e, post)) << c.what;
        // The post is shared by all rows, so its touch list has to lose this circle before the
        // circle is deleted.
        e->GetTransform()->SetPosition(20.0f, 20.0f, 0.0f);
        world.Step();  // the first step without contact clears both entries
        EXPECT_FALSE(Touches(post, e)) << c.what;
        EXPECT_FALSE(Touches(e, post)) << c.what;
        world.Entities().DeleteEntity(e);
    }
}

TEST_F(PhysicSystemTest, BoundaryWallsTable)
{
    // The wall's name alone picks the direction and the axis: the geometry is the same in each
    // row, yet BoundaryLeft moves the circle right by 0.1 and BoundaryRight moves it left. The
    // velocity on that axis changes sign and the other axis is left alone.
    const struct Case {
        const char* tag;
        const char* wallName;
        float dx, dy;
        bool flipX, flipY;
    } cases[] = {
        {"GT_Player", "BoundaryLeft", 0.1f, 0.0f, true, false},
        {"GT_Player", "BoundaryRight", -0.1f, 0.0f, true, false},
        {"GT_Player", "BoundaryTop", 0.0f, 0.1f, false, true},
        {"GT_Player", "BoundaryBottom", 0.0f, -0.1f, false, true},
        {"GT_Player_Hat", "BoundaryLeft", 0.1f, 0.0f, true, false},
        {"GT_Hat", "BoundaryRight", -0.1f, 0.0f, true, false},
        {"GT_P3Cursor", "BoundaryTop", 0.0f, 0.1f, false, true},
        {"GT_P4Cursor", "SomeOtherWall", 0.0f, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        // The wall overlaps the circle from the lower right.
        Entity* wall = w.Make({.type = ColliderType::AABB,
                               .x = 0.6f,
                               .y = 0.6f,
                               .width = 1.0f,
                               .height = 1.0f,
                               .dynamic = false,
                               .tag = "Wall",
                               .name = c.wallName});
        Entity* e = w.Make({.tag = c.tag, .frictionY = 1.0f});
        e->GetRigidBody()->SetForce(ForceFor(1.5f), ForceFor(-2.5f), 0.0f);
        w.Step();
        const std::string what = std::string(c.tag) + " vs " + c.wallName;
        EXPECT_TRUE(Touches(e, wall)) << what;
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosX(), c.dx) << what;
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosY(), c.dy) << what;
        EXPECT_NEAR(e->GetRigidBody()->GetVelX(), c.flipX ? -1.5f : 1.5f, 1e-5f) << what;
        EXPECT_NEAR(e->GetRigidBody()->GetVelY(), c.flipY ? 2.5f : -2.5f, 1e-5f) << what;
    }
}

// For a box the boundary rule follows the first-case rule: here vy was
// stopped (the wall is below) and then reversed from 0.
TEST_F(PhysicSystemTest, BoxAgainstWallIsStoppedThenBounced)
{
    // Offset equally on x and y, the wall counts as lying below, so only vy is affected and vx
    // keeps its 1.5. The final y is exactly 0.1 above the start: no other displacement is added to
    // that of the wall.
    Entity* wall = world.Make(
        {.type = ColliderType::AABB, .x = 0.6f, .y = 0.6f, .dynamic = false, .tag = "Wall", .name = "BoundaryBottom"});
    Entity* e = world.Make({.type = ColliderType::AABB, .tag = "GT_Player", .frictionY = 1.0f});
    e->GetRigidBody()->SetForce(ForceFor(1.5f), ForceFor(-2.5f), 0.0f);
    world.Step();
    EXPECT_TRUE(Touches(e, wall));
    EXPECT_EQ(e->GetRigidBody()->GetVelY(), 0.0f);
    EXPECT_NEAR(e->GetRigidBody()->GetVelX(), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(e->GetTransform()->GetPosY(), -0.1f);
}

// Against the wall the carried hat is a plain box: the first-case rule moves
// it, the boundary rule does not.
TEST_F(PhysicSystemTest, BoxTaggedPlayerHatGetsNoBoundaryRule)
{
    // The name BoundaryLeft makes the two rules easy to tell apart. The boundary rule would move
    // the box right by 0.1 and reverse vx, while the expected result is a move left by 0.005 and a
    // vx of 0. A circle with the same tag does get the boundary rule.
    world.Make(
        {.type = ColliderType::AABB, .x = 0.6f, .y = 0.0f, .dynamic = false, .tag = "Wall", .name = "BoundaryLeft"});
    Entity* e = world.Make({.type = ColliderType::AABB, .tag = "GT_Player_Hat", .frictionY = 1.0f});
    e->GetRigidBody()->SetForce(ForceFor(1.5f), 0.0f, 0.0f);
    world.Step();
    // px = |d - 0.5 - 0.5| x 0.0125 with d = 0.6; the wall is to the right.
    EXPECT_FLOAT_EQ(e->GetTransform()->GetPosX(), -0.4f * 0.0125f);
    EXPECT_EQ(e->GetRigidBody()->GetVelX(), 0.0f);
}

TEST_F(PhysicSystemTest, CircleAgainstBoxSidesStopsX)
{
    // On top of the small px term the circle is moved 0.1 away from the box. The left row ends at
    // -0.95 + 0.006875 - 0.1 = -1.043125 and the right row at 0.95 - 0.018125 + 0.1 = 1.031875.
    const struct Case {
        const char* what;
        float x;
        float expectX;
    } cases[] = {
        // Box 1 x 4 at the origin; circle width 1 level with it. r.x = 0.45,
        // px = |0.45 - 1| x 0.0125 on the left side; r.x = -0.45,
        // px = |-0.45 - 1| x 0.0125 on the right: the sides are not alike.
        {"left side", -0.95f, -0.95f + 0.006875f - 0.1f},
        {"right side", 0.95f, 0.95f - 0.018125f + 0.1f},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.Make({.type = ColliderType::AABB, .width = 1.0f, .height = 4.0f, .dynamic = false});
        Entity* e = w.Make({.x = c.x, .frictionY = 1.0f});
        // The force points towards the box in both rows, so the zero vx checked below is the
        // result of the collision.
        e->GetRigidBody()->SetForce(ForceFor(c.x < 0 ? 1.0f : -1.0f), 0.0f, 0.0f);
        w.Step();
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosX(), c.expectX) << c.what;
        EXPECT_EQ(e->GetRigidBody()->GetVelX(), 0.0f) << c.what;
    }
}

TEST_F(PhysicSystemTest, CircleAgainstSlopeIsStoppedAndPushedBackWhateverItsTag)
{
    // The teal chick tag passes through an axis-aligned box with an empty tag, but an oriented box
    // stops it like any other tag. The tag exemptions therefore do not extend to this collider
    // type.
    for (const char* tag : {"", "GT_Player", "GT_TealChicks"}) {
        PhysicsWorld w;
        // Rotation 0 keeps the numbers simple. The top edge is at -0.5 and the closest point lies
        // straight below the centre at -0.8, so the push of 0.1 x 0.3 is purely vertical and x
        // keeps its move.
        w.Make({.type = ColliderType::OBB, .width = 4.0f, .height = 1.0f, .dynamic = false, .rotation = 0.0f});
        Entity* e = w.Make({.y = -0.8f, .tag = tag, .frictionY = 1.0f, .vx = 1.0f});
        w.Step();
        // After moving by vx: the closest point is 0.3 below the centre.
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosX(), 1.0f * kDt) << tag;
        EXPECT_FLOAT_EQ(e->GetTransform()->GetPosY(), -0.8f - 0.1f * 0.3f) << tag;
        EXPECT_EQ(e->GetRigidBody()->GetVelX(), 0.0f) << tag;
        EXPECT_EQ(e->GetRigidBody()->GetVelY(), 0.0f) << tag;
    }
}

TEST_F(PhysicSystemTest, ExemptTagPairsPassThroughButStillTouch)
{
    // Exempt pairs are listed in both orders, because either entity may be the moving one. A teal
    // chick meets a response only from Ground, and the dragonflies ignore the hat but not the
    // player.
    const struct Case {
        const char* moving;
        const char* fixed;
        bool responds;
    } cases[] = {
        {"GT_TealChicks", "", false},      {"GT_TealChicks", "Wall", false},  {"GT_TealChicks", "GT_TealChicks", false},
        {"", "GT_TealChicks", false},      {"GT_TealChicks", "Ground", true}, {"Ground", "GT_TealChicks", true},
        {"Dragonfly", "GT_Hat", false},    {"GT_Hat", "Dragonfly", false},    {"GT_Hat", "Dragonfly2", false},
        {"Dragonfly2", "GT_Hat", false},   {"GT_Player", "GT_UI", false},     {"GT_UI", "GT_Player", false},
        {"GT_Player_Hat", "GT_UI", false}, {"GT_UI", "GT_Player_Hat", false}, {"Dragonfly2", "GT_Player", true},
        {"GT_Player", "Dragonfly", true},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        Entity* ground =
            w.Make({.type = ColliderType::AABB, .width = 10.0f, .height = 1.0f, .dynamic = false, .tag = c.fixed});
        Entity* e = w.Make({.y = -0.9f, .tag = c.moving, .frictionY = 1.0f});
        e->GetRigidBody()->SetForce(0.0f, ForceFor(1.0f), 0.0f);
        w.Step();
        const std::string what = std::string(c.moving) + " vs " + c.fixed;
        EXPECT_TRUE(Touches(e, ground)) << what;
        EXPECT_TRUE(Touches(ground, e)) << what;
        if (c.responds) {
            EXPECT_EQ(e->GetRigidBody()->GetVelY(), 0.0f) << what;
            // The normal landing push: the box's top is 0.4 below the centre, so y changes by |0.4
            // - 0.5 - 0.5| x 0.0125 = 0.0075.
            EXPECT_FLOAT_EQ(e->GetTransform()->GetPosY(), -0.9075f) << what;
        } else {
            // With no response the downward speed of 1 survives. The position is still -0.9
            // because that speed was gained after the move and acts only in the next step.
            EXPECT_NEAR(e->GetRigidBody()->GetVelY(), 1.0f, 1e-5f) << what;
            EXPECT_EQ(e->GetTransform()->GetPosY(), -0.9f) << what;
        }
    }
}

TEST_F(PhysicSystemTest, StaticPenetratableColliderStillPushes)
{
    // The penetratable flag counts only between two dynamic bodies. Against a static one the ball
    // is lifted by the same 0.0075 as on an ordinary box.
    Entity* ground = world.Make({.type = ColliderType::AABB, .width = 10.0f, .dynamic = false, .penetratable = true});
    Entity* ball = world.Make({.y = -0.9f, .gravity = true});
    world.Step();
    EXPECT_TRUE(Touches(ball, ground));
    EXPECT_EQ(ball->GetRigidBody()->GetVelY(), 0.0f);
    EXPECT_FLOAT_EQ(ball->GetTransform()->GetPosY(), -0.9075f);
}

// ---- Touch lists ----

TEST_F(PhysicSystemTest, ContactStaysWhileCollidingAndEndsAtTheFirstStepWithout)
{
    Entity* ground = world.Make({.type = ColliderType::AABB, .width = 10.0f, .dynamic = false, .tag = "Ground"});
    Entity* chick = world.Make({.y = -0.9f, .tag = "GT_Player", .frictionY = 1.0f});
    // The post overlaps the ground as well, its lower edge being at -0.4 against a top of -0.5.
    // Neither lists the other, because two static bodies are not tested against each other.
    Entity* post = world.Make({.x = 3.0f, .y = -0.9f, .dynamic = false, .tag = "GT_UI"});
    for (int i = 0; i < 3; ++i) {
        world.Step();
        EXPECT_EQ(ground->GetCollider()->GetTouchList(), std::vector<Entity*>{chick});
        EXPECT_EQ(chick->GetCollider()->GetTouchList(), std::vector<Entity*>{ground}) << "entered once";
    }
    chick->GetTransform()->SetPosition(3.0f, -1.5f, 0.0f);  // off the ground, onto the post (exempt)
    // A single step has to end the old contact and enter the new one. At (3, -1.5) the circle's
    // lower edge is at -1.0, clear of the ground, and its centre is 0.6 from the post's, within
    // the reach of 1.0.
    world.Step();
    EXPECT_TRUE(ground->GetCollider()->GetTouchList().empty());
    EXPECT_EQ(chick->GetCollider()->GetTouchList(), std::vector<Entity*>{post});
    EXPECT_EQ(post->GetCollider()->GetTouchList(), std::vector<Entity*>{chick});
}

TEST_F(PhysicSystemTest, EntriesAboutEntitiesThatWentInactiveStay)
{
    Entity* a = world.Make({.x = 0.0f});
    Entity* b = world.Make({.x = 0.8f});
    world.Step();
    ASSERT_TRUE(Touches(a, b));
    // An entry is removed when a test between the two fails, and an inactive entity is no longer
    // tested. Code that reads a touch list must therefore expect inactive entities in it.
    b->SetActive(false);
    world.Step(3);
    EXPECT_TRUE(Touches(a, b)) << "no test between the two fails any more";
    EXPECT_TRUE(Touches(b, a));
}

TEST_F(PhysicSystemTest, TwoStaticBodiesAreNeverTested)
{
    // The two circles overlap by 0.5, so the empty lists come from the missing test and not from
    // distance.
    Entity* a = world.Make({.x = 0.0f, .dynamic = false});
    Entity* b = world.Make({.x = 0.5f, .dynamic = false});
    world.Step();
    EXPECT_TRUE(a->GetCollider()->GetTouchList().empty());
    EXPECT_TRUE(b->GetCollider()->GetTouchList().empty());
}

// ---- Dynamic response ----

TEST_F(PhysicSystemTest, EqualCirclesSeparateAndTouch)
{
    // The overlap of 1 - 0.8 = 0.2 is shared equally, 0.1 each, which leaves the centres exactly
    // 1.0 apart.
    Entity* a = world.Make({.x = 0.8f});
    Entity* b = world.Make({.x = 0.0f});
    world.Step();
    EXPECT_FLOAT_EQ(a->GetTransform()->GetPosX(), 0.9f);
    EXPECT_FLOAT_EQ(b->GetTransform()->GetPosX(), -0.1f);
    EXPECT_EQ(a->GetCollider()->GetTouchList(), std::vector<Entity*>{b});
    EXPECT_EQ(b->GetCollider()->GetTouchList(), std::vector<Entity*>{a});
}

TEST_F(PhysicSystemTest, EqualMassesSwapVelocities)
{
    // The bodies are already moving apart, a to the right and b to the left, and the velocities
    // are exchanged all the same: the exchange does not ask whether they approach each other.
    Entity* a = world.Make({.x = 0.8f, .frictionX = 0.0f, .vx = 2.0f});
    Entity* b = world.Make({.x = 0.0f, .frictionX = 0.0f, .vx = -1.0f});
    world.Step();
    EXPECT_FLOAT_EQ(a->GetRigidBody()->GetVelX(), -1.0f);
    EXPECT_FLOAT_EQ(b->GetRigidBody()->GetVelX(), 2.0f);
}

TEST_F(PhysicSystemTest, UnequalMassesExchangeMomentum)
{
    const struct Case {
        ColliderType typeA, typeB;
    } cases[] = {{ColliderType::Circle, ColliderType::Circle},
                 {ColliderType::Circle, ColliderType::AABB},
                 {ColliderType::AABB, ColliderType::Circle}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        // An elastic collision worked out separately for each axis. On x, a gets (1 - 3) / (1 + 3)
        // x 2 = -1 and b gets 2 x 1 / (1 + 3) x 2 = 1, so the momentum stays 1 x 2 = -1 + 3 x 1.
        // On y the same factors turn 1 into -0.5 and 0.5.
        Entity* a = w.Make({.type = c.typeA, .x = 0.0f, .mass = 1.0f, .frictionY = 1.0f, .vx = 2.0f, .vy = 1.0f});
        Entity* b = w.Make({.type = c.typeB, .x = 0.8f, .mass = 3.0f, .frictionY = 1.0f});
        w.Step();
        EXPECT_FLOAT_EQ(a->GetRigidBody()->GetVelX(), -1.0f);
        EXPECT_FLOAT_EQ(b->GetRigidBody()->GetVelX(), 1.0f);
        EXPECT_FLOAT_EQ(a->GetRigidBody()->GetVelY(), -0.5f);
        EXPECT_FLOAT_EQ(b->GetRigidBody()->GetVelY(), 0.5f);
    }
}

// Rows of the separation table, including the ones that are not mirror
// images: with k = |d - 1| x 0.5 / d, each body moves by sign x dX k and
// sign x dY k.
TEST_F(PhysicSystemTest, DynamicSeparationTable)
{
    const struct Case {
        const char* what;
        float ax, ay, bx, by;
        // These signs multiply dX and dY, which carry signs of their own, so +1 does not always
        // mean right or down. In the row with A left and level, dX is -0.8 and +1 moves A to the
        // left.
        int sax, say, sbx, sby;
    } cases[] = {
        {"A right and below", 0.6f, 0.6f, 0.0f, 0.0f, +1, +1, -1, -1},
        {"A right and above", 0.6f, 0.0f, 0.0f, 0.6f, +1, -1, -1, +1},
        {"A right, level", 0.8f, 0.0f, 0.0f, 0.0f, +1, 0, -1, 0},
        {"A left and below: both move the same way", 0.0f, 0.6f, 0.6f, 0.0f, +1, -1, +1, -1},
        {"A left and above", 0.0f, 0.0f, 0.6f, 0.6f, -1, -1, +1, +1},
        {"A left, level", 0.0f, 0.0f, 0.8f, 0.0f, +1, 0, -1, 0},
        {"A below, same x", 0.0f, 0.8f, 0.0f, 0.0f, 0, +1, 0, -1},
        {"A above, same x", 0.0f, 0.0f, 0.0f, 0.8f, 0, -1, 0, +1},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        Entity* a = w.Make({.x = c.ax, .y = c.ay});
        Entity* b = w.Make({.x = c.bx, .y = c.by});
        w.Step();
        const float dX = c.ax - c.bx;
        const float dY = c.ay - c.by;
        const float d = std::sqrt(dX * dX + dY * dY);
        // The overlap is halved between the bodies and divided by d, which makes dX x k the x part
        // of the push. For d = 0.8, k is 0.2 x 0.5 / 0.8 = 0.125 and the move is 0.8 x 0.125 =
        // 0.1.
        const float k = std::fabs(d - 1.0f) * 0.5f / d;
        EXPECT_FLOAT_EQ(a->GetTransform()->GetPosX(), c.ax + c.sax * dX * k) << c.what;
        EXPECT_FLOAT_EQ(a->GetTransform()->GetPosY(), c.ay + c.say * dY * k) << c.what;
        EXPECT_FLOAT_EQ(b->GetTransform()->GetPosX(), c.bx + c.sbx * dX * k) << c.what;
        EXPECT_FLOAT_EQ(b->GetTransform()->GetPosY(), c.by + c.sby * dY * k) << c.what;
    }
}

TEST_F(PhysicSystemTest, TwoBoxesStopTheAxesTowardsEachOther)
{
    // Two boxes do not exchange velocities. On each axis one box loses its speed and the other
    // keeps its own, and the axes are decided separately: with b to the right and above, a loses
    // vx and b loses vy.
    const struct Case {
        float bx, by;
        bool aStopsY, aStopsX;
    } cases[] = {{0.5f, 0.8f, true, true}, {-0.5f, -0.8f, false, false}, {0.5f, -0.8f, false, true}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        Entity* a = w.Make({.type = ColliderType::AABB, .frictionY = 1.0f});
        Entity* b = w.Make({.type = ColliderType::AABB, .x = c.bx, .y = c.by, .frictionY = 1.0f});
        // All four speeds are positive and different. The box on the left or above is thus the one
        // heading for the other, and a swapped or averaged velocity would show up as a wrong
        // number.
        a->GetRigidBody()->SetForce(ForceFor(1.0f), ForceFor(2.0f), 0.0f);
        b->GetRigidBody()->SetForce(ForceFor(3.0f), ForceFor(4.0f), 0.0f);
        w.Step();
        EXPECT_NEAR(a->GetRigidBody()->GetVelY(), c.aStopsY ? 0.0f : 2.0f, 1e-5f);
        EXPECT_NEAR(b->GetRigidBody()->GetVelY(), c.aStopsY ? 4.0f : 0.0f, 1e-5f);
        EXPECT_NEAR(a->GetRigidBody()->GetVelX(), c.aStopsX ? 0.0f : 1.0f, 1e-5f);
        EXPECT_NEAR(b->GetRigidBody()->GetVelX(), c.aStopsX ? 3.0f : 0.0f, 1e-5f);
    }
}

TEST_F(PhysicSystemTest, PenetratableOrTealChickPairsAreNotPushedButTouch)
{
    // One flag or tag on either side is enough to switch off both the push and the velocity
    // exchange for the pair. The contact is still recorded on both sides.
    const struct Case {
        const char* what;
        ColliderType type;
        bool penetratableA, penetratableB;
        const char* tagB;
    } cases[] = {
        {"first circle penetratable", ColliderType::Circle, true, false, ""},
        {"second circle penetratable", ColliderType::Circle, false, true, ""},
        {"teal chick circles", ColliderType::Circle, false, false, "GT_TealChicks"},
        {"penetratable boxes", ColliderType::AABB, false, true, ""},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        Entity* a = w.Make({.type = c.type, .x = 0.8f, .penetratable = c.penetratableA, .frictionY = 1.0f, .vx = 2.0f});
        Entity* b =
            w.Make({.type = c.type, .x = 0.0f, .tag = c.tagB, .penetratable = c.penetratableB, .frictionY = 1.0f});
        w.Step();
        EXPECT_FLOAT_EQ(a->GetTransform()->GetPosX(), 0.8f + 2.0f * kDt) << c.what;
        EXPECT_EQ(b->GetTransform()->GetPosX(), 0.0f) << c.what;
        EXPECT_EQ(a->GetRigidBody()->GetVelX(), 2.0f) << c.what;
        EXPECT_EQ(b->GetRigidBody()->GetVelX(), 0.0f) << c.what;
        EXPECT_TRUE(Touches(a, b) && Touches(b, a)) << c.what;
    }
}

// Two bodies on the same spot whose colliders are apart (by their offsets):
// the push has no direction, so they are not separated; before, the division
// by the zero distance left both positions NaN for good.
TEST_F(PhysicSystemTest, BodiesOnTheSameSpotStayFinite)
{
    // The collider centres are 0.2 apart while the transforms coincide, so the circles overlap
    // although the distance used for the push is 0. Equal velocities keep the transforms together
    // in each later step as well.
    Entity* a = world.Make({.offsetX = 0.1f, .frictionY = 1.0f, .vx = 1.0f});
    Entity* b = world.Make({.offsetX = -0.1f, .frictionY = 1.0f, .vx = 1.0f});
    world.Step();
    EXPECT_TRUE(Touches(a, b));
    for (int i = 0; i < 10; ++i) {
        world.Step();
        for (Entity* e : {a, b}) {
            ASSERT_TRUE(std::isfinite(e->GetTransform()->GetPosX()));
            ASSERT_TRUE(std::isfinite(e->GetTransform()->GetPosY()));
        }
    }
    // One step before the loop and ten inside it, each moving 1 x kDt. The full distance shows
    // that the contact neither slowed nor displaced the pair.
    EXPECT_NEAR(a->GetTransform()->GetPosX(), 11.0f * kDt, 1e-5f);
    EXPECT_EQ(a->GetTransform()->GetPosX(), b->GetTransform()->GetPosX());
}

// Moves 1000 ns each time it is read.
class TickingClock final : public platform::Clock {
public:
    // Returns the time after the increase, so two successive readings always differ by exactly
    // 1000 ns.
    std::int64_t NowNs() override { return m_now += 1000; }
    // Returns at once, so a wait on this clock neither blocks nor advances the time.
    void WaitUntil(std::int64_t) override {}

private:
    std::int64_t m_now = 0;
};

TEST_F(PhysicSystemTest, StepIsTimedUnderPhysicsInsideTheSceneSection)
{
    TickingClock clock;
    EngineTime* time = EngineTime::GetInstance();
    // EngineTime is a singleton that outlives this test, while the clock is a local. Being
    // declared after the clock, this guard is destroyed first and puts the system clock back while
    // the local one still exists.
    struct Restore {
        EngineTime* time;
        ~Restore() { time->SetClock(platform::SystemClock()); }
    } restore{time};
    time->SetClock(clock);

    // If this reads t, the step reads t + 1000 and t + 2000 and the end of the section reads t +
    // 3000. Physics then lasts 1000 ns and Scene 3000 ns, so timing the inner section must not
    // restart the outer one.
    time->StartSection();  // the scene manager's "Scene" section
    world.Step();          // two readings of its own
    time->EndSection("Scene");
    EXPECT_EQ(time->Timing("Physics"), 1000);
    EXPECT_EQ(time->Timing("Scene"), 3000) << "the scene section still spans the whole update";
    // The same 1000 ns, given in seconds.
    EXPECT_DOUBLE_EQ(time->GetPhysicsTime(), 1e-6);
}

TEST_F(PhysicSystemTest, UpdateWithoutEntityManagerDoesNothing)
{
    PhysicSystem physics;
    {
        // The fixture's world already exists, so the instance would not be null by itself.
        // Creating and destroying a second world leaves no manager registered, even though the
        // fixture's own is still alive.
        PhysicsWorld gone;  // its manager unregisters itself when destroyed
    }
    // Stops the test if a manager is still registered, since Update would then run normally and
    // the empty list would prove nothing.
    ASSERT_EQ(EntityManager::GetInstance(), nullptr);
    physics.Update();
    EXPECT_TRUE(physics.GetDynamicList().empty());
}

}  // namespace

TEST_F(PhysicSystemTest, IdsWrittenByScriptsDoNotMisleadThePairSearch)
{
    // Scripts may write Entity.Id; the step keys its tables by array slot.
    Entity* a = world.Make({.x = 0.0f});
    Entity* b = world.Make({.x = 0.8f});
    Entity* c = world.Make({.x = 20.0f});
    // One id far beyond the number of entities and two that are negative and equal: used as table
    // keys, the first would fall outside a table of three and the others would make b and c look
    // like the same entity.
    a->SetId(3000);
    b->SetId(-1);
    c->SetId(-1);
    world.Step(2);
    const auto& touchA = a->GetCollider()->GetTouchList();
    EXPECT_NE(std::find(touchA.begin(), touchA.end(), b), touchA.end());
    // c stands 20 away and shares its id with b, so an entry here would mean that b's contact had
    // been credited to it.
    EXPECT_TRUE(c->GetCollider()->GetTouchList().empty());
    // Ending a contact must work with the changed ids too: b is moved 10 from both a and c, and
    // a's list has to be empty after one step.
    b->GetTransform()->SetPosition(10.0f, 0.0f, 0.0f);
    world.Step();
    EXPECT_TRUE(a->GetCollider()->GetTouchList().empty());
}
