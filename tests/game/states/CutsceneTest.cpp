// The cutscene: the camera flies along the scene's keyframes for 34 seconds
// with a skip button in its corner, then the main menu; a skip leaves at once.
#include <cmath>

#include "engine/audio/AudioManager.h"
#include "game/common/EntityQueries.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;

namespace {

struct Point {
    float x, y;
};

// Start is kept apart from SetUp so that a test can do something before the cutscene begins, as
// the one that first plays another sound does.
class CutsceneRun : public ScreenFixture {
protected:
    // Through the splash, whose Load brings in the cutscene's pictures and music.
    void Start()
    {
        ASSERT_TRUE(h.StartGame());
        GAME::RequestState(GAME::GS_CUTSCENE);
        ASSERT_TRUE(h.FollowRequest());
        ASSERT_EQ(h.CurrentScene(), "Cutscene");
        // Copies the positions in tag order instead of keeping the entities, so a test can delete
        // keyframes and still compare with where they were.
        for (ENGINE::Entity* kf : GAME::FindEntitiesByTagPrefix("KF"))
            keyframes.push_back({kf->GetTransform()->GetPosX(), kf->GetTransform()->GetPosY()});
        button = GAME::FindEntityByName("SkipButton");
        ASSERT_NE(button, nullptr);
    }

    Point CameraAt() { return {Camera().GetPosX(), Camera().GetPosY()}; }
    // Exact comparison on purpose: it tells a camera placed on the keyframe from one that is
    // merely near it. The index is not checked, so make sure that many keyframes were found.
    bool OnKeyframe(int k) { return CameraAt().x == keyframes[size_t(k)].x && CameraAt().y == keyframes[size_t(k)].y; }

    // The camera in each frame run.
    std::vector<Point> Path(int frames)
    {
        std::vector<Point> path;
        // Stops when the state runs no more frames. The frame that requests the main menu is still
        // recorded, so a full film gives 2041 entries, and frame f is at index f - 1.
        for (int i = 0; i < frames && h.RunState(1) == 1; ++i) {
            path.push_back(CameraAt());
            EXPECT_EQ(Camera().GetPosZ(), 0.0f) << "frame " << h.StateFrame();
        }
        return path;
    }

    // The skip button an Init after the first made.
    ENGINE::Entity* LaterButton()
    {
        // The button from the first Init still exists after a restart, so the new one is found as
        // the GT_UI entity that is not the remembered one.
        for (ENGINE::Entity* e : GAME::FindEntitiesByTag("GT_UI"))
            if (e != button) return e;
        ADD_FAILURE() << "no second skip button";
        // ADD_FAILURE does not end the test, so the old button is returned to give the caller a
        // pointer it can use.
        return button;
    }

    std::vector<Point> keyframes;
    ENGINE::Entity* button = nullptr;
};

class Cutscene : public CutsceneRun {
protected:
    void SetUp() override { Start(); }
};

}  // namespace

TEST_F(Cutscene, TheFilmRunsThirtyFourSecondsThenTheMainMenu)
{
    // 34 seconds at 60 frames a second are 2040 frames, and the film ends once its timer is above
    // 34, one frame later. 3000 is just an upper limit for a film that does not end.
    EXPECT_EQ(h.RunState(3000), 2041) << "the float timer first tops 34 in frame 2041";
    EXPECT_EQ(h.RequestedState(), GAME::GS_MAINMENU);
    EXPECT_EQ(h.RequestedScene(), "MainMenu");
}

TEST_F(Cutscene, TheCameraFollowsThePath)
{
    ASSERT_EQ(keyframes.size(), 21u);
    EXPECT_TRUE(OnKeyframe(0)) << "Init puts the camera on keyframe 0";
    const std::vector<Point> path = Path(2041);
    ASSERT_EQ(path.size(), 2041u);
    auto at = [&](int frame) { return path[size_t(frame - 1)]; };
    auto same = [](Point a, Point b) { return a.x == b.x && a.y == b.y; };

    // Times turn into frames at 60 a second: the first hold of 2.0 s is frames 1 to 120, and the
    // first move shows in frame 121.
    for (int f = 1; f <= 120; ++f) EXPECT_TRUE(same(at(f), keyframes[0])) << "frame " << f;
    EXPECT_FALSE(same(at(121), keyframes[0])) << "the first move starts at 2.0 s";
    // Holds: 2.5-4.5 s and 31-34 s.
    for (int f = 151; f <= 270; ++f) EXPECT_TRUE(same(at(f), at(150))) << "frame " << f;
    // 31 s is frame 1860, where the last move has ended, so each later frame must equal it
    // exactly.
    for (int f = 1861; f <= 2041; ++f) EXPECT_TRUE(same(at(f), at(1860))) << "frame " << f;
    // 21.5-22.5 s: placed on keyframe 16 in every frame; the hold after keeps it.
    EXPECT_FALSE(same(at(1290), keyframes[16]));
    // Frames 1291 to 1350 are the placed second and 1351 to 1380 the hold up to 23.0 s. Both show
    // the same point, so one loop covers them.
    for (int f = 1291; f <= 1380; ++f) EXPECT_TRUE(same(at(f), keyframes[16])) << "frame " << f;
    EXPECT_FALSE(same(at(1381), keyframes[16])) << "the move to keyframe 17 starts at 23.0 s";
}

TEST_F(Cutscene, EachHoldFramesAPictureSquarely)
{
    // The frames just before a move starts, and the picture the camera holds on.
    const struct {
        // The last frame of each hold, counted from 1. Panel2, for example, is held until 4.5 s,
        // which is frame 270, and the camera leaves it in frame 271.
        int frame;
        const char* picture;
        float dx, dy;
    } holds[] = {
        {120, "Panel1", 0, 0}, {270, "Panel2", 0, 0},  {420, "Panel3", 0, 0},     {540, "Panel4", 0, 0},
        {720, "Panel5", 0, 0}, {1110, "Panel6", 0, 0}, {2041, "FinaleSky", 0, 0},
    };
    const std::vector<Point> path = Path(2041);
    for (const auto& hold : holds) {
        const ENGINE::Entity* picture = GAME::FindEntityByName(hold.picture);
        ASSERT_NE(picture, nullptr) << hold.picture;
        const Point at = path[size_t(hold.frame - 1)];
        EXPECT_NEAR(at.x, picture->GetTransform()->GetPosX(), 0.01f) << hold.picture;
        EXPECT_NEAR(at.y, picture->GetTransform()->GetPosY(), 0.01f) << hold.picture;
    }
}

TEST_F(Cutscene, TheSkipButtonSitsInTheCamerasCornerAtItsSize)
{
    EXPECT_EQ(button->GetTag(), "GT_UI");
    ASSERT_NE(button->GetGraphics(), nullptr);
    EXPECT_EQ(button->GetGraphics()->GetTexName(), "SKIP BUTTON");
    EXPECT_NE(button->GetGraphics()->GetTexture(), nullptr) << "loaded by the splash";
    EXPECT_EQ(button->GetGraphics()->GetLayerTypeNumber(), 4);
    EXPECT_EQ(button->GetGraphics()->GetZIndex(), 9);
    EXPECT_TRUE(IsWhite(*button));
    for (int frames : {1, 200, 700, 1300, 1800}) {
        // The list holds frame numbers since the state began, not lengths, so the loop runs just
        // the difference: from frame 1 to 200 it runs 199. The numbers must therefore rise.
        h.RunState(frames - h.StateFrame());
        EXPECT_FLOAT_EQ(button->GetTransform()->GetPosX(), Camera().GetPosX() + 5.2f) << frames;
        EXPECT_FLOAT_EQ(button->GetTransform()->GetPosY(), Camera().GetPosY() - 3.5f) << frames;
        EXPECT_FLOAT_EQ(button->GetTransform()->GetScaleX(), 3.0f);
        EXPECT_FLOAT_EQ(button->GetTransform()->GetScaleY(), 0.7f);
    }
    // It keeps its size on screen when the camera's scale changes.
    Camera().SetScale(2.0f, 0.5f, 0.0f);
    // The button takes up the new scale in the next frame. Its size is its base size times the
    // camera's scale: 3.0 x 2.0 = 6.0 wide and 0.7 x 0.5 = 0.35 high.
    h.RunState(1);
    EXPECT_FLOAT_EQ(button->GetTransform()->GetScaleX(), 6.0f);
    EXPECT_FLOAT_EQ(button->GetTransform()->GetScaleY(), 0.35f);
}

TEST_F(Cutscene, Player1sAttackEnterOrEscapeSkipsInTheFirstFrame)
{
    for (const int key : {int('F'), int(VK::Return), int(VK::Escape)}) {
        SCOPED_TRACE(key);
        h.Restart();  // Free, then Init on the same scene
        h.Press(key);
        // Up to ten frames are allowed, yet one must do: the skip is read in the first frame, with
        // no opening pause.
        EXPECT_EQ(h.RunState(10), 1);
        EXPECT_EQ(h.RequestedState(), GAME::GS_MAINMENU);
        EXPECT_EQ(h.RequestedScene(), "MainMenu");
    }
}

TEST_F(Cutscene, TheMusicStartsOnceAndFreeStopsIt)
{
    const std::vector<std::string> sounds = SoundsSince(-1);
    EXPECT_EQ(Count(sounds, "Music_Cinematic_Full"), 1);
    // Takes the latest sound started as the music, so this must be read before any key makes
    // another sound.
    const int music = h.Sounds().back().id;
    EXPECT_TRUE(h.Audio().IsPlaying(music));

    h.Press(VK::Escape);
    h.RunState(1);
    // Following the request leaves the cutscene, which runs its Free and so has to stop the music.
    ASSERT_TRUE(h.FollowRequest());
    EXPECT_EQ(h.CurrentScene(), "MainMenu");
    EXPECT_FALSE(h.Audio().IsPlaying(music));
}

TEST_F(CutsceneRun, TheMusicStartsWhileTheRunsFirstSoundPlays)
{
    // The run's first sound (channel 0) still plays when the cutscene starts.
    const int first = h.Audio().PlaySound("Music_Forest");
    // Makes sure the case is really set up: the playing sound must have id 0, a valid id that is
    // easily mistaken for no sound at all.
    ASSERT_EQ(first, 0);
    Start();
    EXPECT_EQ(Count(SoundsSince(-1), "Music_Cinematic_Full"), 1);
    EXPECT_TRUE(h.Audio().IsPlaying(first));
}

TEST_F(Cutscene, AShortPathHoldsTheCameraWhereItsKeyframesEnd)
{
    // Ten keyframes: the moves after keyframe 9 and the cut to 16 find none.
    for (ENGINE::Entity* kf : GAME::FindEntitiesByTagPrefix("KF"))
        if (kf->GetTag() >= "KF10") h.Entities().DeleteEntity(kf);
    // The restart makes Init collect the keyframes again, now finding ten. Without it the film
    // would run on the set gathered before the deletion.
    h.Restart();
    const std::vector<Point> path = Path(2041);
    ASSERT_EQ(path.size(), 2041u);
    const Point last = path[759];  // 12.5 s: the move from keyframe 9 would end here
    for (size_t f = 760; f < path.size(); ++f) {
        ASSERT_TRUE(std::isfinite(path[f].x) && std::isfinite(path[f].y));
        EXPECT_TRUE(path[f].x == last.x && path[f].y == last.y) << "frame " << f + 1;
    }
    // A loose bound, as the camera is to stay near the last keyframe it has and not exactly on it.
    EXPECT_NEAR(last.x, keyframes[9].x, 1.0f);
    EXPECT_EQ(h.RequestedState(), GAME::GS_MAINMENU);
}

TEST_F(Cutscene, WithoutKeyframesTheCameraStaysWhereTheSceneHasIt)
{
    for (ENGINE::Entity* kf : GAME::FindEntitiesByTagPrefix("KF")) h.Entities().DeleteEntity(kf);
    // Set before the restart, so the test also sees that Init does not move the camera when there
    // is no keyframe 0 to put it on.
    Camera().SetPosition(3.0f, 4.0f, 0.0f);
    h.Restart();
    ENGINE::Entity* newButton = LaterButton();
    const std::vector<Point> path = Path(2041);
    for (const Point& p : path) ASSERT_TRUE(p.x == 3.0f && p.y == 4.0f);
    // The corner offset is 5.2 right and 3.5 up from the camera, so a camera at (3, 4) puts the
    // button at (8.2, 0.5).
    EXPECT_FLOAT_EQ(newButton->GetTransform()->GetPosX(), 8.2f) << "in the corner of the camera it has";
    EXPECT_FLOAT_EQ(newButton->GetTransform()->GetPosY(), 0.5f);
}

TEST_F(Cutscene, WithEveryEntityInUseTheFilmRunsWithoutAButtonAndStillSkips)
{
    // Fills the pool before the restart, so this Init cannot get an entity for its button. The
    // button of the first Init stays in its slot.
    while (h.Entities().CreateEntity()) {}
    const std::size_t buttons = GAME::FindEntitiesByTag("GT_UI").size();
    h.Restart();
    EXPECT_EQ(GAME::FindEntitiesByTag("GT_UI").size(), buttons) << "no new button";
    const float oldButtonX = button->GetTransform()->GetPosX();
    // 200 frames reach past the first camera move in frame 121, so a button that was still being
    // updated would have had a reason to move.
    h.RunState(200);
    EXPECT_EQ(button->GetTransform()->GetPosX(), oldButtonX) << "the earlier button is not this Init's";
    h.Press(VK::Escape);
    EXPECT_EQ(h.RunState(5), 1);
    EXPECT_EQ(h.RequestedState(), GAME::GS_MAINMENU);
}

TEST_F(Cutscene, ACameraOfScaleZeroLeavesTheButtonItsBaseSize)
{
    // Zero is set before the restart so that Init already meets it. The button's size follows the
    // ratio of camera scales, and dividing by zero would spoil it.
    Camera().SetScale(0.0f, 1.0f, 0.0f);
    h.Restart();
    ENGINE::Entity* newButton = LaterButton();
    h.RunState(3);
    EXPECT_FLOAT_EQ(newButton->GetTransform()->GetScaleX(), 3.0f) << "no NaN from a zero ratio";
    EXPECT_FLOAT_EQ(newButton->GetTransform()->GetScaleY(), 0.7f);
}
