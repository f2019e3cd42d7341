#pragma once
// The names Lua scripts see: the plain tables "Debug" and "Core" and the
// usertypes of the engine's classes, registered into the globals of a state in
// a fixed order. The bindings add no behaviour of their own: each name calls
// the engine operation of the same name (the few exceptions say why).
#include <lua.hpp>

namespace ENGINE {

// Registers everything, in order: "Debug"; "Engine", "Physics", "Editor",
// "Serializer", "GraphicsMgr", "File", "Script", then "Core"; "Vec2";
// "EntityMgr", "Entity"; "Transform", "RigidBody", "Collider", "Graphics",
// "Animator", "Camera", "Text"; "AudioSys"; "Time"; "SceneMgr".
void RegisterLuaApi(lua_State* L);

// The registration steps, in that order (LuaApi.cpp, LuaApiEntities.cpp, LuaApiServices.cpp).
void RegisterDebug(lua_State* L);
void RegisterEntities(lua_State* L);
void RegisterComponents(lua_State* L);
void RegisterAudio(lua_State* L);
void RegisterTime(lua_State* L);
void RegisterSceneMgr(lua_State* L);

}  // namespace ENGINE
