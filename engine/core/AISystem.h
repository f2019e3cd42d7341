#pragma once
// The last step of every engine frame: every active entity tagged exactly
// "Enemy" is equipped again with a fixed set-up (a circle collider, a dynamic
// body with gravity, the Dodo's idle sheet and an AI component), so values set
// on those fields elsewhere last only until the end of the frame.
#include <vector>

namespace ENGINE {

class Entity;
class EntityManager;

class AISystem {
public:
    // Equips the entities of the process-wide entity manager.
    void Update();
    void Update(EntityManager& entities);

    // The entities equipped by the last update, in id order.
    const std::vector<Entity*>& GetEntities() const { return m_entities; }

    static constexpr const char* kTag = "Enemy";
    static constexpr const char* kTexture = "Dodo_Animate_Idle_512x512";

private:
    std::vector<Entity*> m_entities;
};

}  // namespace ENGINE
