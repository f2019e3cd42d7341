// The script system inside engine frames: what runs in each play state, how
// often, and scripts reaching the engine from a running scene.
#include "engine/script/ScriptSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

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

// Runs real engine frames on a clock that the test moves by hand, so the number of fixed steps in
// a frame is chosen and does not depend on the machine. Engine and scene manager are shared by all
// tests, which is why SetUp brings them to a known state and TearDown gives back what was changed.
class ScriptSystemFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = scripttest::StartScripting();
        engine->m_engineTime->SetClock(clock);
        engine->m_engineTime->Start();  // frames are measured from this clock's time
        scenes = SceneManager::GetSceneMgr();
        // Scenes stay with the shared manager from test to test, so this one is added only the
        // first time.
        if (!scenes->HasScene("DefaultScene")) scenes->_AddScene("DefaultScene");
        scenes->m_curr = scenes->m_allocatedScenes["DefaultScene"].get();
        scenes->SetStepRequest(false);
        scripttest::ClearEntities();
        Frame(0);  // the first frame measures nothing: later frames count steps
        // Cleared last, so that nothing logged during the setup is counted by a test.
        EngineLog.clear();
    }
    void TearDown() override
    {
        scripttest::ClearEntities();
        // The clock is a member of this fixture and is gone after the test, while the engine lives
        // on. It has to be given the system clock again before that happens.
        engine->m_engineTime->SetClock(platform::SystemClock());
        // Some tests shorten the budget for their endless loops, and a short one must not reach
        // tests that expect the default.
        engine->m_scriptSystem->SetCallBudget(ScriptSystem::kDefaultCallBudget);
    }

    // One engine frame whose work took `steps` fixed steps of time.
    void Frame(int steps)
    {
        // Rounded up because the clock counts whole units and a cast alone would cut off the
        // fraction. If a step were 2.5 units, three would take 7.5: advancing by 7 would leave the
        // third step not yet due, by 8 makes it due.
        clock.Advance(std::int64_t(std::ceil(EngineTime::FrameLength * steps)));
        engine->Update();
    }

    CoreEngine* engine = nullptr;
    SceneManager* scenes = nullptr;
    // Advanced by Frame after it was handed to the engine, so the engine must see these later
    // changes.
    testsupport::ManualClock clock;
};

// Each part of the script logs its own word, so CountLog, which looks for text within a line, can
// tell the chunk, Main and Update apart.
const char* kCounting =
    "Debug.Log('chunk')\n"
    "function Main() Debug.Log('main ' .. ScriptEntity.ID) end\n"
    "function Update() Debug.Log('update ' .. ScriptEntity.ID) end\n";

TEST_F(ScriptSystemFrames, WhileStoppedEveryScriptReloadsOncePerFrame)
{
    WriteScript("count.lua", kCounting);
    Entity* entity = MakeEntity({}, {"count.lua"});
    scenes->PlayState = STOPPED;
    // Three frames give three runs of the chunk and of Main. Each frame has a step due, yet Update
    // must not run while stopped.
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
    // The script is loaded and the log cleared before pausing, so silence afterwards means that
    // the loaded script was left alone and not that there was nothing to run.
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
    // Each entry pairs the steps due in a frame with the Updates expected. The frame of 0 steps
    // comes after a working one, to show that a frame without a due step runs none.
    const struct {
        int steps;
        int updates;
    } frames[] = {{1, 1}, {0, 0}, {3, 3}, {2, 2}};
    for (const auto& frame : frames) {
        EngineLog.clear();
        Frame(frame.steps);
        EXPECT_EQ(CountLog("update"), frame.updates) << frame.steps << " steps\n" << LogText();
        // While playing no frame loads the script again, so Main stays silent.
        EXPECT_EQ(CountLog("main"), 0);
    }
}

TEST_F(ScriptSystemFrames, ScriptsRunInEntityAndAttachmentOrderOnActiveEntitiesOnly)
{
    WriteScript("a.lua", "function Update() Debug.Log('a ' .. ScriptEntity.ID) end");
    WriteScript("b.lua", "function Update() Debug.Log('b ' .. ScriptEntity.ID) end");
    // The first entity carries two scripts, to show the order within an entity; the later ones
    // show the order between entities.
    Entity* first = MakeEntity({}, {"a.lua", "b.lua"});
    Entity* sleeping = MakeEntity({}, {"a.lua"});
    MakeEntity({ComponentType::TRANSFORM});  // no script component at all
    Entity* last = MakeEntity({}, {"b.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    // Put to sleep only after the load, so it does have an Update ready and is skipped for being
    // inactive alone.
    sleeping->SetActive(false);
    EngineLog.clear();

    scenes->PlayState = PLAYING;
    Frame(1);
    const std::string f = std::to_string(first->GetId()), l = std::to_string(last->GetId());
    // Comparing the whole log checks the order and also that the sleeping entity added nothing.
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"a " + f, "b " + f, "b " + l}));
}

TEST_F(ScriptSystemFrames, ARuntimeErrorInUpdateIsLoggedOncePerStep)
{
    WriteScript("fails.lua", "function Update() local x = nil; return x.field end");
    MakeEntity({}, {"fails.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    scenes->PlayState = PLAYING;
    // Two steps and then one make three failing calls, so three entries: an ordinary error neither
    // ends the frame's remaining steps nor stops the next frame.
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
    // The transform must exist before the reload, because Main fetches it through the entity
    // manager and keeps it in a local that Update uses in later frames.
    Entity* entity = MakeEntity({ComponentType::TRANSFORM}, {"mover.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    scenes->PlayState = PLAYING;
    Frame(1);
    Frame(2);
    const Vector2D position = entity->GetTransform()->GetPosition();
    // Main sets the position to (1, 2). Three Updates each add 0.5 to X and, through the vector
    // operators, (0, 1) * 2 to Y, so it ends at X = 1 + 1.5 = 2.5 and Y = 2 + 6 = 8.
    EXPECT_FLOAT_EQ(position.X, 1 + 3 * 0.5f) << LogText();
    EXPECT_FLOAT_EQ(position.Y, 2 + 3 * 2.0f);
}

TEST_F(ScriptSystemFrames, EngineFrameAndTeardownAreRefusedFromInsideAFrame)
{
    // The script asks for a nested frame, an unload and a new start of the engine that is running
    // it. Each call must log its refusal and return normally: "still here" is reached only if none
    // of them raises an error.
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
    // The mark that makes the engine refuse must be taken away when the frame ends, or later calls
    // from outside would be refused too.
    EXPECT_FALSE(engine->InFrame());
}

// Threads of this process, as Linux lists them.
int ThreadCount()
{
    // The folder has one entry per thread of the process, so counting the entries counts the
    // threads; their names are not needed.
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST_F(ScriptSystemFrames, AScriptThatNeverReturnsEndsAtItsBudgetAndTheGameGoesOn)
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    // Short, so the cases run quickly; the margin covers the watchdog's wake-up
    // and the unwinding on a loaded machine, far below "for ever".
    constexpr auto kBudget = 200ms;
    constexpr auto kMargin = 3s;
    engine->m_scriptSystem->SetCallBudget(kBudget);

    // Each case is a way for a script to keep running, including ones that catch errors
    // themselves: a `pcall` in a loop or a coroutine resumed again and again must not swallow the
    // error that ends the script. `report` is the text expected in the log.
    const struct {
        const char* name;
        PlayState state;  // STOPPED runs the chunk and Main, PLAYING runs Update
        const char* code;
        const char* report;
    } cases[] = {
        {"a loop in Main", STOPPED, "function Main() while true do end end", "Error: runtime"},
        {"a loop in Update", PLAYING, "function Update()\n  while true do end\nend", "stuck.lua:2: the script ran"},
        {"a loop in the chunk itself", STOPPED, "while true do end", "Script failed to run."},
        {"a loop built by loadstring", PLAYING, "function Update() loadstring('while true do end')() end",
         "Error: runtime"},
        {"a loop under pcall inside a loop", PLAYING,
         "function Update() while true do pcall(function() while true do end end) end end", "Error: runtime"},
        {"errors caught in a tight loop", PLAYING, "function Update() while true do pcall(error, 'x') end end",
         "Error: runtime"},
        {"a __tostring that calls itself under pcall", PLAYING,
         "local t = setmetatable({}, {})\n"
         "getmetatable(t).__tostring = function(self) pcall(tostring, self) return tostring(self) end\n"
         "function Update() tostring(t) end",
         "Error: runtime"},
        {"a loop in a coroutine", PLAYING,
         "function Update() local c = coroutine.create(function() while true do end end)\n"
         "  while true do coroutine.resume(c) end end",
         "Error: runtime"},
        {"a loop after making a script system of its own", PLAYING,
         "function Update() Script.new() collectgarbage() while true do end end", "Error: runtime"},
    };
    // Logs the same word from Main and from Update, so it gives one line per frame both while
    // stopped, when it is loaded, and while playing, when one step is due.
    WriteScript("alive.lua", "function Main() Debug.Log('alive') end function Update() Debug.Log('alive') end");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A chunk that runs out of time counts as a script that failed to run, which logs a fixed
        // line. The checks for an "Error: " entry below therefore expect none in that case.
        const bool inChunk = std::string(c.report) == "Script failed to run.";  // reported without its message
        scripttest::ClearEntities();
        WriteScript("stuck.lua", c.code);
        MakeEntity({}, {"stuck.lua"});
        MakeEntity({}, {"alive.lua"});  // after the stuck one, in the same frame
        scenes->PlayState = STOPPED;
        // Frames load scripts only while stopped, so a case that plays has to load them here
        // first. These loads succeed, as the endless part sits inside Update.
        if (c.state == PLAYING) {
            engine->m_scriptSystem->ReloadAllScripts();
            scenes->PlayState = PLAYING;
        }
        // While stopped every frame loads the script again, so every frame runs
        // out; while playing the Update that ran out rests until the next load.
        const bool again[] = {true, c.state == STOPPED, true};
        for (int frame = 0; frame < 3; ++frame) {
            // Loading again lets the resting Update run once more, so the third frame must run out
            // like the first. It is done before the log is cleared, which keeps the "alive" from
            // this load's Main out of the count.
            if (frame == 2 && c.state == PLAYING) engine->m_scriptSystem->ReloadAllScripts();
            EngineLog.clear();
            // Taken after the reload, so that the time measured is that of the frame alone.
            const Clock::time_point start = Clock::now();
            Frame(1);
            const Clock::duration took = Clock::now() - start;
            // Holds in every frame, including those where the script before it was cut off: ending
            // one script must not cost the next one its turn.
            EXPECT_EQ(CountLog("alive"), 1) << "frame " << frame << "\n" << LogText();
            if (!again[frame]) {
                // The Update that ran out in the first frame is not called in this one, so there
                // is neither a new error nor another wait.
                EXPECT_EQ(CountLog("Error: "), 0) << "frame " << frame << "\n" << LogText();
                continue;
            }
            // The lower bound shows that the script had its full budget before it was ended, the
            // upper one that it was ended soon after.
            EXPECT_GE(took, kBudget) << "frame " << frame;
            EXPECT_LT(took, kBudget + kMargin) << "frame " << frame;
            EXPECT_EQ(CountLog(c.report), 1) << "frame " << frame << "\n" << LogText();
            // One entry: the error that unwound the script, as a runtime error.
            EXPECT_EQ(CountLog("Error: "), inChunk ? 0 : 1) << LogText();
            EXPECT_EQ(CountLog("Error: runtime\nDescription: "), inChunk ? 0 : 1) << LogText();
            if (!inChunk) {
                // The message gives the budget in seconds: 200 ms is written as 0.2 s.
                EXPECT_EQ(CountLog("the script ran longer than its time budget of 0.2 s"), 1) << LogText();
            }
        }
    }
}

TEST_F(ScriptSystemFrames, CallsWithinTheirBudgetRunToTheEnd)
{
    using namespace std::chrono_literals;
    engine->m_scriptSystem->SetCallBudget(200ms);
    // Each call gets a budget of its own: many short calls add up to far more
    // than one budget without any of them being ended.
    WriteScript("busy.lua",
                "function Update()\n"
                "  local n = 0\n"
                "  for i = 1, 20000 do n = n + i end\n"
                "  Debug.Log('done ' .. n)\n"
                "end\n");
    MakeEntity({}, {"busy.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    scenes->PlayState = PLAYING;
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    // Runs for 500 ms of real time against a budget of 200 ms. If the calls shared one budget, it
    // would be used up before the loop ends and an error would appear in the log.
    while (std::chrono::steady_clock::now() - start < 500ms) {
        Frame(3);
        ++frames;
    }
    // The numbers from 1 to 20000 add up to 20000 * 20001 / 2 = 200010000, so the line appears
    // only when the loop ran to its end. Three steps a frame give three such lines.
    EXPECT_EQ(CountLog("done 200010000"), 3 * frames) << LogText();
    EXPECT_EQ(CountLog("Error: "), 0) << LogText();
}

TEST_F(ScriptSystemFrames, ScriptSystemsMadeByScriptsAddNoThread)
{
    // Counted after SetUp, so threads that the running engine already has are part of the number
    // and only new ones would show.
    const int before = ThreadCount();
    // The fifty systems are not stored anywhere, so they are garbage at once and the collection
    // below can destroy them.
    WriteScript("systems.lua", "function Main() for i = 1, 50 do Script.new() end end");
    MakeEntity({}, {"systems.lua"});
    engine->m_scriptSystem->ReloadAllScripts();
    // Checked before the forced collection, because destroying the systems could also end their
    // threads and hide that there had been some.
    EXPECT_EQ(ThreadCount(), before);
    // Destroys the script-made systems while the engine's own is still in use. The watchdog is
    // reached through a static function, so it must still be there afterwards.
    lua_gc(ScriptSystem::State(), LUA_GCCOLLECT, 0);
    EXPECT_NE(ScriptSystem::Watchdog(), nullptr) << "collecting them took the engine's watchdog away";
    EXPECT_EQ(CountLog("Error: "), 0) << LogText();
}

TEST_F(ScriptSystemFrames, ASceneFileLoadsItsScriptsFromTheScriptFolder)
{
    WriteScript("Hello.lua", "function Main() Debug.Log('hello from ' .. ScriptEntity.ID) end");
    // The first entity names a script that exists; the second has a script entry without a
    // SCRIPT_NAME, to see what the reader puts in its place.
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
    // The log is cleared just before the scene change and standard output is captured around it,
    // so both hold only what reading the scene produced.
    EngineLog.clear();
    ::testing::internal::CaptureStdout();
    scenes->_ChangeScene("ScriptScene");
    const std::string out = ::testing::internal::GetCapturedStdout();

    // Reading the scene file loads its scripts once: each "Main" runs once.
    EXPECT_EQ(CountLog("hello from 0"), 1) << LogText();
    // The entry without a name must fail alone: the Greeter's script has still run, and the
    // failure is reported once in the log and also on standard output.
    EXPECT_EQ(CountLog("Script failed to load."), 1) << "the entry without a name loads NamelessScript";
    EXPECT_NE(out.find("Script failed to load."), std::string::npos);
}

}  // namespace
