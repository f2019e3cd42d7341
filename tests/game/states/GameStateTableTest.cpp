/*
 * Checks how a state id leads to a scene name and a set of callbacks, then how the engine reaches
 * the same data through its hooks, and last what the loading screen does to the entity pool and
 * the camera. The tests work on globals of the process: the current, next and previous state ids,
 * the current callbacks, the engine log, the scene manager and the engine itself. Values left by
 * one test are still there for the next, so a test sets the id and callbacks it depends on before
 * it calls SelectStateFunctions and looks at CurrentCallbacks.
 */
#include "game/states/GameStateTable.h"

#include <gtest/gtest.h>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GameSettings.h"
#include "game/states/Credits.h"

using namespace GAME;

namespace {
int g_marker = 0;
// The tests use this function's address: a callback slot that still equals &Marker has not been
// overwritten from the state table.
void Marker() { ++g_marker; }
}  // namespace

TEST(GameStateTable, IdsPairWithTheirScenes)
{
    // The arenas are the scenes of states 1-5: where Escape and Return pause.
    const struct {
        int id;
        const char* scene;
        bool arena;
    } cases[] = {
        {GS_MAINMENU, "MainMenu", false},
        {GS_FOREST, "Forest4P", true},
        {GS_CAVE, "Cave4P", true},
        {GS_VOLCANO, "Volcano4P", true},
        {GS_ROCK, "Rock4P", true},
        {GS_WATERFALL, "Waterfall4P", true},
        {GS_HOWTOPLAY, "HowToPlay", false},
        {GS_CREDIT, "Credits", false},
        {GS_WINSCREEN, "WinScreen2", false},
        {GS_POSTWINSELECTION, "PostWinScreen", false},
        {GS_OPTIONS, "Options", false},
        {GS_SPLASHSCREEN, "Splash", false},
        {GS_CHARACTERSELECTION, "CharacterSelection", false},
        {GS_MAPSELECTION, "MapSelection", false},
        {GS_CONTROLSELECTION, "ControlSelection", false},
        {GS_CUTSCENE, "Cutscene", false},
        {GS_RESTART, "RESTART", false},
        {GS_QUIT, "QUIT", false},
        {18, "", false},
    };
    // Id 18 belongs to no state; the next test expects the invalid-state message for it.
    for (const auto& c : cases) {
        EXPECT_EQ(SceneNameOfState(c.id), c.scene) << c.id;
        EXPECT_EQ(IsArenaScene(c.scene), c.arena) << c.scene;
    }
    EXPECT_FALSE(IsArenaScene("forest4p")) << "names compare exactly";

    // RequestState writes two places, the next state id and the scene manager's "Next" name, and
    // both have to describe the same state.
    RequestState(GS_CAVE);
    EXPECT_EQ(NextStateId, GS_CAVE);
    EXPECT_EQ(ENGINE::SceneManager::GetSceneMgr()->Name("Next"), "Cave4P");
    RequestState(GS_QUIT);
    EXPECT_EQ(ENGINE::SceneManager::GetSceneMgr()->Name("Next"), "QUIT");
}

TEST(GameStateTable, RestartQuitAndInvalidIdsKeepTheCallbacks)
{
    // All six slots get the marker, so a row copied from the table would replace it in Init.
    const GameStateCallbacks marked = {Marker, Marker, Marker, Marker, Marker, Marker};
    // The casts give the braced list a single element type, which the range-for needs to deduce
    // it.
    for (int id : {int(GS_RESTART), int(GS_QUIT), -1, 18, 99}) {
        CurrentCallbacks = marked;
        CurrentStateId = id;
        ENGINE::EngineLog.clear();
        SelectStateFunctions();
        EXPECT_EQ(CurrentCallbacks.Init, &Marker) << id;
        const bool invalid = id != GS_RESTART && id != GS_QUIT;
        // The log is cleared in each round, so its last line can come from this id alone. The
        // empty check stands first because back() on an empty container is undefined.
        EXPECT_EQ(!ENGINE::EngineLog.empty() && ENGINE::EngineLog.back() == "invalid state!!", invalid) << id;
    }
    // The contrast case: a valid id does replace the markers, and a callback with nothing to do is
    // NoOp rather than null.
    CurrentStateId = GS_SPLASHSCREEN;
    SelectStateFunctions();
    EXPECT_EQ(CurrentCallbacks.Free, &NoOp);
    EXPECT_EQ(CurrentCallbacks.Unload, &NoOp);
}

TEST(GameStateTable, TheEnginesHooksReachTheStateTableAndTheSettings)
{
    const ENGINE::GameHooks hooks = EngineHooks();
    // The hooks carry addresses, not copies, so the engine and the game read and write the same
    // ids and callbacks.
    EXPECT_EQ(hooks.nextStateId, &NextStateId);
    EXPECT_EQ(hooks.currentStateId, &CurrentStateId);
    EXPECT_EQ(hooks.previousStateId, &PreviousStateId);
    EXPECT_EQ(hooks.restartStateId, GS_RESTART);
    EXPECT_EQ(hooks.currentCallbacks, &CurrentCallbacks);

    // Filled with markers first, so CreditUpdate can have come from the hook's selection and
    // nowhere else.
    CurrentCallbacks = {Marker, Marker, Marker, Marker, Marker, Marker};
    CurrentStateId = GS_CREDIT;
    hooks.selectStateFunctions();
    EXPECT_EQ(hooks.currentCallbacks->Update, &CreditUpdate) << "the credits' row of the table";
    CurrentStateId = GS_SPLASHSCREEN;

    EXPECT_TRUE(hooks.isArenaScene("Rock4P"));
    ENGINE::CoreEngine::GetEngine();  // the shell makes the engine before the settings
    // Starts from no settings, whatever ran before.
    GameSettings::DestroyInstance();
    hooks.createSettings();
    GameSettings* settings = GameSettings::GetInstance();
    // Four differs from the fresh value of two, so a second createSettings that replaced the
    // object would show.
    settings->m_playerCount = 4;
    hooks.createSettings();
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 4) << "made once, for the whole run";
    hooks.freeSettings();
    EXPECT_EQ(GameSettings::GetInstance()->m_playerCount, 2) << "freed: the next use makes fresh settings";
    GameSettings::DestroyInstance();
}

TEST(GameStateTable, LoadingScreenTakesAFreeEntityAndAlwaysCentresTheCamera)
{
    using namespace ENGINE;
    CoreEngine* engine = CoreEngine::GetEngine();
    EntityManager* entities = engine->m_entityManager.get();
    ComponentManager* pools = engine->m_componentManager.get();
    // The first entity takes slot 0, whose transform ShowLoadingScreen centres; the loading screen
    // is then expected in slot 1.
    Entity* camera = entities->CreateEntity();
    pools->Pool<ECSTransform>()[0].SetPosition(3.0f, 4.0f, 5.0f);

    ShowLoadingScreen();
    Entity* screen = entities->GetEntity(1);
    EXPECT_TRUE(screen->IsActive());
    EXPECT_EQ(screen->GetName(), "LoadingScreen");
    EXPECT_EQ(screen->GetTag(), "LoadingScreen");
    ASSERT_NE(screen->GetGraphics(), nullptr);
    EXPECT_EQ(screen->GetGraphics()->GetTexName(), "TempLoad");
    EXPECT_EQ(screen->GetGraphics()->GetLayerTypeNumber(), 4);
    EXPECT_EQ(screen->GetGraphics()->GetZIndex(), 100);
    EXPECT_FLOAT_EQ(screen->GetTransform()->GetScaleX(), 17.8f);
    EXPECT_FLOAT_EQ(pools->Pool<ECSTransform>()[0].GetPosX(), 0.0f);

    // With every slot taken there is no loading screen, but the camera still moves.
    while (entities->CreateEntity()) {}
    // Moved off centre again, so a zero afterwards is the work of the second call.
    pools->Pool<ECSTransform>()[0].SetPosition(3.0f, 4.0f, 5.0f);
    ShowLoadingScreen();
    EXPECT_FLOAT_EQ(pools->Pool<ECSTransform>()[0].GetPosY(), 0.0f);
    (void)camera;
}
