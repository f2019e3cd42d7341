// Constructor, Reset and EntityManager::ResetEntity each restore their own
// defaults; these tests hold the three side by side.
#include <gtest/gtest.h>

#include "EcsFixture.h"

using namespace ENGINE;
using testsupport::EcsWorld;

namespace {

// The what label names the vector in a failure message, since the reported line lies in this
// helper and not in the calling test.
void ExpectVector(const Vector2D& v, float x, float y, float z, const char* what)
{
    EXPECT_FLOAT_EQ(v.X, x) << what;
    EXPECT_FLOAT_EQ(v.Y, y) << what;
    EXPECT_FLOAT_EQ(v.Z, z) << what;
}

// The eight floats are four corner pairs; {1, 1, 1, 0, 0, 0, 0, 1} spans the whole texture, from 0
// to 1 on both axes.
void ExpectTexCoords(const ECSAnimator& a, std::array<float, 8> expected)
{
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(a.GetTexCoords()[i], expected[i]) << "coordinate " << i;
}

// Checks the type tag and the real class separately: a wrong tag fails the expectation, a wrong
// class gives null. Callers must assert that the result is not null before reading the shape. The
// pointer still belongs to the collider.
template <class Shape>
const Shape* ShapeAs(const ECSCollider& c, ColliderType type)
{
    EXPECT_EQ(c.GetCollider()->GetType(), type);
    return dynamic_cast<const Shape*>(c.GetCollider());
}

}  // namespace

// The pools hold a record for an entity id even when the entity has no such component, so the
// constructor's values are read straight from the pool, while GetRigidBody on the same entity
// gives null.
TEST_F(EcsWorld, FreshRecordsHoldTheConstructorDefaultsWhetherAttachedOrNot)
{
    const int id = 17;  // entity 17 has no components at all
    EXPECT_EQ(entities.GetEntity(id)->GetRigidBody(), nullptr);

    const ECSRigidBody& r = components.Pool<ECSRigidBody>()[id];
    EXPECT_FALSE(r.HasGravity());
    EXPECT_EQ(r.GetMass(), 1.0f);
    ExpectVector(r.GetFriction(), 0, 0.99f, 0, "friction");
    ExpectVector(r.GetVelocity(), 0, 0, 0, "velocity");
    EXPECT_FALSE(r.IsDynamic());

    const ECSTransform& t = components.Pool<ECSTransform>()[id];
    ExpectVector(t.GetScale(), 1, 1, 0, "scale");

    const ECSGraphics& g = components.Pool<ECSGraphics>()[id];
    EXPECT_EQ(g.GetTexName(), "NONE");
    EXPECT_EQ(g.GetTexture(), nullptr);
    EXPECT_EQ(g.GetTextureWidth(), 0);
    EXPECT_EQ(g.GetLayerType(), LayerType::DEFAULT);
    ExpectVector(g.GetRGB(), 1, 1, 1, "tint");

    const ECSCollider& c = components.Pool<ECSCollider>()[id];
    EXPECT_EQ(c.GetWidth(), 1.0f);
    EXPECT_EQ(c.GetHeight(), 1.0f);
    EXPECT_EQ(c.GetDebugTexName(), "BoundingCircle");
    // A new collider holds a circle whose radius 0.5 is half its width of 1. Both kinds of reset
    // leave a box instead, as the next two tests check.
    const auto* circle = ShapeAs<Collider_Circle>(c, ColliderType::Circle);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRadius(), 0.5f);

    const ECSCamera& cam = components.Pool<ECSCamera>()[id];
    EXPECT_EQ(cam.GetZoom(), 5.0f);
    EXPECT_FALSE(cam.IsMain());
    ExpectVector(cam.GetColor(), 0.2f, 0.3f, 0.3f, "clear colour");

    const ECSText& text = components.Pool<ECSText>()[id];
    // The text is one NUL character, so its length is 1 and a comparison with an empty string
    // would fail.
    EXPECT_EQ(text.GetInput(), std::string(1, '\0'));
    EXPECT_EQ(text.GetSize(), 1.0f);

    const ECSAnimator& a = components.Pool<ECSAnimator>()[id];
    // Loop, time and both offsets differ from what Reset gives: here true, 0.1 and 0, there false,
    // 0 and 1.
    EXPECT_TRUE(a.GetLoop());
    EXPECT_FLOAT_EQ(a.GetTime(), 0.1f);
    EXPECT_EQ(a.GetTextureOffsetX(), 0.0f);
    EXPECT_EQ(a.GetTextureOffsetY(), 0.0f);
    EXPECT_EQ(a.GetTotalFrames(), 1);
    ExpectTexCoords(a, {1, 1, 1, 0, 0, 0, 0, 1});

    const ECSScript& s = components.Pool<ECSScript>()[id];
    EXPECT_TRUE(s.GetScripts().empty());
    EXPECT_EQ(s.GetScriptId(), 0);
    EXPECT_EQ(components.Pool<ECSAI>()[id].GetValue(), 0.0f);
}

// Starts from an entity whose components hold values other than the defaults, so a field that
// Reset skips shows its old value. Several expectations below pin such skipped fields on purpose;
// a Reset that cleared more would fail them.
TEST_F(EcsWorld, ResetGivesEachComponentItsResetDefaults)
{
    Entity* e = Dirty();
    // Goes through the component types by number, so their values must run from 0 without a gap.
    // The result is used without a null check: Dirty has to attach one of each type.
    for (int t = 0; t < kComponentTypeCount; ++t) e->GetComponent(static_cast<ComponentType>(t))->Reset();

    ExpectVector(e->GetTransform()->GetPosition(), 0, 0, 0, "position");
    ExpectVector(e->GetTransform()->GetRotation(), 0, 0, 0, "rotation");
    ExpectVector(e->GetTransform()->GetScale(), 1, 1, 0, "scale");

    const ECSGraphics& g = *e->GetGraphics();
    EXPECT_EQ(g.GetTexName(), "NONE");
    EXPECT_FALSE(g.GetFlipX());
    EXPECT_EQ(g.GetZIndex(), 0);
    EXPECT_EQ(g.GetLayerType(), LayerType::DEFAULT);
    ExpectVector(g.GetRGB(), 1, 1, 1, "tint");
    EXPECT_EQ(g.GetTextureWidth(), 32) << "no texture named NONE: the size stays";

    const ECSRigidBody& r = *e->GetRigidBody();
    EXPECT_TRUE(r.HasGravity()) << "Reset leaves the gravity flag";
    EXPECT_EQ(r.GetMass(), 1.0f);
    ExpectVector(r.GetFriction(), 0, 0.99f, 0, "friction");
    ExpectVector(r.GetResultantForce(), 0, 0, 0, "resultant");
    EXPECT_FALSE(r.IsDynamic());

    const ECSCollider& c = *e->GetCollider();
    // Zero, where the constructor gives 1: a collider that has been reset has no extent until a
    // size is set.
    EXPECT_EQ(c.GetWidth(), 0.0f);
    EXPECT_EQ(c.GetOffsetY(), 0.0f);
    EXPECT_EQ(c.GetRotation(), 0.0f);
    EXPECT_FALSE(c.IsPenetratable());
    EXPECT_EQ(c.GetDebugTexName(), "BoundingBox") << "unchanged";
    EXPECT_EQ(c.GetTouchList().size(), 1u) << "unchanged";
    // The size is held twice, in the component and in its shape, and both must come back to zero.
    const auto* box = ShapeAs<Collider_AABB>(c, ColliderType::AABB);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetWidth(), 0.0f);
    ExpectVector(box->GetCenter(), 0, 0, 0, "box centre");

    EXPECT_EQ(e->GetCamera()->GetZoom(), 1.0f) << "not the constructor's 5.0";
    EXPECT_FALSE(e->GetCamera()->IsMain());
    // One space, not the constructor's NUL character, and size 10 instead of 1.
    EXPECT_EQ(e->GetText()->GetInput(), " ");
    EXPECT_EQ(e->GetText()->GetSize(), 10.0f);

    const ECSAnimator& a = *e->GetAnimator();
    EXPECT_FALSE(a.GetLoop());
    EXPECT_EQ(a.GetTime(), 0.0f);
    EXPECT_EQ(a.GetTextureOffsetX(), 1.0f);
    EXPECT_EQ(a.GetTextureOffsetY(), 1.0f);
    EXPECT_EQ(a.GetWidth(), 1);
    EXPECT_EQ(a.GetTotalFrames(), 1);
    EXPECT_EQ(a.GetFrameCounter(), 0);
    // The timer, the missing frame count and the row flag keep the values they had before Reset;
    // ResetEntity below clears the first two.
    EXPECT_FLOAT_EQ(a.GetTimer(), 0.3f) << "unchanged";
    EXPECT_EQ(a.GetMissingFrames(), 1) << "unchanged";
    EXPECT_TRUE(a.GetRowFlag()) << "unchanged";
    ExpectTexCoords(a, {1, 1, 1, 0, 0, 0, 0, 1});

    // Asserted, not expected: the test stops here if the script list has changed.
    ASSERT_EQ(e->GetScript()->GetScripts().size(), 1u) << "script Reset does nothing";
    EXPECT_EQ(e->GetScript()->GetScriptId(), 4);
    EXPECT_EQ(e->GetAI()->GetValue(), 2.0f) << "AI Reset does nothing";
}

// ResetEntity does not simply call each component's Reset: it clears the gravity flag and the
// animator's timer, which Reset keeps, and leaves the collider's rotation and the camera, which
// Reset changes.
TEST_F(EcsWorld, ResetEntityHasDefaultsOfItsOwn)
{
    Entity* e = Dirty();
    entities.ResetEntity(e);

    EXPECT_TRUE(e->IsActive());
    EXPECT_EQ(e->GetName(), "New Entity");
    EXPECT_EQ(e->GetTag(), "");
    // The components stay attached; only their values go back. The checks below read them through
    // these same pointers.
    for (int t = 0; t < kComponentTypeCount; ++t) EXPECT_NE(e->GetComponent(static_cast<ComponentType>(t)), nullptr);

    ExpectVector(e->GetTransform()->GetPosition(), 0, 0, 0, "position");
    ExpectVector(e->GetTransform()->GetScale(), 1, 1, 0, "scale");

    const ECSGraphics& g = *e->GetGraphics();
    EXPECT_FALSE(g.GetFlipY());
    EXPECT_EQ(g.GetLayerType(), LayerType::DEFAULT);
    EXPECT_EQ(g.GetZIndex(), 0);
    ExpectVector(g.GetRGB(), 1, 1, 1, "tint");
    EXPECT_EQ(g.GetTextureHeight(), 64) << "texture size left alone";

    const ECSRigidBody& r = *e->GetRigidBody();
    EXPECT_FALSE(r.HasGravity()) << "ResetEntity clears what Reset keeps";
    EXPECT_EQ(r.GetMass(), 1.0f);
    ExpectVector(r.GetVelocity(), 0, 0, 0, "velocity");
    ExpectVector(r.GetForce(), 0, 0, 0, "force");
    ExpectVector(r.GetFriction(), 0, 0.99f, 0, "friction");
    EXPECT_FALSE(r.IsDynamic());

    const ECSCollider& c = *e->GetCollider();
    EXPECT_EQ(c.GetWidth(), 0.0f);
    EXPECT_EQ(c.GetHeight(), 0.0f);
    EXPECT_EQ(c.GetOffsetX(), 0.0f);
    ExpectVector(c.GetGlobalPosition(), 0, 0, 0, "global position");
    // The component keeps its 30 degrees while the box inside it goes to 0, so the two rotations
    // disagree after ResetEntity. Reset sets the component's value to 0 as well.
    EXPECT_EQ(c.GetRotation(), 30.0f) << "ResetEntity leaves the rotation value";
    EXPECT_EQ(c.GetTouchList().size(), 1u);
    const auto* box = ShapeAs<Collider_AABB>(c, ColliderType::AABB);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetHeight(), 0.0f);
    EXPECT_EQ(box->GetRotation(), 0.0f);

    const ECSAnimator& a = *e->GetAnimator();
    EXPECT_FALSE(a.GetLoop());
    EXPECT_EQ(a.GetWidth(), 1);
    EXPECT_EQ(a.GetHeight(), 1);
    EXPECT_EQ(a.GetTotalFrames(), 1);
    EXPECT_EQ(a.GetTextureOffsetX(), 1.0f);
    EXPECT_EQ(a.GetTime(), 0.0f);
    // These were 0.3 and 1 before the call, the values that the Reset test finds unchanged.
    EXPECT_EQ(a.GetTimer(), 0.0f) << "unlike Reset";
    EXPECT_EQ(a.GetMissingFrames(), 0) << "unlike Reset";
    EXPECT_EQ(a.GetFrameCounter(), 0);
    EXPECT_TRUE(a.GetRowFlag()) << "left alone";
    ExpectTexCoords(a, {1, 1, 1, 0, 0, 0, 0, 1});

    // Camera, text, script and AI records are not touched.
    EXPECT_EQ(e->GetCamera()->GetZoom(), 7.0f);
    // Reset would have cleared this flag, set the zoom to 1 and the text to a single space, so
    // these checks tell the two paths apart. Script and AI records come through both unchanged.
    EXPECT_TRUE(e->GetCamera()->IsMain());
    EXPECT_EQ(e->GetText()->GetInput(), "Hi");
    EXPECT_EQ(e->GetScript()->GetScripts().size(), 1u);
    EXPECT_EQ(e->GetAI()->GetValue(), 2.0f);
}
