// The win screen: seven seconds for the winner (clouds part, title pieces and
// flags rise, the portrait plays, then the voice and the medal), then the
// post-win selection; its scene and the per-winner art.
#include "engine/ecs/ECSAnimator.h"
#include "engine/scene/ResourceManager.h"
#include "game/common/EntityQueries.h"
#include "game/match/GameSettings.h"
#include "game/states/ScreenFixture.h"
#include "game/states/WinScreen.h"

using namespace screentest;

namespace {

// The screen's own pictures come with the map selection on the way into a
// match; here the test brings them.
constexpr const char* kWinFolder = "Assets\\Arts\\Scenes\\WinScreen";

// 7.0 in double, less the float 0.016666 a frame, first reaches 2.5 and 0 in
// these frames.
constexpr int kFinaleFrame = 271;
// The timer needs 7.0 / 0.016666 = 420.02 steps: after 420 frames about 0.0003 s is left, so the
// change of state falls in the 421st.
constexpr int kLastFrame = 421;

class WinScreen : public ScreenFixture {
protected:
    void SetUp() override { ENGINE::ResourceManager::GetInstance()->LoadFolderTextures(kWinFolder); }

    // The winner's name has to be set before the state is entered, because the portrait and the
    // flags are made from it on entry. A failed ASSERT ends just this helper and not the calling
    // test, so callers check portrait and the number of flags themselves.
    void EnterFor(const std::string& winner)
    {
        GAME::WinnerName = winner;
        ASSERT_TRUE(h.Enter(GAME::GS_WINSCREEN));
        portrait = Tagged("WinnerPtr");
        // Tests that loop over winners enter many times on one fixture; without the clear the
        // second winner would have four flags here instead of two.
        flags.clear();
        // The flags are the two new entities right after the portrait.
        if (portrait)
            for (int id = portrait->GetId() + 1; id <= portrait->GetId() + 2; ++id)
                flags.push_back(h.Entities().GetEntity(id));
    }

    // The first active entity showing the texture; null when there is none.
    ENGINE::Entity* Showing(const std::string& texture)
    {
        // Goes by texture name because the medal and the title are not looked up by tag in these
        // tests. Inactive slots are skipped, so a piece of an unloaded scene does not count as
        // shown.
        for (ENGINE::Entity& e : h.Entities().GetEntities())
            if (e.IsActive() && e.GetGraphics() && e.GetGraphics()->GetTexName() == texture) return &e;
        return nullptr;
    }
    // Looked up anew on each call, since it is null up to frame 270 and non-null from frame 271.
    ENGINE::Entity* Medal() { return Showing("Medal design_1920x1080"); }
    float Y(const ENGINE::Entity* e) const { return e->GetTransform()->GetPosY(); }
    float X(const ENGINE::Entity* e) const { return e->GetTransform()->GetPosX(); }

    // Points into the entity pool and is not owned. EnterFor sets it again on each entry; Restart
    // alone leaves it on the earlier visit's portrait.
    ENGINE::Entity* portrait = nullptr;
    std::vector<ENGINE::Entity*> flags;
};

}  // namespace

TEST_F(WinScreen, ItsSceneLoadsWithEveryPictureAndThePiecesTheScreenMoves)
{
    // Marks the end of the log before entry, so that lines written earlier, such as those from
    // loading the folder in SetUp, are not held against the scene.
    const std::size_t logStart = ENGINE::EngineLog.size();
    EnterFor("Dodo");
    for (std::size_t i = logStart; i < ENGINE::EngineLog.size(); ++i)
        EXPECT_FALSE(ENGINE::EngineLog[i].find("texture has not been assigned") != std::string::npos ||
                     ENGINE::EngineLog[i].starts_with("ResourceManager::"))
            << ENGINE::EngineLog[i];
    for (ENGINE::Entity& e : h.Entities().GetEntities()) {
        if (!e.IsActive() || !e.GetGraphics()) continue;
        // The log catches what was reported; this also catches a picture whose name found no
        // texture without a word in the log.
        EXPECT_NE(e.GetGraphics()->GetTexture(), nullptr) << e.GetName() << ": " << e.GetGraphics()->GetTexName();
    }
    EXPECT_EQ(GAME::FindEntitiesByTag("CloudLeft").size(), 1u);
    EXPECT_EQ(GAME::FindEntitiesByTag("CloudRight").size(), 1u);
    EXPECT_FALSE(GAME::FindEntitiesByTagPrefix("WinScr").empty());
    // The lasting title is not a piece that leaves.
    ENGINE::Entity* title = Showing("WinScr_Title");
    ASSERT_NE(title, nullptr);
    // The texture name begins with "WinScr" too, but the pieces are chosen by tag prefix, so the
    // tag alone decides whether the title would be swept away with them.
    EXPECT_FALSE(title->GetTag().starts_with("WinScr"));
}

TEST_F(WinScreen, EachWinnerGetsItsFlagsPortraitSheetAndVoice)
{
    // One row per winner. across times down is the whole grid of the sheet, with the missing cells
    // counted in: Dodo's 7 x 7 gives 49 total frames, 2 of them missing.
    struct Case {
        const char* winner;
        const char* flag;
        const char* portrait;
        int across, down, missing;
        const char* voice;
    };
    // The art names follow no single pattern: "Cassowary" has art under "Casso", and the sheets
    // end in either "_Win_Final_512x512" or "_WinFINAL". The names are therefore spelled out
    // rather than built from the winner's name.
    const Case cases[] = {
        {"Dodo", "Flag_Dodo", "Dodo_Win_Final_512x512", 7, 7, 2, "SFX_V_Dodo_Victory"},
        {"Kiwi", "Flag_Kiwi", "Kiwi_WinFINAL", 8, 6, 1, "SFX_V_Kiwi_Victory"},
        {"Takahe", "Flag_Takahe", "Takahe_Win_Final_512x512", 7, 7, 2, "SFX_V_Takahe_Victory"},
        {"Kakapo", "Flag_Kakapo", "Kakapo_WinFINAL", 8, 6, 1, "SFX_V_Kakapo_Victory"},
        {"Cassowary", "Flag_Casso", "Casso_Win_Final_512x512", 7, 7, 2, "SFX_V_Casso_Victory"},
        {"Hoiho", "Flag_Hoiho", "Hoiho_WinFINAL", 8, 6, 1, "SFX_V_Hoiho_Victory"},
        {"Teal", "Flag_Teal", "Teal_Win_Final_512x512", 7, 7, 2, "SFX_V_Teal_Victory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        // Each pass enters the screen again on the same fixture. The pass before stopped after 270
        // + 1 + 100 = 371 frames, short of 421, so no change of state is pending from it.
        EnterFor(c.winner);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->GetName(), "WinnerPtr");
        ASSERT_NE(GAME::FindWinnerArt(c.winner), nullptr);
        EXPECT_EQ(portrait->GetGraphics()->GetTexName(), c.portrait);
        EXPECT_NE(portrait->GetGraphics()->GetTexture(), nullptr);
        const ENGINE::ECSAnimator& sheet = *portrait->GetAnimator();
        EXPECT_EQ(sheet.GetWidth(), c.across);
        EXPECT_EQ(sheet.GetHeight(), c.down);
        EXPECT_EQ(sheet.GetTotalFrames(), c.across * c.down);
        EXPECT_EQ(sheet.GetMissingFrames(), c.missing);
        EXPECT_FLOAT_EQ(sheet.GetTime(), 0.1f);
        EXPECT_FALSE(sheet.GetLoop());
        ASSERT_EQ(flags.size(), 2u);
        for (const ENGINE::Entity* flag : flags) {
            EXPECT_EQ(flag->GetGraphics()->GetTexName(), c.flag);
            EXPECT_NE(flag->GetGraphics()->GetTexture(), nullptr);
            EXPECT_EQ(flag->GetAnimator()->GetTotalFrames(), 20);
            EXPECT_TRUE(flag->GetAnimator()->GetLoop());
        }
        const int start = h.Frame();
        // Runs 270 frames, so that the single frame after it is the 271st, where the voice is due.
        h.RunState(kFinaleFrame - 1);
        EXPECT_EQ(Count(SoundsSince(start), c.voice), 0);
        h.RunState(1);
        // Compares the whole list for that frame, so any second sound starting with the voice
        // would fail as well.
        EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{c.voice});
        h.RunState(100);
        EXPECT_EQ(Count(SoundsSince(start), c.voice), 1) << "the voice sounds once";
    }
}

TEST_F(WinScreen, AnUnknownWinnerShowsBarePiecesPlaysNoVoiceAndStillEnds)
{
    // The name has to match in full: "dodo" differs from "Dodo" in case alone, and "Casso" is the
    // spelling of the art, not of the winner "Cassowary".
    for (const char* winner : {"dodo", "Casso", ""}) {
        SCOPED_TRACE(winner);
        EnterFor(winner);
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait->GetGraphics()->GetTexture(), nullptr);
        // A newly made animator supplies the default sizes, so the test holds no copy of them.
        const ENGINE::ECSAnimator fresh;
        EXPECT_EQ(portrait->GetAnimator()->GetWidth(), fresh.GetWidth()) << "the sheet is left as it was";
        EXPECT_EQ(portrait->GetAnimator()->GetHeight(), fresh.GetHeight());
        for (const ENGINE::Entity* flag : flags) EXPECT_EQ(flag->GetGraphics()->GetTexture(), nullptr);
        const int start = h.Frame();
        // 1000 is just a ceiling: RunState stops at the requested change and returns the frames it
        // ran, here the same 421 as for a known winner.
        EXPECT_EQ(h.RunState(1000), kLastFrame);
        for (const std::string& sound : SoundsSince(start)) EXPECT_FALSE(sound.starts_with("SFX_V_")) << sound;
        // The medal does not depend on the winner's art, so it appears here too.
        EXPECT_NE(Medal(), nullptr);
        EXPECT_EQ(h.RequestedState(), GAME::GS_POSTWINSELECTION);
    }
}

TEST_F(WinScreen, TheVoiceIsNotHeldBackByTheRunsFirstSound)
{
    EnterFor("Kiwi");
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"Music_Victory"});
    // The music is the run's first sound, channel 0, and still plays when the
    // voice is due: a voice channel starting at 0 would wait for it.
    ASSERT_EQ(h.Sounds().front().id, 0);
    h.RunState(kFinaleFrame);
    // If the music had already ended, the next check would pass for a voice on channel 0 as well
    // and prove nothing.
    ASSERT_TRUE(h.Engine().m_audioSystem->IsPlaying(0));
    EXPECT_EQ(h.SoundsIn(h.Frame()), std::vector<std::string>{"SFX_V_Kiwi_Victory"});
}

TEST_F(WinScreen, TheMedalComesInFrame271AndThePostWinScreenIsRequestedInFrame421)
{
    EnterFor("Kiwi");
    h.RunState(kFinaleFrame - 1);
    EXPECT_EQ(Medal(), nullptr);
    h.RunState(1);
    ENGINE::Entity* medal = Medal();
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->GetTransform()->GetScaleX(), 18.0f);
    EXPECT_EQ(medal->GetTransform()->GetScaleY(), 9.0f);
    EXPECT_EQ(medal->GetGraphics()->GetLayerTypeNumber(), 4);
    EXPECT_EQ(medal->GetGraphics()->GetZIndex(), 1);
    EXPECT_NE(medal->GetGraphics()->GetTexture(), nullptr);
    EXPECT_EQ(medal->GetAnimator()->GetTotalFrames(), 9);
    EXPECT_EQ(medal->GetAnimator()->GetMissingFrames(), 3);
    EXPECT_FALSE(medal->GetAnimator()->GetLoop());

    // 421 - 271 - 1 = 149 frames bring the visit to frame 420, the last one without a request.
    h.RunState(kLastFrame - kFinaleFrame - 1);
    EXPECT_FALSE(h.ChangeRequested());
    // Up to 10 frames are allowed but one is run, which places the request exactly in frame 421.
    EXPECT_EQ(h.RunState(10), 1);
    EXPECT_EQ(h.StateFrame(), kLastFrame);
    EXPECT_EQ(h.RequestedState(), GAME::GS_POSTWINSELECTION);
    EXPECT_EQ(h.RequestedScene(), "PostWinScreen");
    // Medal() stops at the first match, so the whole pool is counted. The timer stays at or below
    // 2.5 for the 150 frames after the finale; a medal made in each of them would show up here.
    int medals = 0;
    for (ENGINE::Entity& e : h.Entities().GetEntities())
        medals += e.IsActive() && e.GetGraphics() && e.GetGraphics()->GetTexName() == "Medal design_1920x1080";
    EXPECT_EQ(medals, 1) << "one medal";
}

TEST_F(WinScreen, CloudsPartTitlePiecesLeaveAndFlagsRiseIntoView)
{
    EnterFor("Teal");
    ENGINE::Entity* left = Tagged("CloudLeft");
    ENGINE::Entity* right = Tagged("CloudRight");
    // The clouds' starting places come from the scene, so their travel is measured from here and
    // not from fixed numbers.
    const float leftX = X(left), rightX = X(right);
    const std::vector<ENGINE::Entity*> pieces = GAME::FindEntitiesByTagPrefix("WinScr");
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(X(flags[0]), -6.0f);
    EXPECT_EQ(X(flags[1]), 6.0f);
    EXPECT_EQ(Y(flags[0]), -31.5f);
    EXPECT_EQ(Y(portrait), -0.5f);
    EXPECT_EQ(portrait->GetGraphics()->GetLayerTypeNumber(), 3);

    // At 0.12 a frame, 249 frames lift a flag from -31.5 to -1.62, still below its resting height;
    // the 250th brings it to -1.5.
    h.RunState(249);
    EXPECT_LT(Y(flags[0]), -1.6f);
    h.RunState(1);
    EXPECT_NEAR(Y(flags[0]), -1.5f, 1e-3f) << "250 frames from -31.5";
    EXPECT_NEAR(Y(flags[1]), -1.5f, 1e-3f);
    EXPECT_NEAR(X(left), leftX - 21.5f, 0.01f) << "the clouds stopped after 2 s";
    EXPECT_NEAR(X(right), rightX + 21.5f, 0.01f);
    // Out of view: a cloud half is 18 wide and the view 17.8.
    EXPECT_GT(X(left), -100.0f);
    // X is the centre of a cloud 18 wide, so its inner edge is 9 further in. That edge must pass
    // the side of the view, at 17.8 / 2 = 8.9.
    EXPECT_LT(X(left) + 9.0f, -8.9f);
    EXPECT_GT(X(right) - 9.0f, 8.9f);
    for (const ENGINE::Entity* piece : pieces) EXPECT_GE(Y(piece), 15.0f) << piece->GetName();

    const float flagY = Y(flags[0]), pieceY = Y(pieces.front()), cloudX = X(left);
    h.RunState(100);
    // 250 float additions may end a hair under -1.5. The flag then takes one more step, to about
    // -1.38, and stops; at -1.5 or above it does not move again.
    EXPECT_FLOAT_EQ(Y(flags[0]), flagY < -1.5f ? flagY + 0.12f : flagY) << "flags stop in view";
    EXPECT_EQ(Y(pieces.front()), pieceY);
    EXPECT_EQ(X(left), cloudX);
}

TEST_F(WinScreen, PiecesThatStartHighStayPut)
{
    EnterFor("Dodo");
    const std::vector<ENGINE::Entity*> pieces = GAME::FindEntitiesByTagPrefix("WinScr");
    ASSERT_FALSE(pieces.empty());
    // These heights sit on or above the limits. A title piece at exactly 15 and a flag at exactly
    // -1.5 count as arrived, and a flag above its limit is not pulled down.
    pieces.front()->GetTransform()->SetPosY(15.0f);
    flags[0]->GetTransform()->SetPosY(-1.5f);
    flags[1]->GetTransform()->SetPosY(20.0f);
    // A flag that did move would climb 60 x 0.12 = 7.2 in this time, so the exact comparisons
    // below cannot miss it.
    h.RunState(60);
    EXPECT_EQ(Y(pieces.front()), 15.0f);
    EXPECT_EQ(Y(flags[0]), -1.5f);
    EXPECT_EQ(Y(flags[1]), 20.0f);
}

TEST_F(WinScreen, ASecondVisitStartsAfreshAndLeavesTheFirstVisitsPiecesAlone)
{
    EnterFor("Hoiho");
    h.RunState(kFinaleFrame + 10);
    ASSERT_NE(Medal(), nullptr);
    const std::vector<ENGINE::Entity*> oldFlags = flags;
    const float oldFlagY = Y(oldFlags[0]);

    // The same scene and entities, Free and Init again.
    h.Restart();
    ENGINE::Entity* newPortrait = nullptr;
    // Restart keeps the entities, so both visits' portraits carry the tag; the one that is not the
    // first visit's is the new one.
    for (ENGINE::Entity* p : GAME::FindEntitiesByTag("WinnerPtr"))
        if (p != portrait) newPortrait = p;
    ASSERT_NE(newPortrait, nullptr);
    const int start = h.Frame();
    h.RunState(30);
    EXPECT_EQ(Y(oldFlags[0]), oldFlagY) << "Free emptied the lists";
    // The new flags again follow their portrait by id. After 30 frames the first stands at -31.5 +
    // 3.6 = -27.9.
    EXPECT_NEAR(Y(h.Entities().GetEntity(newPortrait->GetId() + 1)), -31.5f + 30 * 0.12f, 1e-4f);
    // 30 frames of the second visit are already spent, which leaves 421 - 30 = 391.
    EXPECT_EQ(h.RunState(1000), kLastFrame - 30) << "the timer starts again at 7 s";
    EXPECT_EQ(Count(SoundsSince(start), "SFX_V_Hoiho_Victory"), 1) << "the voice is played again";
    EXPECT_EQ(h.RequestedState(), GAME::GS_POSTWINSELECTION);
}

TEST_F(WinScreen, AFullEntityPoolLeavesOutThePiecesWithoutACrash)
{
    EnterFor("Kakapo");
    // Every slot in use before the medal: it is skipped.
    while (h.Entities().CreateEntity()) {}
    // The portrait and flags were made before the pool filled, so the medal is what finds no slot
    // in frame 271. The timer must run on regardless.
    EXPECT_EQ(h.RunState(1000), kLastFrame);
    EXPECT_EQ(Medal(), nullptr);
    EXPECT_EQ(h.RequestedState(), GAME::GS_POSTWINSELECTION);

    // Every slot in use before the portrait and the flags.
    h.Restart();
    // The pool is still full after Restart, so Init gets no entity for the portrait or the flags,
    // and each later frame has to cope without them.
    EXPECT_EQ(h.RunState(1000), kLastFrame);
    EXPECT_EQ(h.RequestedState(), GAME::GS_POSTWINSELECTION);
}
