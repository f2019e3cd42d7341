// The component and entity headers are included nearly everywhere, so they
// must not bring Lua or RapidJSON with them, nor must the texture registry's
// door that keeps the registry out of the graphics component: this file fails
// to compile if one of them does. It must include nothing else before them.
#include "engine/ecs/Component.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/ECSAI.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSText.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Vector2D.h"
#include "engine/scene/TextureRegistry.h"

#if defined(lua_h) || defined(LUA_VERSION)
#error "a component header includes Lua"
#endif
#if defined(RAPIDJSON_RAPIDJSON_H_)
#error "a component header includes RapidJSON"
#endif
