// The script system inside engine frames: what runs in each play state, how
// often, and scripts reaching the engine from a running scene.
#include "engine/script/ScriptSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ScriptFixture.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/scene/SceneManager.h"
#include "support/ManualClock.h"

namespace {

using namespace ENGINE;
using scripttest::CountLog;
using scripttest::LogText;
using scripttest::MakeEntity;
using scripttest::WriteScript;

class ScriptSystemFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = scripttest::StartScripting();
        engine->m_engineTime->SetClock(clock);
        engine->m_engineTime->Start();   // frames are measured from this clock's time
        scenes = SceneManager::GetSceneMgr();
        if (!scenes->HasScene("DefaultScene")) scenes->_AddScene("DefaultScene");
        scenes->m_curr = scenes->m_allocatedScenes["DefaultScene"].get();
        scenes->SetStepRequest(false);
        scripttest::ClearEntities();
        Frame(0);   // the first frame measures nothing: later frames count steps
        EngineLog.clear();
    }
    void TearDown() override
    {
        scripttest::ClearEntities();
        engine->m_engineTime->SetClock(platform::SystemClock());
    }

    // One engine frame whose work took `steps` fixed steps of time.
    void Frame(int steps)
    {
        clock.Advance(std::int64_t(std::ceil(EngineTime::FrameLength * steps)));
        engine->Update();
    }

    CoreEngine* engine = nullptr;
    SceneManager* scenes = nullptr;
    testsupport::ManualClock clock;
};

const char* kCounting = "Debug.Log('chunk')\n"
                        "function Main() Debug.Log('main ' .. ScriptEntity.ID) end\n"
                        "function Update() Debug.Log('update ' .. ScriptEntity.ID) end\n";

TEST_F(ScriptSystemFrames, WhileStoppedEveryScriptReloadsOncePerFrame)
{
    WriteScript("count.lua", kCounting);
    Entity* entity = MakeEntity({}, {"count.lua"});
    scenes->PlayState = STOPPED;
    for (int frame = 0; frame < 3; ++frame) Frame(1);
    const std::string main = "main " + std::to_string(entity->GetId());
    EXPECT_EQ(CountLog(main), 3) << LogText();
    EXPECT_EQ(CountLog("chunk"), 3);
    EXPECT_EQ(CountLog("update"), 0);
}

TEST_F(ScriptSystemFrames, WhilePausedNothingRuns)
{
    WriteScript("count.lua", kCounting);
    MakeEntity({}, {"count.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    EngineLog.clear();
    scenes->PlayState = PAUSED;
    for (int frame = 0; frame < 3; ++frame) Frame(2);
    EXPECT_TRUE(EngineLog.empty()) << LogText();
}

TEST_F(ScriptSystemFrames, WhilePlayingUpdateRunsOncePerDueStep)
{
    WriteScript("count.lua", kCounting);
    MakeEntity({}, {"count.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    scenes->PlayState = PLAYING;
    const struct {
        int steps;
        int updates;
    } frames[] = {{1, 1}, {0, 0}, {3, 3}, {2, 2}};
    for (const auto& frame : frames) {
        EngineLog.clear();
        Frame(frame.steps);
        EXPECT_EQ(CountLog("update"), frame.updates) << frame.steps << " steps\n" << LogText();
        EXPECT_EQ(CountLog("main"), 0);
    }
}

TEST_F(ScriptSystemFrames, ScriptsRunInEntityAndAttachmentOrderOnActiveEntitiesOnly)
{
    WriteScript("a.lua", "function Update() Debug.Log('a ' .. ScriptEntity.ID) end");
    WriteScript("b.lua", "function Update() Debug.Log('b ' .. ScriptEntity.ID) end");
    Entity* first = MakeEntity({}, {"a.lua", "b.lua"});
    Entity* sleeping = MakeEntity({}, {"a.lua"});
    MakeEntity({ComponentType::TRANSFORM});   // no script component at all
    Entity* last = MakeEntity({}, {"b.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    sleeping->SetActive(false);
    EngineLog.clear();

    scenes->PlayState = PLAYING;
    Frame(1);
    const std::string f = std::to_string(first->GetId()), l = std::to_string(last->GetId());
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"a " + f, "b " + f, "b " + l}));
}

TEST_F(ScriptSystemFrames, ARuntimeErrorInUpdateIsLoggedOncePerStep)
{
    WriteScript("fails.lua", "function Update() local x = nil; return x.field end");
    MakeEntity({}, {"fails.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    scenes->PlayState = PLAYING;
    Frame(2);
    Frame(1);
    EXPECT_EQ(CountLog("Error: runtime\nDescription: "), 3) << LogText();
    EXPECT_EQ(CountLog("attempt to index local 'x' (a nil value)"), 3);
}

TEST_F(ScriptSystemFrames, AScriptMovesItsEntityInARunningScene)
{
    WriteScript("mover.lua",
                "local transform\n"
                "function Main()\n"
                "  transform = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetTransform()\n"
                "  transform.Position = Vec2.new(1, 2, 0)\n"
                "end\n"
                "function Update()\n"
                "  transform:SetPosX(transform:GetPosX() + 0.5)\n"
                "  local p = transform.Position\n"
                "  transform.Position = p + Vec2.new(0, 1, 0) * 2\n"
                "end\n");
    Entity* entity = MakeEntity({ComponentType::TRANSFORM}, {"mover.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    scenes->PlayState = PLAYING;
    Frame(1);
    Frame(2);
    const Vector2D position = entity->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(position.X, 1 + 3 * 0.5f) << LogText();
    EXPECT_FLOAT_EQ(position.Y, 2 + 3 * 2.0f);
}

TEST_F(ScriptSystemFrames, EngineFrameAndTeardownAreRefusedFromInsideAFrame)
{
    WriteScript("reenter.lua",
                "function Update()\n"
                "  local engine = Engine.GetEngine()\n"
                "  engine:Update()\n"
                "  engine:Unload()\n"
                "  engine:Init()\n"
                "  Debug.Log('still here')\n"
                "end\n");
    MakeEntity({}, {"reenter.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    scenes->PlayState = PLAYING;
    Frame(1);
    EXPECT_EQ(EngineLog, (std::vector<std::string>{
                             "CoreEngine::Update: refused, called from a script while a frame runs.",
                             "CoreEngine::Unload: refused, called from a script while a frame runs.",
                             "CoreEngine::Init: refused, called from a script while a frame runs.",
                             "still here",
                         }));
    EXPECT_FALSE(engine->InFrame());
}

TEST_F(ScriptSystemFrames, ASceneFileLoadsItsScriptsFromTheScriptFolder)
{
    WriteScript("Hello.lua", "function Main() Debug.Log('hello from ' .. ScriptEntity.ID) end");
    scripttest::AssetTree().Write("Assets\\Scene\\ScriptScene.json", R"({
    "SCENE_NAME": "ScriptScene",
    "ENTITY": [
        {"NAME": "Greeter", "IS_ACTIVE": true, "TAG": "",
         "SCRIPT_ID": 1, "SCRIPTS": [{"SCRIPT_NAME": "Hello.lua", "SCRIPT_ID": 0, "SCRIPT_ENT_ID": 0}]},
        {"NAME": "Nameless", "IS_ACTIVE": true, "TAG": "",
         "SCRIPT_ID": 0, "SCRIPTS": [{"SCRIPT_ID": 0, "SCRIPT_ENT_ID": 1}]}
    ]
})");
    if (!scenes->HasScene("ScriptScene")) scenes->_AddScene("ScriptScene");
    EngineLog.clear();
    ::testing::internal::CaptureStdout();
    scenes->_ChangeScene("ScriptScene");
    const std::string out = ::testing::internal::GetCapturedStdout();

    // Reading the scene file loads its scripts once: each "Main" runs once.
    EXPECT_EQ(CountLog("hello from 0"), 1) << LogText();
    EXPECT_EQ(CountLog("Script failed to load."), 1) << "the entry without a name loads NamelessScript";
    EXPECT_NE(out.find("Script failed to load."), std::string::npos);
}

}  // namespace
