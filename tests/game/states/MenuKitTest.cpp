// The screens' shared kit: lookups over the active entities, group moves,
// the highlight, player keys and menu sounds.
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/graphics/GraphicManager.h"
#include "game/common/EntityHelpers.h"
#include "game/common/EntityQueries.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;
using ENGINE::ComponentType;

namespace {

// Adds one builder to the shared screen fixture, so each test starts with no menu pieces of its
// own and makes just the entities its lookup, move or highlight has to find.
class MenuKit : public ScreenFixture {
protected:
    // Makes a drawable entity with a name, a tag and a height. The collider is optional because
    // ApplyHighlight can be told to touch only entities that have one, and a test needs both sorts
    // under one tag.
    ENGINE::Entity* Piece(const std::string& name, const std::string& tag, float y, bool collider = false)
    {
        ENGINE::Entity* e =
            collider
                ? GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER})
                : GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::GRAPHICS});
        e->SetName(name);
        e->SetTag(tag);
        e->GetTransform()->SetPosition(1.0f, y, 0.0f);
        return e;
    }
};

}  // namespace

TEST_F(MenuKit, LookupsSeeActiveEntitiesInSlotOrder)
{
    ENGINE::Entity* a = Piece("A", "KF01", 0.0f);
    ENGINE::Entity* gone = Piece("B", "KF00", 0.0f);
    ENGINE::Entity* c = Piece("C", "KF00", 0.0f);
    ENGINE::Entity* d = Piece("A", "K", 0.0f);
    // B shares the tag KF00 with C and sits in an earlier slot, so a lookup that ignored the
    // active flag would return it first.
    h.Entities().DeleteEntity(gone);

    EXPECT_EQ(GAME::FindEntitiesByTag("KF00"), std::vector<ENGINE::Entity*>{c});
    EXPECT_EQ(GAME::FindEntitiesByTagPrefix("KF"), (std::vector<ENGINE::Entity*>{a, c})) << "slot order, not tag order";
    // The prefix K takes KF01, KF00 and the bare K, so a tag equal to its prefix counts too: a, c
    // and d make 3.
    EXPECT_EQ(GAME::FindEntitiesByTagPrefix("K").size(), 3u);
    EXPECT_TRUE(GAME::FindEntitiesByTag("kf00").empty()) << "tags compare exactly";
    EXPECT_EQ(GAME::FindEntityByName("A"), a) << "the first of that name";
    EXPECT_EQ(GAME::FindEntityByName("B"), nullptr) << "a deleted entity is not found";
    (void)d;
}

TEST_F(MenuKit, AGroupMoveShiftsEveryTaggedPieceAndCanStepPhysicsAfterEach)
{
    ENGINE::Entity* yes = Piece("Yes", "PYes", 2.0f);
    ENGINE::Entity* no = Piece("No", "PNo", 3.0f);
    ENGINE::Entity* other = Piece("Other", "POther", 4.0f);
    // Carries no menu tag, so no group move shifts it; its speed alone tells how many physics
    // steps have run.
    ENGINE::Entity* faller = GAME::CreateEntityWith({ComponentType::TRANSFORM, ComponentType::COLLIDER});
    faller->GetRigidBody()->SetDynamic(true);
    faller->GetRigidBody()->SetGravity(true);

    // The shift is 10: Yes goes from 2 to 12 and No from 3 to 13, while POther is not in the list
    // and stays at 4.
    GAME::MoveGroup({"PYes", "PNo"}, GAME::kMenuShift);
    EXPECT_EQ(yes->GetTransform()->GetPosY(), 12.0f);
    EXPECT_EQ(no->GetTransform()->GetPosY(), 13.0f);
    EXPECT_EQ(other->GetTransform()->GetPosY(), 4.0f);
    EXPECT_EQ(faller->GetRigidBody()->GetVelocity().Y, 0.0f) << "no physics step";

    // The negated shift brings both pieces back exactly. The last argument asks for a physics step
    // after each piece, so two moved pieces give the faller two steps of gravity.
    GAME::MoveGroup({"PYes", "PNo"}, -GAME::kMenuShift, true);
    EXPECT_EQ(yes->GetTransform()->GetPosY(), 2.0f);
    EXPECT_EQ(no->GetTransform()->GetPosY(), 3.0f);
    ENGINE::Vector2D twoSteps = faller->GetRigidBody()->GetVelocity();
    EXPECT_GT(twoSteps.Y, 0.0f) << "gravity ran";

    // The same fall with one step: less speed than after the two steps above.
    faller->GetRigidBody()->SetVelocity(0.0f, 0.0f, 0.0f);
    // A shift of zero still counts as a move, so one piece gives one step without changing its
    // place.
    GAME::MoveGroup({"PYes"}, 0.0f, true);
    EXPECT_LT(faller->GetRigidBody()->GetVelocity().Y, twoSteps.Y) << "one step per moved piece";
}

TEST_F(MenuKit, TheHighlightMarksTheSelectedItemOnlyInTheGameView)
{
    constexpr GAME::MenuScale kNormal{2.0f, 1.0f}, kSelected{2.5f, 1.5f};
    const GAME::MenuItem items[] = {{"One", 0, kNormal, kSelected}, {"Two", 1, kNormal, kSelected}};
    ENGINE::Entity* one = Piece("1", "One", 0.0f, true);
    ENGINE::Entity* two = Piece("2", "Two", 1.0f, true);
    ENGINE::Entity* bare = Piece("3", "Two", 2.0f);

    // With the last argument true, only entities with a collider are marked. The bare piece shares
    // the tag Two with the selected item, yet keeps its scale of 1.
    GAME::ApplyHighlight(items, 1, true);
    EXPECT_TRUE(IsWhite(*one));
    EXPECT_EQ(one->GetTransform()->GetScaleX(), 2.0f);
    EXPECT_TRUE(IsGold(*two));
    EXPECT_EQ(two->GetTransform()->GetScaleY(), 1.5f);
    EXPECT_EQ(bare->GetTransform()->GetScaleX(), 1.0f) << "collider-only leaves a bare piece alone";

    GAME::ApplyHighlight(items, 1, false);
    EXPECT_TRUE(IsGold(*bare));

    // Selecting item 0 would turn Two white if the call had any effect, so gold left over from the
    // call before proves that it did nothing.
    h.Engine().m_graphicManager->m_gameFullscreen = false;
    GAME::ApplyHighlight(items, 0, false);
    EXPECT_TRUE(IsGold(*two)) << "nothing changes under the editor";
}

TEST_F(MenuKit, APlayersKeysFollowTheirSchemeAndABadSchemeGivesKeyZero)
{
    using ENGINE::InputAction;
    EXPECT_EQ(GAME::PlayerKey(0, InputAction::Attack), 'F');
    EXPECT_EQ(GAME::PlayerKey(1, InputAction::Attack), VK::OemSlash);
    EXPECT_EQ(GAME::PlayerKey(3, InputAction::Special), VK::Numpad0 + 9);

    // A scheme of -1 names no key set. The log is emptied so that the checks below see only what
    // these calls write.
    h.Engine().m_inputSystem->GetControllerSystem()->PlayerSchemes()[0] = -1;
    ENGINE::EngineLog.clear();
    EXPECT_EQ(GAME::PlayerKey(0, InputAction::Up), 0);
    EXPECT_TRUE(ENGINE::EngineLog.empty()) << "only Attack and Down are reported";
    EXPECT_EQ(GAME::PlayerKey(0, InputAction::Attack), 0);
    EXPECT_EQ(GAME::PlayerKey(0, InputAction::Down), 0);
    EXPECT_EQ(ENGINE::EngineLog, (std::vector<std::string>{"CONT_SYS::_BASICATTACK_BAD_CONFIG_VALUE",
                                                           "CONT_SYS::_DOWN_BAD_CONFIG_VALUE"}));
}

TEST_F(MenuKit, KeyTestsReadThisFrameAndTheLast)
{
    // Press lasts one frame: down now and up before is pressed, up now and down before is
    // released.
    h.Press('Q');
    h.Run(1);
    EXPECT_TRUE(GAME::KeyPressed('Q'));
    EXPECT_FALSE(GAME::KeyHeld('Q'));
    h.Run(1);
    EXPECT_TRUE(GAME::KeyReleased('Q'));
    h.Hold('Q');
    // The first frame of a hold still reads as a press; it takes the second, with the key down in
    // both, to read as held.
    h.Run(2);
    EXPECT_TRUE(GAME::KeyHeld('Q'));
    EXPECT_FALSE(GAME::KeyPressed('Q'));
}

TEST_F(MenuKit, AMenuSoundCanBeLoadedFirstAndKeptChannelsStartUnplayed)
{
    EXPECT_FALSE(h.Audio().IsPlaying(GAME::kNoChannel));
    EXPECT_EQ(GAME::MenuMusicChannel, GAME::kNoChannel);
    EXPECT_EQ(GAME::CutsceneMusicChannel, GAME::kNoChannel);
    // The second argument loads the sound before playing it, so the test needs no load of its own.
    const int id = GAME::PlayMenuSound("SFX_O_Tock", true);
    EXPECT_TRUE(h.Audio().IsPlaying(id));
    EXPECT_EQ(h.Sounds().back().name, "SFX_O_Tock");
}
