#pragma once
// Owners for Lua handles: a Lua state that closes itself, and a registry
// reference that is released exactly once. A reference may outlive the state
// it points into (pools and statics die in any order at exit); it then simply
// forgets the slot, since the state took everything with it.
#include <lua.hpp>

#include <cstdint>

namespace ENGINE {

// A Lua state opened on construction and closed on destruction.
class LuaStateOwner {
public:
    LuaStateOwner();
    ~LuaStateOwner();
    LuaStateOwner(const LuaStateOwner&) = delete;
    LuaStateOwner& operator=(const LuaStateOwner&) = delete;

    lua_State* Get() const { return m_state; }

private:
    lua_State* m_state;
};

// A value kept alive in the registry of a state. Move-only: a copy would
// release the same slot twice.
class LuaRef {
public:
    LuaRef() = default;
    ~LuaRef() { Reset(); }
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    LuaRef(const LuaRef&) = delete;
    LuaRef& operator=(const LuaRef&) = delete;

    // Pops the value on top of the stack into a new reference (nil gives an
    // empty reference).
    static LuaRef Pop(lua_State* L);

    // Pushes the value, or nil when the reference is empty.
    void Push(lua_State* L) const;

    // Releases the slot now; the reference is empty afterwards.
    void Reset();

    bool IsSet() const { return m_ref != LUA_NOREF && m_ref != LUA_REFNIL; }
    lua_State* State() const { return m_state; }

private:
    lua_State* m_state = nullptr;
    std::uint64_t m_serial = 0;  // which opening of m_state the slot belongs to
    int m_ref = LUA_NOREF;
};

}  // namespace ENGINE
