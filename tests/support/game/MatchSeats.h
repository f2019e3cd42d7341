#pragma once
// Seats on the headless match, stepped as an arena steps them: in each
// frame's update every seat's Player::Update, then whatever the test puts in
// the place of the interaction rules, then the fake hats and the timed
// entities; in the late update every seat's input. Header only: it joins the
// game's test programs that include it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "game/birds/CharacterClass.h"
#include "game/match/Hats.h"
#include "game/match/Player.h"
#include "game/match/TimedEntities.h"
#include "support/game/MatchHarness.h"

namespace testsupport {

class MatchSeats {
public:
    explicit MatchSeats(MatchHarness& match) : m_match(match) {}
    ~MatchSeats()
    {
        // Seats go before the harness empties the pools, as the arena's Free
        // deletes them.
        m_players.clear();
    }

    // A seat with its bird and the bird's effects, as the arena's Init makes it.
    GAME::Player& Add(int characterType, int playerNumber)
    {
        m_players.push_back(std::make_unique<GAME::Player>(characterType, playerNumber));
        m_players.back()->m_character->CreateEffects();
        m_list.push_back(m_players.back().get());
        return *m_players.back();
    }
    // Deletes a seat and its bird, as the arena's Free does.
    void Remove(GAME::Player& player)
    {
        std::erase(m_list, &player);
        std::erase_if(m_players, [&](const auto& owned) { return owned.get() == &player; });
    }

    // Runs after the seats' updates, where the arena runs its interaction rules.
    void SetRules(std::function<void()> rules) { m_rules = std::move(rules); }

    void Run(int frames)
    {
        m_match.Run(
            frames,
            [this] {
                for (GAME::Player* player : m_list) player->Update();
                if (m_rules) m_rules();
                GAME::UpdateFakeHats(m_list);
                GAME::UpdateTimedEntities();
            },
            [this] {
                for (GAME::Player* player : m_list) player->HandleInput();
            });
    }
    // Runs until the harness has run this frame.
    void RunTo(int frame) { Run(frame - m_match.Frame()); }

    const std::vector<GAME::Player*>& List() const { return m_list; }

private:
    MatchHarness& m_match;
    std::vector<std::unique_ptr<GAME::Player>> m_players;
    std::vector<GAME::Player*> m_list;
    std::function<void()> m_rules;
};

// The bird's entity parts, for tests that know the bird has them.
inline ENGINE::Entity& EntityOf(const GAME::Player& player) { return *player.m_character->GetEntity(); }
inline ENGINE::Vector2D PositionOf(const ENGINE::Entity& entity) { return entity.GetTransform()->GetPosition(); }
inline ENGINE::Vector2D VelocityOf(const ENGINE::Entity& entity) { return entity.GetRigidBody()->GetVelocity(); }

}  // namespace testsupport
