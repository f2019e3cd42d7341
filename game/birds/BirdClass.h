#pragma once
// What the seven birds share: their construction from the bird's prefab and
// tables, the per-frame update order and the sprite-sheet choice. Each bird
// adds its special and its own timers.
#include <optional>
#include <string>

#include "engine/ecs/Vector2D.h"
#include "game/birds/CharacterClass.h"
#include "game/birds/CharacterData.h"

namespace GAME {

// Where a bird's own entities wait while unused, out of the players' reach.
inline const ENGINE::Vector2D kOwnEntityPark{15.0f, 15.0f, 0.0f};

class BirdClass : public CharacterClass {
public:
    // Clears every request flag of the animation machine.
    void ResetState() override { ResetAnimationFlags(); }
    // One machine step, then the sheet of the animation id (the hat variant
    // while the bird has a hat) and, where the sheet has one, its frame time.
    void UpdateAnimation() override;
    // The bird's own timers, the animation, the special, then the busy timer
    // and the basic attack.
    void Update() override;

    void ResetAnimationFlags() { m_animation.ClearFlags(); }

protected:
    // The bird's entity from its prefab: a circle collider of half the
    // collider's width, a white sprite, tagged "GT_Player", and the bird's
    // durations given to the machine's states. Without a free entity the bird
    // has none and every use of it skips the missing piece.
    explicit BirdClass(CharacterType type);

    // Runs first in every update; the Dodo and the Kiwi have none.
    virtual void UpdateOwnTimers() {}
    // True while the bird keeps whatever sheet it shows for this id.
    virtual bool KeepsSheet(int /*animationId*/) const { return false; }

    // An entity of the bird's own from a prefab, deleted with the bird.
    ENGINE::Entity* CreateOwnEntity(const std::string& prefab);
    // The bird's position; nothing without an entity or a transform.
    std::optional<ENGINE::Vector2D> Position() const;
    bool IsFlipped() const;
};

}  // namespace GAME
