// The five arena states as the shell runs them: what each loads, plays and
// leaves behind, the seats and the hat a match starts with, the pad modes, and
// a restart through the pause menu.
#include <array>
#include <set>

#include "engine/audio/AudioManager.h"
#include "engine/input/ControllerSystem.h"
#include "engine/scene/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "game/arenas/LevelEnvironment.h"
#include "game/birds/CharacterClass.h"
#include "game/birds/CharacterData.h"
#include "game/match/ArenaMatch.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchController.h"
#include "game/match/Player.h"
#include "game/states/Arenas.h"
#include "game/states/PauseMenu.h"
#include "game/states/ScreenFixture.h"

using namespace screentest;

namespace {

// One row of expectations for an arena state. Tests that loop over the table use one harness for
// all rows, so a row starts with whatever the previous arena left loaded.
struct ArenaCase {
    int state;
    std::vector<std::pair<std::string, bool>> sounds;  // loaded by Load, with the loop flag
    std::string music;
    std::string ambience;
    // Sounds that must still be in the audio manager's map after Unload, such as the Cave's two
    // stalagmite sounds. The next field lists those that must be gone. In the table below each
    // sound of a row stands in exactly one of the two lists, so a new sound has to be placed in
    // one as well.
    std::vector<std::string> keptAfterUnload;
    std::vector<std::string> goneAfterUnload;
    // True where Free takes the pads out of match mode. Where it is false, match mode outlasts
    // both Free and Unload.
    bool menuPadsAtEnd;
};

const ArenaCase kArenaCases[] = {
    {GAME::GS_FOREST,
     {{"SFX_E_Forest", true}, {"Music_Forest", true}},
     "Music_Forest",
     "SFX_E_Forest",
     {},
     {"Music_Forest", "SFX_E_Forest"},
     false},
    {GAME::GS_CAVE,
     {{"SFX_E_Droplet", true},
      {"SFX_E_Stalagmite_Drop", false},
      {"SFX_E_Stalagmite_Shake", true},
      {"Music_Cave", true}},
     "Music_Cave",
     "SFX_E_Droplet",
     {"SFX_E_Stalagmite_Drop", "SFX_E_Stalagmite_Shake"},
     {"Music_Cave", "SFX_E_Droplet"},
     true},
    {GAME::GS_VOLCANO,
     {{"SFX_E_LavaFlow", false}, {"SFX_E_Geyser", true}, {"Music_Volcano", true}},
     "Music_Volcano",
     "SFX_E_Geyser",
     {"SFX_E_LavaFlow"},
     {"Music_Volcano", "SFX_E_Geyser"},
     true},
    {GAME::GS_ROCK,
     {{"SFX_E_Sheep1", false},
      {"SFX_E_Sheep2", false},
      {"SFX_E_Sheep3", false},
      {"SFX_E_Sheep4", false},
      {"SFX_E_Rock", true},
      {"Music_Rock", true}},
     "Music_Rock",
     "SFX_E_Rock",
     {"SFX_E_Sheep1", "SFX_E_Sheep2", "SFX_E_Sheep3", "SFX_E_Sheep4"},
     {"Music_Rock", "SFX_E_Rock"},
     false},
    {GAME::GS_WATERFALL,
     {{"SFX_E_Waterfall", true}, {"SFX_E_Dragonfly_1", false}, {"SFX_E_Dragonfly_2", false}, {"Music_Waterfall", true}},
     "Music_Waterfall",
     "SFX_E_Waterfall",
     {},
     {"Music_Waterfall", "SFX_E_Waterfall", "SFX_E_Dragonfly_1", "SFX_E_Dragonfly_2"},
     true},
};

// The audio manager's map is keyed by file path, so "Music_Cave" is looked up as
// "Assets/Audio/Music_Cave.mp3".
std::string SoundPath(const std::string& name) { return "Assets/Audio/" + name + ".mp3"; }

// Takes the middle part from the bird's voice field, not from its name, so birds may share a voice
// or be spelled differently. The lookup result is dereferenced unchecked: pass a bird that the
// character data knows.
std::string Voice(const char* bird)
{
    return std::string("SFX_V_") + GAME::FindCharacterByName(bird)->voice + "_Special";
}

class ArenaStates : public ScreenFixture {
protected:
    // Fills the shared game settings, numbering the seats from 1: {"Dodo", "Kiwi"} gives a count
    // of 2, player 1 the Dodo and player 2 the Kiwi. Call it before Enter, because the match takes
    // its seats when Init runs. The settings are a singleton, so seats stay as they are until
    // something writes them again.
    void Seat(std::initializer_list<const char*> birds)
    {
        GAME::GameSettings& settings = *GAME::GameSettings::GetInstance();
        settings.m_playerCount = int(birds.size());
        int number = 1;
        for (const char* bird : birds) settings.SetCharacter(number++, bird);
    }

    // Null means not loaded. The pointer leads into the manager's own map, so use it before
    // anything unloads the sound.
    const ENGINE::SoundRecord* Sound(const std::string& name)
    {
        const auto& sounds = h.Audio().AudioMgr->Sounds();
        const auto found = sounds.find(SoundPath(name));
        return found == sounds.end() ? nullptr : &found->second;
    }
    bool Loaded(const std::string& name) { return Sound(name) != nullptr; }

    ENGINE::ControllerSystem& Pads() { return *h.Engine().m_inputSystem->GetControllerSystem(); }
    // Dereferences the lookup directly, so the state has to be one of the arenas.
    GAME::ArenaGlobals& Arena(int state) { return *GAME::ArenaGlobalsOf(state); }

    static int ActiveNamed(const std::string& name)
    {
        int n = 0;
        for (const ENGINE::Entity& e : ENGINE::EntityManager::GetInstance()->GetEntities())
            n += e.IsActive() && e.GetName() == name;
        return n;
    }
    static int ActiveCount()
    {
        int n = 0;
        for (const ENGINE::Entity& e : ENGINE::EntityManager::GetInstance()->GetEntities()) n += e.IsActive();
        return n;
    }

    // Leaves the arena for the main menu: Free and Unload run.
    void LeaveForMenu()
    {
        GAME::RequestState(GAME::GS_MAINMENU);
        h.FollowRequest();
    }
};

TEST_F(ArenaStates, EachArenaLoadsPlaysAndReleasesItsOwnSounds)
{
    for (const ArenaCase& arena : kArenaCases) {
        SCOPED_TRACE(GAME::SceneNameOfState(arena.state));
        Seat({"Dodo", "Kiwi"});
        h.Enter(arena.state);  // only some arena scenes exist yet; the state runs either way

        for (const auto& [name, loop] : arena.sounds) {
            const ENGINE::SoundRecord* sound = Sound(name);
            ASSERT_NE(sound, nullptr) << name;
            EXPECT_EQ(sound->sound->IsLooping(), loop) << name;
        }
        // These are in no row of the table but must be loaded in all five arenas, without a loop.
        // The voice names belong to the Dodo and the Kiwi, so they depend on the seats chosen
        // above.
        for (const char* shared :
             {"SFX_N_KTK_Footsteps1", "SFX_N_KTK Sound effects_Hit", "SFX_V_Dodo_Victory", "SFX_V_Kiwi_Attack"}) {
            ASSERT_NE(Sound(shared), nullptr) << shared;
            EXPECT_FALSE(Sound(shared)->sound->IsLooping()) << shared;
        }

        const GAME::ArenaGlobals& globals = Arena(arena.state);
        EXPECT_TRUE(h.Audio().IsPlaying(globals.musicChannel));
        EXPECT_TRUE(h.Audio().IsPlaying(globals.ambienceChannel));
        // The order counts: music is the last but one sound started on entry and ambience the
        // last. Another sound started after them would shift both positions and fail here.
        EXPECT_EQ(h.Sounds()[h.Sounds().size() - 2].name, arena.music);
        EXPECT_EQ(h.Sounds().back().name, arena.ambience);
        EXPECT_TRUE(Pads().IsMatchMode());
        EXPECT_FALSE(Pads().IsMapSelectionMode());

        h.RunState(3);
        // Copied out because globals is a reference to the live arena: after Free or a new Init
        // its fields may name other channels, while the check is about the two that were playing.
        const int music = globals.musicChannel;
        const int ambience = globals.ambienceChannel;
        // Free alone, as a restart runs it; then a fresh match and the real end.
        GAME::CurrentCallbacks.Free();
        EXPECT_FALSE(h.Audio().IsPlaying(music));
        EXPECT_FALSE(h.Audio().IsPlaying(ambience));
        // Unload has not run yet, so this pins the change of pad mode on Free.
        EXPECT_EQ(Pads().IsMatchMode(), !arena.menuPadsAtEnd);
        // LeaveForMenu runs Free once more, so a match is started again for it to end.
        GAME::CurrentCallbacks.Init();

        LeaveForMenu();
        for (const std::string& kept : arena.keptAfterUnload) EXPECT_TRUE(Loaded(kept)) << kept;
        for (const std::string& gone : arena.goneAfterUnload) EXPECT_FALSE(Loaded(gone)) << gone;
        EXPECT_FALSE(Loaded("SFX_N_KTK_Footsteps1"));
        EXPECT_FALSE(Loaded("SFX_V_Kiwi_Attack"));
    }
}

TEST_F(ArenaStates, EachArenaRunsItsOwnHazards)
{
    struct Hazards {
        int state;
        bool clearsRoundFlag;     // Cave and Volcano take the new round in their step
        bool deletesStalagmites;  // the Cave's extra deletion in Free
    };
    const Hazards arenas[] = {{GAME::GS_FOREST, false, false},
                              {GAME::GS_CAVE, true, true},
                              {GAME::GS_VOLCANO, true, false},
                              {GAME::GS_ROCK, false, false},
                              {GAME::GS_WATERFALL, false, false}};
    for (const Hazards& arena : arenas) {
        SCOPED_TRACE(GAME::SceneNameOfState(arena.state));
        Seat({"Dodo", "Kiwi"});
        // The scene is required here, since the hazard checks below read objects that come from
        // it.
        ASSERT_TRUE(h.Enter(arena.state));
        GAME::ArenaMatch& match = Arena(arena.state).arena;
        if (arena.state == GAME::GS_CAVE) {
            EXPECT_FALSE(match.Environment()->m_hangingStalagmites.empty());
        }
        h.RunState(10);
        if (arena.state == GAME::GS_FOREST) {
            EXPECT_LT(match.Environment()->m_eventCooldown, 10.0f);
        }
        // The flag is raised by hand and one step follows. The Cave and the Volcano must lower it
        // within that step, and in the other three it must still be up, which shows their step
        // leaves it alone.
        match.Match()->m_roundRestarted = true;
        h.RunState(1);
        EXPECT_EQ(match.Match()->m_roundRestarted, !arena.clearsRoundFlag);

        // This entity is made outside the match and has nothing but its tag to mark it as a
        // stalagmite, so the Cave's Free must find it by tag. A deleted entity's slot stays
        // readable, so IsActive can be asked afterwards.
        ENGINE::Entity* loose = h.Entities().CreateEntity();
        ASSERT_NE(loose, nullptr);
        loose->SetTag("Stalagmite");
        GAME::CurrentCallbacks.Free();
        EXPECT_EQ(loose->IsActive(), !arena.deletesStalagmites);
        GAME::CurrentCallbacks.Init();
        LeaveForMenu();
    }
}

TEST_F(ArenaStates, EveryArenaPlaysToTheWinScreen)
{
    for (const ArenaCase& arena : kArenaCases) {
        SCOPED_TRACE(GAME::SceneNameOfState(arena.state));
        Seat({"Dodo", "Kiwi"});
        ASSERT_TRUE(h.Enter(arena.state));
        h.RunState(200);  // past the intro
        h.Press(VK::F1);  // player 1 takes the match
        // An upper bound, not an exact time: the end of the match, with any pause before the
        // request, has to fit into these thousand frames.
        h.RunState(1000);
        EXPECT_EQ(h.RequestedState(), GAME::GS_WINSCREEN);
        EXPECT_EQ(h.RequestedScene(), "WinScreen2");
        LeaveForMenu();
    }
}

TEST_F(ArenaStates, PadModesAfterFreeAndUnload)
{
    for (const ArenaCase& arena : kArenaCases) {
        SCOPED_TRACE(GAME::SceneNameOfState(arena.state));
        h.Enter(arena.state);
        ASSERT_TRUE(Pads().IsMatchMode());
        // Straight to the next arena: only Unload stands between, no screen Init.
        GAME::CurrentCallbacks.Free();
        GAME::CurrentCallbacks.Unload();
        // The same expectation as after Free alone in the sound test, so Unload must not alter the
        // mode.
        EXPECT_EQ(Pads().IsMatchMode(), !arena.menuPadsAtEnd);
        EXPECT_FALSE(Pads().IsMapSelectionMode());
        // Init without a Load before it, just to give LeaveForMenu a match to free and unload.
        GAME::CurrentCallbacks.Init();
        LeaveForMenu();
    }
}

TEST_F(ArenaStates, LogLinesOfForestAndCave)
{
    testing::internal::CaptureStdout();
    h.Enter(GAME::GS_FOREST);
    GAME::CurrentCallbacks.Free();
    GAME::CurrentCallbacks.Init();
    LeaveForMenu();
    const std::string forest = testing::internal::GetCapturedStdout();
    // Enter gives the first INIT, the two direct calls give FREE and INIT, and LeaveForMenu gives
    // the last FREE and UNLOAD. The lines are searched as one string, so nothing else may be
    // printed to stdout between them.
    EXPECT_NE(
        forest.find(" INIT IF RESTART\n FREE IF RESTART\n INIT IF RESTART\n FREE IF RESTART\n UNLOAD IF RESTART\n"),
        std::string::npos)
        << forest;

    testing::internal::CaptureStdout();
    h.Enter(GAME::GS_CAVE);
    EXPECT_EQ(h.LogCount("REINIT VFX"), 1);
    LeaveForMenu();
    const std::string cave = testing::internal::GetCapturedStdout();
    EXPECT_NE(cave.find("Cave Init\n"), std::string::npos) << cave;
    EXPECT_NE(cave.find("Cave Free\n"), std::string::npos) << cave;
    // The Cave has its own wording, and the Forest's lines must not turn up in it.
    EXPECT_EQ(cave.find("IF RESTART"), std::string::npos) << cave;
}

TEST_F(ArenaStates, TheLoadingPictureLastsFromLoadToUnload)
{
    ENGINE::ResourceManager& resources = *ENGINE::ResourceManager::GetInstance();
    h.Enter(GAME::GS_FOREST);
    EXPECT_TRUE(resources._Find("TempLoad"));
    LeaveForMenu();
    EXPECT_FALSE(resources._Find("TempLoad"));
}

TEST_F(ArenaStates, SeatsInNumberOrderWithSharedBirdsVoicedOnce)
{
    // The first cast puts the same bird in both seats; the second has Teal in seats 1 and 3 with
    // others between, so seat order cannot be mistaken for bird order.
    for (const auto& birds :
         std::vector<std::vector<const char*>>{{"Kiwi", "Kiwi"}, {"Teal", "Dodo", "Teal", "Cassowary"}}) {
        GAME::GameSettings& settings = *GAME::GameSettings::GetInstance();
        settings.m_playerCount = int(birds.size());
        for (size_t n = 0; n < birds.size(); ++n) settings.SetCharacter(int(n) + 1, birds[n]);
        h.Enter(GAME::GS_FOREST);

        const std::vector<GAME::Player*>& players = Arena(GAME::GS_FOREST).arena.Players();
        ASSERT_EQ(players.size(), birds.size());
        for (size_t n = 0; n < birds.size(); ++n) {
            // Index 0 holds player 1, and so on: the list follows the seat numbers.
            EXPECT_EQ(players[n]->m_playerNumber, int(n) + 1);
            EXPECT_EQ(players[n]->m_character->GetEntity()->GetName(), birds[n]);
        }
        for (const char* bird : birds) EXPECT_TRUE(Loaded(Voice(bird))) << bird;
        LeaveForMenu();
        // Two seats sharing a bird must not keep its voice loaded once the arena is left.
        for (const char* bird : birds) EXPECT_FALSE(Loaded(Voice(bird))) << bird;
    }
}

TEST_F(ArenaStates, HatAtHatSpawnAndTheLastSpotWithoutOne)
{
    Seat({"Dodo", "Kiwi"});
    h.Enter(GAME::GS_FOREST);
    ENGINE::Entity* spawn = Tagged("HatSpawn");
    ASSERT_NE(spawn, nullptr);
    // A copy of the position, which stays valid as the expected spot after the spawn entity is
    // moved below.
    const ENGINE::Vector2D at = spawn->GetTransform()->GetPosition();
    ENGINE::Entity* hat = Arena(GAME::GS_FOREST).arena.Hat();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->GetTransform()->GetPosX(), at.X);
    EXPECT_EQ(hat->GetTransform()->GetPosY(), at.Y);

    // The scene loses its tag: the next match keeps the last spot.
    spawn->SetTag("");
    // Moved as well as untagged: if the new match still found this entity in some other way, the
    // hat would appear at (4, -2) and the checks would fail.
    spawn->GetTransform()->SetPosition(4.0f, -2.0f, 0.0f);
    h.Restart();
    // Asked for again because the restart begins a new match, and the old pointer may name a freed
    // slot.
    hat = Arena(GAME::GS_FOREST).arena.Hat();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->GetTransform()->GetPosX(), at.X);
    EXPECT_EQ(hat->GetTransform()->GetPosY(), at.Y);
}

TEST_F(ArenaStates, AFullPoolAtInitPlaysOn)
{
    Seat({"Dodo", "Kiwi"});
    h.Enter(GAME::GS_FOREST);
    GAME::CurrentCallbacks.Free();
    // CreateEntity returns null when no slot is left, which ends the loop. Free has to come first,
    // or the slots it gives back would be there for Init to use.
    while (h.Entities().CreateEntity()) {}
    GAME::CurrentCallbacks.Init();
    // With no slot for the hat, its id is -1. The 200 frames that follow must all run without it.
    EXPECT_EQ(Arena(GAME::GS_FOREST).arena.HatId(), -1);
    EXPECT_EQ(h.RunState(200), 200);
    LeaveForMenu();
}

}  // namespace
