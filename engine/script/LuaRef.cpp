#include "engine/script/LuaRef.h"

#include <algorithm>
#include <new>
#include <vector>

namespace ENGINE {

namespace {

struct OpenState {
    lua_State* state;
    std::uint64_t serial;
};

// States opened by LuaStateOwner. The serial tells a reused address from the
// state a reference was made in.
std::vector<OpenState>& OpenStates()
{
    static auto* states = new std::vector<OpenState>();  // outlives every static reference
    return *states;
}

std::uint64_t g_nextSerial = 1;

std::uint64_t SerialOf(lua_State* L)
{
    for (const OpenState& open : OpenStates())
        if (open.state == L) return open.serial;
    return 0;
}

}  // namespace

LuaStateOwner::LuaStateOwner() : m_state(luaL_newstate())
{
    if (!m_state) throw std::bad_alloc();
    OpenStates().push_back({m_state, g_nextSerial++});
}

LuaStateOwner::~LuaStateOwner()
{
    auto& states = OpenStates();
    states.erase(
        std::remove_if(states.begin(), states.end(), [this](const OpenState& open) { return open.state == m_state; }),
        states.end());
    lua_close(m_state);
}

LuaRef LuaRef::Pop(lua_State* L)
{
    LuaRef ref;
    ref.m_state = L;
    ref.m_serial = SerialOf(L);
    ref.m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return ref;
}

LuaRef::LuaRef(LuaRef&& other) noexcept : m_state(other.m_state), m_serial(other.m_serial), m_ref(other.m_ref)
{
    other.m_ref = LUA_NOREF;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_state = other.m_state;
        m_serial = other.m_serial;
        m_ref = other.m_ref;
        other.m_ref = LUA_NOREF;
    }
    return *this;
}

void LuaRef::Push(lua_State* L) const
{
    if (IsSet())
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    else
        lua_pushnil(L);
}

void LuaRef::Reset()
{
    // A state we did not open (serial 0) is the caller's to manage: release into
    // it directly. A state we opened is released into only while it is open.
    if (IsSet() && (m_serial == 0 || SerialOf(m_state) == m_serial)) luaL_unref(m_state, LUA_REGISTRYINDEX, m_ref);
    m_ref = LUA_NOREF;
}

}  // namespace ENGINE
