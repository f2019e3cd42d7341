#include "engine/script/LuaBind.h"

namespace ENGINE::LuaBind {

namespace {

// Instance lookup of a type with properties: a function of the class table
// (methods, statics), else a property getter or field, else nil. Written in
// Lua: a C __index would cost a second C call per method call, which even the
// interpreter does not make up for. A type without properties looks its
// functions up in the class table itself, with no call at all.
constexpr char kIndexSource[] = R"(local functions, getters = ...
return function(self, key)
    local fn = functions[key]
    if fn ~= nil then return fn end
    local get = getters[key]
    if get ~= nil then return get(self) end
    return nil
end)";

// Instance assignment: a setter, else an error naming what the key is.
constexpr char kNewIndexSource[] = R"(local setters, fail = ...
return function(self, key, value)
    local set = setters[key]
    if set ~= nil then
        set(self, value, key)
        return
    end
    fail(self, key)
end)";

const char* KeyText(lua_State* L, int idx)
{
    const int type = lua_type(L, idx);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) return lua_tostring(L, idx);
    return luaL_typename(L, idx);
}

// __newindex fallback: upvalues are the class table, the getters and the type name.
int FailAssignment(lua_State* L)
{
    const char* type = lua_tostring(L, lua_upvalueindex(3));
    const char* key = KeyText(L, 2);
    luaL_where(L, 2);  // the script line that assigned
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    const bool isProperty = !lua_isnil(L, -1);
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const bool isFunction = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (isProperty)
        lua_pushfstring(L, "%s.%s is read-only", type, key);
    else if (isFunction)
        lua_pushfstring(L, "%s.%s is a function and cannot be assigned", type, key);
    else
        lua_pushfstring(L, "%s has no member '%s'", type, key);
    lua_concat(L, 2);
    return lua_error(L);
}

void PushLookup(lua_State* L, const char* source, size_t size)
{
    if (luaL_loadbuffer(L, source, size, "=LuaBind") != 0) lua_error(L);
}

}  // namespace

const char* TypeNameAt(lua_State* L, int idx)
{
    if (lua_type(L, idx) == LUA_TUSERDATA && lua_getmetatable(L, idx)) {
        lua_getfield(L, -1, "__name");
        const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
        lua_pop(L, 2);  // the metatable keeps the string alive
        if (name) return name;
    }
    return luaL_typename(L, idx);
}

void TypeError(lua_State* L, int idx, const char* expected)
{
    ArgError(L, idx, lua_pushfstring(L, "%s expected, got %s", expected, TypeNameAt(L, idx)));
}

void ArgError(lua_State* L, int idx, const char* message)
{
    luaL_argerror(L, idx, message);
    __builtin_unreachable();
}

void SetterTypeError(lua_State* L, const char* expected)
{
    const char* type = TypeNameAt(L, 1);
    const char* key = KeyText(L, 3);
    const char* actual = TypeNameAt(L, 2);
    luaL_where(L, 2);  // level 1 is the __newindex function, level 2 the script
    lua_pushfstring(L, "%s.%s: %s expected, got %s", type, key, expected, actual);
    lua_concat(L, 2);
    lua_error(L);
    __builtin_unreachable();
}

void SetterValueError(lua_State* L, const char* problem)
{
    const char* type = TypeNameAt(L, 1);
    const char* key = KeyText(L, 3);
    luaL_where(L, 2);
    lua_pushfstring(L, "%s.%s: %s", type, key, problem);
    lua_concat(L, 2);
    lua_error(L);
    __builtin_unreachable();
}

void* TestObject(lua_State* L, int idx, const void* key)
{
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same ? static_cast<Box*>(lua_touserdata(L, idx))->object : nullptr;
}

void* CheckObject(lua_State* L, int idx, const void* key, const char* name)
{
    void* object = TestObject(L, idx, key);
    if (!object) TypeError(L, idx, name);
    return object;
}

void SetTypeMetatable(lua_State* L, const void* key)
{
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        // A type pushed before its registration (the "Core" table comes before
        // most usertypes): its metatable starts empty and the class fills it.
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_setmetatable(L, -2);
}

void PushBorrowed(lua_State* L, void* object, const void* key)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    auto* box = static_cast<Box*>(lua_newuserdata(L, sizeof(Box)));
    box->object = object;
    box->owned = false;
    box->anchored = false;
    SetTypeMetatable(L, key);
}

void AnchorToReceiver(lua_State* L)
{
    auto* result = static_cast<Box*>(lua_touserdata(L, -1));
    const auto* receiver = static_cast<const Box*>(lua_touserdata(L, 1));
    if (!result || !receiver) return;
    if (receiver->owned) {
        lua_pushvalue(L, 1);
    } else if (receiver->anchored) {
        lua_getfenv(L, 1);  // the receiver's own anchor: the same owner
        lua_rawgeti(L, -1, 1);
        lua_remove(L, -2);
    } else {
        return;  // an engine object: it outlives every script
    }
    // A userdata's environment is a table; slot 1 holds the owner.
    lua_createtable(L, 1, 0);
    lua_insert(L, -2);
    lua_rawseti(L, -2, 1);
    lua_setfenv(L, -2);
    result->anchored = true;
}

long long CheckInteger(lua_State* L, int idx, long double lo, long double hi)
{
    const double value = CheckNumber(L, idx);
    if (!(value >= lo && value <= hi)) ArgError(L, idx, "number out of range");
    return static_cast<long long>(value);
}

bool CheckBool(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TBOOLEAN) TypeError(L, idx, "boolean");
    return lua_toboolean(L, idx) != 0;
}

std::string_view CheckString(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TSTRING) TypeError(L, idx, "string");
    size_t size = 0;
    const char* text = lua_tolstring(L, idx, &size);
    return {text, size};
}

ClassBuilder::ClassBuilder(lua_State* L, const void* key, const char* name, Visibility visibility)
    : m_state(L), m_name(name)
{
    // Registering a type again (a second Init), or one whose objects were pushed
    // before, fills its existing metatable, so objects already handed out keep a
    // metatable that is still the type's.
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        m_metatable = lua_gettop(L);
        lua_getfield(L, m_metatable, "__metatable");
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
        }
        m_classTable = lua_gettop(L);
    } else {
        lua_pop(L, 1);
        lua_newtable(L);
        m_metatable = lua_gettop(L);
        lua_newtable(L);
        m_classTable = lua_gettop(L);
        lua_pushlightuserdata(L, const_cast<void*>(key));
        lua_pushvalue(L, m_metatable);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_newtable(L);
    m_getters = lua_gettop(L);
    lua_newtable(L);
    m_setters = lua_gettop(L);

    lua_pushstring(L, name);
    lua_setfield(L, m_metatable, "__name");
    // getmetatable(v) gives the class table; the real metatable stays out of reach.
    lua_pushvalue(L, m_classTable);
    lua_setfield(L, m_metatable, "__metatable");
    if (visibility == Visibility::Global) {
        lua_pushvalue(L, m_classTable);
        lua_setglobal(L, name);
    }
}

void ClassBuilder::PushFunction(lua_CFunction fn)
{
    lua_pushvalue(m_state, m_metatable);
    lua_pushcclosure(m_state, fn, 1);
}

void ClassBuilder::AddFunction(const char* name, lua_CFunction fn)
{
    PushFunction(fn);
    lua_setfield(m_state, m_classTable, name);
}

void ClassBuilder::AddMeta(const char* name, lua_CFunction fn)
{
    PushFunction(fn);
    lua_setfield(m_state, m_metatable, name);
}

void ClassBuilder::AddProperty(const char* name, lua_CFunction getter, lua_CFunction setter)
{
    m_hasProperties = true;
    PushFunction(getter);
    lua_setfield(m_state, m_getters, name);
    if (setter) {
        PushFunction(setter);
        lua_setfield(m_state, m_setters, name);
    }
}

void ClassBuilder::Finish()
{
    if (m_finished) return;
    m_finished = true;
    lua_State* L = m_state;

    if (m_hasProperties) {
        PushLookup(L, kIndexSource, sizeof(kIndexSource) - 1);
        lua_pushvalue(L, m_classTable);
        lua_pushvalue(L, m_getters);
        lua_call(L, 2, 1);
    } else {
        // The class table has no metatable, so a missing name is nil, as above.
        lua_pushvalue(L, m_classTable);
    }
    lua_setfield(L, m_metatable, "__index");

    PushLookup(L, kNewIndexSource, sizeof(kNewIndexSource) - 1);
    lua_pushvalue(L, m_setters);
    lua_pushvalue(L, m_classTable);
    lua_pushvalue(L, m_getters);
    lua_pushstring(L, m_name);
    lua_pushcclosure(L, &FailAssignment, 3);
    lua_call(L, 2, 1);
    lua_setfield(L, m_metatable, "__newindex");

    lua_settop(L, m_metatable - 1);
}

}  // namespace ENGINE::LuaBind
