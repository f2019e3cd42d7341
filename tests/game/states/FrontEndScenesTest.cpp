// The five front-end scenes, each read by name through the real scene manager
// with its real textures, and the pieces the screens look up in them.
#include <cmath>

#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/physics/Collider.h"
#include "game/common/EntityQueries.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;

namespace {

// The camera at zoom 5 shows y from -5 to 5 around it.
constexpr float kViewHalfHeight = 5.0f;

// Every test enters one state through EnterCleanly and then looks at the scene as loaded, before
// any frame of the test's own could move a piece.
class FrontEndScenes : public ScreenFixture {
protected:
    // Enters the state: its scene loads with every texture it names found.
    void EnterCleanly(int state)
    {
        ExpectStateEntersCleanly(h, state);
        // A fatal check inside a called function leaves just that function, so the failure has to
        // be asked for here before the entities are touched.
        if (HasFatalFailure()) return;
        // The scenes must keep their camera in entity slot 0, which is where this looks for it.
        const ENGINE::Entity& camera = *h.Entities().GetEntity(0);
        EXPECT_TRUE(camera.IsActive());
        ASSERT_NE(camera.GetCamera(), nullptr);
        EXPECT_EQ(camera.GetCamera()->GetZoom(), 5.0f);
        EXPECT_EQ(Camera().GetPosX(), 0.0f);
        EXPECT_EQ(Camera().GetPosY(), 0.0f);
        for (ENGINE::Entity& e : h.Entities().GetEntities()) {
            // Entities without graphics, such as the cutscene's keyframes, have no texture to
            // check.
            if (!e.IsActive() || !e.GetGraphics()) continue;
            EXPECT_NE(e.GetGraphics()->GetTexture(), nullptr) << e.GetName() << ": " << e.GetGraphics()->GetTexName();
        }
    }

    // Looks at the height of the entity's centre and ignores its size and its X. That is enough to
    // tell pieces on the screen from pieces parked 10 below: a centre at Y 4.9 is in view, one at
    // 5.0 is not.
    static bool InView(const ENGINE::Entity& e) { return std::fabs(e.GetTransform()->GetPosY()) < kViewHalfHeight; }

    static void ExpectButton(const ENGINE::Entity* e, float width, float height)
    {
        // The pointer checks are fatal so that a missing piece reports itself instead of crashing
        // on the next line. They end this helper but not the calling test.
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->GetCollider(), nullptr) << e->GetTag();
        ASSERT_NE(e->GetRigidBody(), nullptr) << e->GetTag();
        EXPECT_FALSE(e->GetRigidBody()->IsDynamic()) << e->GetTag();
        const ENGINE::Collider* shape = e->GetCollider()->GetCollider();
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetType(), ENGINE::ColliderType::AABB);
        // Collider and picture must have the same width and height, so the area that reacts is the
        // area the player sees. Changing one in the scene means changing the other.
        EXPECT_FLOAT_EQ(e->GetCollider()->GetWidth(), width) << e->GetTag();
        EXPECT_FLOAT_EQ(e->GetCollider()->GetHeight(), height) << e->GetTag();
        EXPECT_FLOAT_EQ(e->GetTransform()->GetScaleX(), width) << e->GetTag();
        EXPECT_FLOAT_EQ(e->GetTransform()->GetScaleY(), height) << e->GetTag();
        EXPECT_EQ(e->GetGraphics()->GetLayerTypeNumber(), 4) << e->GetTag();
    }
};

}  // namespace

TEST_F(FrontEndScenes, SplashHasItsOneLogoEntity)
{
    EnterCleanly(GAME::GS_SPLASHSCREEN);
    const std::vector<ENGINE::Entity*> logos = GAME::FindEntitiesByTag("Splash");
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(logos[0]->GetGraphics()->GetTexName(), "Ostralogo_2");
    EXPECT_EQ(logos[0]->GetGraphics()->GetLayerTypeNumber(), 4);
}

TEST_F(FrontEndScenes, CutsceneHasTwentyOneKeyframesInSlotOrder)
{
    ASSERT_TRUE(h.StartGame());  // the splash brings in the cutscene's own pictures
    EnterCleanly(GAME::GS_CUTSCENE);
    const std::vector<ENGINE::Entity*> keyframes = GAME::FindEntitiesByTagPrefix("KF");
    // The cutscene collects its path by this prefix, so an unrelated tag beginning with KF would
    // slip into the camera's path as an extra point.
    ASSERT_EQ(keyframes.size(), 21u) << "no other tag begins with KF";
    for (size_t k = 0; k < keyframes.size(); ++k) {
        const ENGINE::Entity& kf = *keyframes[k];
        // Numbers below 10 carry a zero, so index 9 is KF09 and index 10 is KF10. The slot order
        // matches the order of the path.
        EXPECT_EQ(kf.GetTag(), (k < 10 ? "KF0" : "KF") + std::to_string(k));
        // A keyframe is a bare position: component type 0 must be present and each other type
        // absent, so it neither draws nor collides.
        for (int t = 0; t < ENGINE::kComponentTypeCount; ++t)
            EXPECT_EQ(kf.GetComponent(ENGINE::ComponentType(t)) != nullptr, t == 0) << kf.GetTag() << " " << t;
    }
    for (int panel = 1; panel <= 6; ++panel)
        EXPECT_NE(GAME::FindEntityByName("Panel" + std::to_string(panel)), nullptr) << panel;
}

TEST_F(FrontEndScenes, MainMenuShowsItsButtonsAndHidesTheQuestionTenBelow)
{
    EnterCleanly(GAME::GS_MAINMENU);
    for (const char* tag : {"ButtonStart", "ButtonHow", "ButtonOption", "ButtonCredit", "ButtonQuit"}) {
        ExpectButton(Tagged(tag), 3.7f, 0.9f);
        EXPECT_TRUE(InView(*Tagged(tag))) << tag;
    }
    // The question's two buttons are wider than the menu's and start out of view with the question
    // picture, so they are checked for size here and for place below.
    for (const char* tag : {"ButtonYes", "ButtonNo"}) ExpectButton(Tagged(tag), 4.75f, 0.9f);
    for (const char* tag : {"ButtonYes", "ButtonNo", "QuitConfirm"}) {
        ENGINE::Entity* e = Tagged(tag);
        ASSERT_NE(e, nullptr) << tag;
        EXPECT_FALSE(InView(*e)) << tag;
        // Moves the piece in the loaded scene to prove that the 10 units are enough: its Y must
        // start between 5 and 15 for both checks to hold.
        e->GetTransform()->SetPosY(e->GetTransform()->GetPosY() - 10.0f);
        EXPECT_TRUE(InView(*e)) << tag << " shows 10 up";
    }
}

TEST_F(FrontEndScenes, HowToPlayHasPageOneInViewAndPageTwoTenBelow)
{
    EnterCleanly(GAME::GS_HOWTOPLAY);
    ASSERT_NE(Tagged("HowPage1"), nullptr);
    ASSERT_NE(Tagged("HowPage2"), nullptr);
    EXPECT_EQ(Tagged("HowPage1")->GetTransform()->GetPosY(), 0.0f);
    // Page two waits exactly one full view height below page one, since the view spans 10 units
    // from -5 to 5.
    EXPECT_EQ(Tagged("HowPage2")->GetTransform()->GetPosY(), 10.0f);
    EXPECT_EQ(Tagged("HowPage1")->GetGraphics()->GetTexName(), "HowtoPlay_Game");
    EXPECT_EQ(Tagged("HowPage2")->GetGraphics()->GetTexName(), "HowtoPlay_Controls");
}

TEST_F(FrontEndScenes, CreditsShowsPageOneOnItsOneEntity)
{
    EnterCleanly(GAME::GS_CREDIT);
    // The count is fatal because the next line uses the entity found by this tag, and with two of
    // them it would be unclear which one is meant.
    ASSERT_EQ(GAME::FindEntitiesByTag("Credit").size(), 1u);
    EXPECT_EQ(Tagged("Credit")->GetGraphics()->GetTexName(), "Creditscreen_1");
}
