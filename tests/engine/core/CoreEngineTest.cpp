// One engine frame: the editor's STEP request and the once-per-press F10 dump.
#include "engine/core/CoreEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/scene/SceneManager.h"
#include "support/InputDriver.h"
#include "support/ManualClock.h"

using namespace ENGINE;

namespace {

class CoreEngineFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh engine: other tests of this program replace the input and
        // time singletons the engine keeps pointers to.
        CoreEngine::DestroyEngine();
        engine = CoreEngine::GetEngine();
        engine->m_engineTime->SetClock(clock);
        scenes = SceneManager::GetSceneMgr();
        scenes->_AddScene("DefaultScene");
        scenes->m_curr = scenes->m_allocatedScenes["DefaultScene"].get();
        scenes->SetStepRequest(false);
    }
    // The engine's time keeps a pointer to this fixture's clock: end with the engine.
    void TearDown() override { CoreEngine::DestroyEngine(); }
    CoreEngine* engine = nullptr;
    SceneManager* scenes = nullptr;
    testsupport::ManualClock clock;
};

}  // namespace

TEST_F(CoreEngineFrame, StepWhilePausedPlaysExactlyOneFrame)
{
    const struct { int before; int afterFirst; int afterSecond; } cases[] = {
        {PAUSED, PLAYING, PAUSED},   // the press frame plays, the next pauses again
        {PLAYING, PAUSED, PAUSED},
        {STOPPED, PAUSED, PAUSED},
    };
    for (const auto& c : cases) {
        scenes->PlayState = c.before;
        scenes->SetStepRequest(true);
        engine->Update();
        EXPECT_EQ(scenes->PlayState, c.afterFirst) << c.before;
        engine->Update();
        EXPECT_EQ(scenes->PlayState, c.afterSecond) << c.before;
        EXPECT_FALSE(scenes->StepRequested());
    }
}

TEST_F(CoreEngineFrame, F10ListsTheResourceReferencesOncePerPress)
{
    const auto dumps = [] {
        return std::count(EngineLog.begin(), EngineLog.end(), std::string("Resource Reference"));
    };
    EngineLog.clear();
    testsupport::PressKey(0x79);
    for (int frame = 0; frame < 4; ++frame) engine->Update();  // held for four frames
    EXPECT_EQ(dumps(), 1);
    testsupport::ReleaseKey(0x79);
    engine->Update();
    testsupport::PressKey(0x79);
    engine->Update();
    EXPECT_EQ(dumps(), 2);
    testsupport::ReleaseKey(0x79);
}
