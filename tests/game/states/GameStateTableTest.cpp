#include "game/states/GameStateTable.h"

#include <gtest/gtest.h>

#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/SceneManager.h"

using namespace GAME;

namespace {
int g_marker = 0;
void Marker() { ++g_marker; }
}  // namespace

TEST(GameStateTable, IdsPairWithTheirScenes)
{
    const struct { int id; const char* scene; } cases[] = {
        {GS_MAINMENU, "MainMenu"},     {GS_FOREST, "Forest4P"},       {GS_CAVE, "Cave4P"},
        {GS_VOLCANO, "Volcano4P"},     {GS_ROCK, "Rock4P"},           {GS_WATERFALL, "Waterfall4P"},
        {GS_HOWTOPLAY, "HowToPlay"},   {GS_CREDIT, "Credits"},        {GS_WINSCREEN, "WinScreen2"},
        {GS_POSTWINSELECTION, "PostWinScreen"}, {GS_OPTIONS, "Options"}, {GS_SPLASHSCREEN, "Splash"},
        {GS_CHARACTERSELECTION, "CharacterSelection"}, {GS_MAPSELECTION, "MapSelection"},
        {GS_CONTROLSELECTION, "ControlSelection"}, {GS_CUTSCENE, "Cutscene"},
        {GS_RESTART, "RESTART"},       {GS_QUIT, "QUIT"},             {18, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SceneNameOfState(c.id), c.scene) << c.id;

    RequestState(GS_CAVE);
    EXPECT_EQ(NextStateId, GS_CAVE);
    EXPECT_EQ(ENGINE::SceneManager::GetSceneMgr()->Name("Next"), "Cave4P");
    RequestState(GS_QUIT);
    EXPECT_EQ(ENGINE::SceneManager::GetSceneMgr()->Name("Next"), "QUIT");
}

TEST(GameStateTable, RestartQuitAndInvalidIdsKeepTheCallbacks)
{
    const GameStateCallbacks marked = {Marker, Marker, Marker, Marker, Marker, Marker};
    for (int id : {int(GS_RESTART), int(GS_QUIT), -1, 18, 99}) {
        CurrentCallbacks = marked;
        CurrentStateId = id;
        ENGINE::EngineLog.clear();
        SelectStateFunctions();
        EXPECT_EQ(CurrentCallbacks.Init, &Marker) << id;
        const bool invalid = id != GS_RESTART && id != GS_QUIT;
        EXPECT_EQ(!ENGINE::EngineLog.empty() && ENGINE::EngineLog.back() == "invalid state!!", invalid) << id;
    }
    CurrentStateId = GS_SPLASHSCREEN;
    SelectStateFunctions();
    EXPECT_EQ(CurrentCallbacks.Free, &NoOp);
    EXPECT_EQ(CurrentCallbacks.Unload, &NoOp);
}

TEST(GameStateTable, LoadingScreenTakesAFreeEntityAndAlwaysCentresTheCamera)
{
    using namespace ENGINE;
    CoreEngine* engine = CoreEngine::GetEngine();
    EntityManager* entities = engine->m_entityManager;
    ComponentManager* pools = engine->m_componentManager;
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
    pools->Pool<ECSTransform>()[0].SetPosition(3.0f, 4.0f, 5.0f);
    ShowLoadingScreen();
    EXPECT_FLOAT_EQ(pools->Pool<ECSTransform>()[0].GetPosY(), 0.0f);
    (void)camera;
}
