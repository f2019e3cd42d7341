#pragma once
// What the screens' tests share: the state harness with a few readings of the
// screen as a player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/input/ControlScheme.h"
#include "engine/input/InputSystem.h"
#include "game/common/EntityQueries.h"
#include "game/states/GameStateTable.h"
#include "game/states/MenuKit.h"
#include "support/game/StateHarness.h"

namespace screentest {

namespace VK = ENGINE::VK;

class ScreenFixture : public ::testing::Test {
protected:
    // A key down for one frame, then up for one: two frames of the state.
    void Tap(int vk)
    {
        h.Press(vk);
        h.RunState(2);
    }

    ENGINE::ECSTransform& Camera() { return h.Engine().m_componentManager->Pool<ENGINE::ECSTransform>()[0]; }

    // The first active entity with the tag; null when there is none.
    static ENGINE::Entity* Tagged(const std::string& tag)
    {
        const std::vector<ENGINE::Entity*> found = GAME::FindEntitiesByTag(tag);
        return found.empty() ? nullptr : found.front();
    }

    // The names of the sounds started since the given harness frame.
    std::vector<std::string> SoundsSince(int frame) const
    {
        std::vector<std::string> names;
        for (const testsupport::SoundEvent& sound : h.Sounds())
            if (sound.frame > frame) names.push_back(sound.name);
        return names;
    }
    int Count(const std::vector<std::string>& names, const std::string& name) const
    {
        return int(std::count(names.begin(), names.end(), name));
    }
    int LogLines(const std::string& line) const
    {
        return int(std::count(ENGINE::EngineLog.begin(), ENGINE::EngineLog.end(), line));
    }

    float RumbleStrength(int pad) { return h.Engine().m_inputSystem->GetControllerSystem()->GetRumbleStrength(pad); }
    float RumbleTime(int pad) { return h.Engine().m_inputSystem->GetControllerSystem()->GetRumbleTime(pad); }

    static bool IsGold(const ENGINE::Entity& e)
    {
        const ENGINE::Vector2D c = e.GetGraphics()->GetRGB();
        return c.X == GAME::kMenuGold[0] && c.Y == GAME::kMenuGold[1] && c.Z == GAME::kMenuGold[2];
    }
    static bool IsWhite(const ENGINE::Entity& e)
    {
        const ENGINE::Vector2D c = e.GetGraphics()->GetRGB();
        return c.X == 1.0f && c.Y == 1.0f && c.Z == 1.0f;
    }

    testsupport::StateHarness h;
};

// Enters a state through the harness and expects its scene, prefabs and every
// texture they name to load: no serializer, texture or missing-scene line in the
// log since. (The scene manager's file lookup misses by design and rescans;
// that is no failure.)
inline void ExpectStateEntersCleanly(testsupport::StateHarness& h, int state)
{
    const std::size_t logStart = ENGINE::EngineLog.size();
    ASSERT_TRUE(h.Enter(state)) << GAME::SceneNameOfState(state);
    for (std::size_t i = logStart; i < ENGINE::EngineLog.size(); ++i) {
        const std::string& line = ENGINE::EngineLog[i];
        EXPECT_FALSE(line.starts_with("Serializer::") || line.starts_with("Failed to Deserialize") ||
                     line.starts_with("ResourceManager::LoadTextureRecord") ||
                     line.starts_with("ResourceManager::_Add(resource)") || line == "No such scene found.")
            << line;
    }
}

}  // namespace screentest
