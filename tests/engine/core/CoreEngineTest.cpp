// One engine frame: the editor's STEP request, the once-per-press F10 dump, the
// editor the engine holds (its own when the game hands none over), and what
// destroying the engine ends. This program links the engine alone.
#include "engine/core/CoreEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EditorInterface.h"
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
        scenes->PlayState = PLAYING;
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
    const struct {
        int before;
        int afterFirst;
        int afterSecond;
    } cases[] = {
        {PAUSED, PLAYING, PAUSED},  // the press frame plays, the next pauses again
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
    const auto dumps = [] { return std::count(EngineLog.begin(), EngineLog.end(), std::string("Resource Reference")); };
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

namespace {

// An editor that notes what the engine asks of it.
class NotingEditor final : public EditorInterface {
public:
    explicit NotingEditor(std::vector<std::string>& notes) : m_notes(notes) {}
    void Update() override { m_notes.push_back(CoreEngine::GetEngine()->InFrame() ? "update in frame" : "update"); }
    void Shutdown() override { m_notes.push_back("shutdown"); }
    ~NotingEditor() override { m_notes.push_back("destroyed"); }

private:
    std::vector<std::string>& m_notes;
};

}  // namespace

TEST_F(CoreEngineFrame, WithoutAnEditorFromTheGameFramesRunAsWithOneThatDrawsNothing)
{
    ASSERT_NE(engine->m_editor, nullptr);
    EXPECT_FALSE(engine->m_editor->TextFieldHasKeyboard());
    for (int frame = 0; frame < 3; ++frame) engine->Update();
    EXPECT_FALSE(engine->InFrame());
    EXPECT_EQ(scenes->PlayState, PLAYING);

    // A handed-over editor is called inside each frame; handing over none gives
    // the engine's own back (the previous one is destroyed).
    std::vector<std::string> notes;
    engine->SetEditor(std::make_unique<NotingEditor>(notes));
    engine->Update();
    engine->Update();
    engine->m_editor->Shutdown();
    engine->SetEditor(nullptr);
    ASSERT_NE(engine->m_editor, nullptr);
    EXPECT_EQ(notes, (std::vector<std::string>{"update in frame", "update in frame", "shutdown", "destroyed"}));
    engine->Update();
}

TEST_F(CoreEngineFrame, DestroyingTheEngineEndsWhatItOwns)
{
    const struct {
        const char* what;
        std::function<void()> before;
        std::function<bool()> endedAfter;
    } cases[] = {
        {"the scenes the scene manager allocated", [] { SceneManager::GetSceneMgr()->_AddScene("Forest4P"); },
         [] { return !SceneManager::GetSceneMgr()->HasScene("Forest4P"); }},
        {"the scene names and the step request",
         [] {
             SceneManager::GetSceneMgr()->NextScene("Cave4P");
             SceneManager::GetSceneMgr()->SetStepRequest(true);
         },
         [] {
             SceneManager* fresh = SceneManager::GetSceneMgr();
             return fresh->Name("Next") == "Splash" && !fresh->StepRequested();
         }},
    };
    for (const auto& c : cases) {
        CoreEngine::GetEngine();
        c.before();
        CoreEngine::DestroyEngine();
        EXPECT_TRUE(c.endedAfter()) << c.what;
    }
    engine = CoreEngine::GetEngine();
}
