#pragma once
// Small edits that gameplay makes on entities it built from prefabs. A prefab
// may lack a part (a file without a collider, a missing prefab that leaves an
// entity with no components at all): each edit then does nothing, so a
// special with a missing piece skips that piece and the match goes on.
#include <optional>

#include "engine/ecs/Vector2D.h"

namespace ENGINE {
class Entity;
}

namespace GAME {

// The transform's position; nothing without an entity or a transform.
std::optional<ENGINE::Vector2D> PositionOf(const ENGINE::Entity* entity);
void PlaceAt(ENGINE::Entity* entity, float x, float y, float z);
void SetVelocity(ENGINE::Entity* entity, float x, float y, float z);
// The collider's shape becomes a circle on the collider's global position,
// rotation 0, radius half the collider's width.
void MakeCircleCollider(ENGINE::Entity* entity);
// The same circle, made penetratable: it touches and is touched, and pushes
// nothing.
void MakePenetratableCircle(ENGINE::Entity* entity);
// The animator back to its first frame.
void RestartAnimation(ENGINE::Entity* entity);
// An animation that plays once has shown its last picture for its frame
// time: the draw pass steps it no further. False for a looping one, and for
// an entity without an animator.
bool AnimationPlayedOut(const ENGINE::Entity* entity);
// Through the entity manager; nothing for a null entity.
void DeleteGameEntity(ENGINE::Entity* entity);

}  // namespace GAME
