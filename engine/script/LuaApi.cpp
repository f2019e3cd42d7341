/*
 * Publishes the engine to Lua as global tables and typed userdata. RegisterLuaApi drives the work:
 * the logging table and the engine's classes come first, then "Core", which lends out the systems
 * CoreEngine holds at that moment, then Vec2 and the steps defined in the sibling files. Small
 * adapter functions stand between a Lua name and the engine where a call needs a check, default
 * arguments or operands in either order.
 */
#include "engine/script/LuaApi.h"

#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineLog.h"
#include "engine/core/EngineTime.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/ComponentManager.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Vector2D.h"
#include "engine/graphics/GraphicManager.h"
#include "engine/graphics/OpenGLs.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Serializer.h"
#include "engine/script/LuaBind.h"
#include "engine/script/ScriptSystem.h"

namespace ENGINE {

namespace {

using LuaBind::Class;
constexpr auto kHidden = LuaBind::ClassBuilder::Visibility::Hidden;

// ---- Debug ----

void DebugLog(const std::string& line) { ConsoleLog(line); }

// "%f", as std::to_string formats a double. It only formats, so it takes any
// number, infinities and NaN included ("inf", "nan"): a script that logs a value
// gone wrong should see it.
int DebugLogVal(lua_State* L)
{
    // Six decimals are printed: 1/3 logs as 0.333333 and 0.0000001 as 0.000000.
    ConsoleLog(std::to_string(LuaBind::CheckNumber(L, 1)));
    return 0;
}

// ---- Engine ----

// Scripts run inside a frame: running another frame from there, or tearing the
// systems down (or building them again) under the running one, is refused.
bool RefusedInFrame(const CoreEngine& engine, const char* method)
{
    // False lets the caller go on. A refusal is logged, not raised as a Lua error, so the script
    // continues with its next statement.
    if (!engine.InFrame()) return false;
    ConsoleLog(std::string("CoreEngine::") + method + ": refused, called from a script while a frame runs.");
    return true;
}

void EngineInit(CoreEngine& engine)
{
    if (!RefusedInFrame(engine, "Init")) engine.Init();
}

void EngineUpdate(CoreEngine& engine)
{
    if (!RefusedInFrame(engine, "Update")) engine.Update();
}

void EngineUnload(CoreEngine& engine)
{
    if (!RefusedInFrame(engine, "Unload")) engine.Unload();
}

void RegisterEngine(lua_State* L)
{
    Class<CoreEngine>(L, "Engine")
        .Static<&CoreEngine::GetEngine>("GetEngine")
        .Method<&EngineInit>("Init")
        .Method<&EngineUpdate>("Update")
        .Method<&EngineUnload>("Unload")
        .Method<&CoreEngine::IsGameActive>("IsGameActive")
        .Method<&CoreEngine::SetGameActive>("SetGameActive");
    Class<PhysicSystem>(L, "Physics").New();
    // A script's own Editor.new() is the engine's side only: it owns no GUI.
    Class<EditorInterface>(L, "Editor").New();
    // Has neither methods nor New(), so the global table offers nothing to call; the registration
    // still gives Core.Serializer its type name for error messages.
    Class<Serializer>(L, "Serializer");
    Class<GraphicManager>(L, "GraphicsMgr").New();
    Class<FileSystem>(L, "File");
    Class<ScriptSystem>(L, "Script").New();
    // Reached only through "Core", with no members.
    Class<OpenGLs>(L, "OpenGL", kHidden);
    Class<InputSystem>(L, "Input", kHidden);
    Class<ComponentManager>(L, "Component", kHidden);
}

template <class T>
void SetField(lua_State* L, const char* name, T* object)
{
    // A null object is pushed as nil, and storing nil leaves the field absent, so a system the
    // engine does not hold reads as nil in Lua. A pushed object is marked as not owned: the engine
    // keeps its ownership.
    LuaBind::PushBorrowed(L, object, LuaBind::KeyOf<T>());
    lua_setfield(L, -2, name);
}

// The systems as the engine holds them now; the table is not refreshed.
void RegisterCore(lua_State* L)
{
    CoreEngine* engine = CoreEngine::GetEngine();
    // 13 is the number of fields set below. It only presizes the table, so one more field would
    // still fit.
    lua_createtable(L, 0, 13);
    SetField(L, "OpenGL", engine->m_openGL.get());
    SetField(L, "GraphicsMgr", engine->m_graphicManager.get());
    SetField(L, "Time", engine->m_engineTime);
    SetField(L, "Input", engine->m_inputSystem);
    SetField(L, "Serializer", engine->m_serializer);
    SetField(L, "EntityMgr", engine->m_entityManager.get());
    SetField(L, "Physics", engine->m_physicSystem.get());
    SetField(L, "Editor", engine->m_editor.get());
    SetField(L, "Component", engine->m_componentManager.get());
    SetField(L, "File", engine->m_fileSystem);
    SetField(L, "Script", engine->m_scriptSystem.get());
    SetField(L, "AudioSys", engine->m_audioSystem.get());
    SetField(L, "SceneMgr", engine->m_sceneManager);
    lua_setglobal(L, "Core");
}

// ---- Vec2 ----

// Vec2.new() is (0, 0, 0); Vec2.new(x, y, z) sets the components given.
Vector2D NewVec2(std::optional<float> x, std::optional<float> y, std::optional<float> z)
{
    return Vector2D(x.value_or(0.0f), y.value_or(0.0f), z.value_or(0.0f));
}

// Lua has no metamethods for ~=, > and >=: it negates __eq and swaps the operands of __lt and
// __le, so these three cover all six comparisons.
bool Vec2Eq(const Vector2D& a, const Vector2D& b) { return a == b; }
bool Vec2Lt(const Vector2D& a, const Vector2D& b) { return a < b; }
bool Vec2Le(const Vector2D& a, const Vector2D& b) { return a <= b; }
Vector2D Vec2Add(const Vector2D& a, const Vector2D& b) { return a + b; }
Vector2D Vec2Sub(const Vector2D& a, const Vector2D& b) { return a - b; }
Vector2D Vec2Div(const Vector2D& v, float s) { return v / s; }
Vector2D Vec2Unm(const Vector2D& v) { return -v; }

// Vector times number and number times vector.
int Vec2Mul(lua_State* L)
{
    const void* key = LuaBind::KeyOf<Vector2D>();
    // lua_type does not count a numeric string as a number: 2 * v takes this branch, v * 2 the one
    // below, and "2" * v goes below too, where its first operand fails the Vec2 check.
    if (lua_type(L, 1) == LUA_TNUMBER) {
        const float s = LuaBind::CheckFloat<float>(L, 1);
        const auto* v = static_cast<Vector2D*>(LuaBind::CheckObject(L, 2, key, "Vec2"));
        LuaBind::PushResult<Vector2D>(L, s * *v);
        return 1;
    }
    const auto* v = static_cast<Vector2D*>(LuaBind::CheckObject(L, 1, key, "Vec2"));
    const float s = LuaBind::CheckFloat<float>(L, 2);
    LuaBind::PushResult<Vector2D>(L, *v * s);
    return 1;
}

void RegisterVec2(lua_State* L)
{
    // __mul is bound raw because the vector may be either operand, while a bound C++ signature
    // fixes the type of each position.
    Class<Vector2D>(L, "Vec2")
        .Field<&Vector2D::X>("X")
        .Field<&Vector2D::Y>("Y")
        .Field<&Vector2D::Z>("Z")
        .Method<&Length>("Length")
        .Method<&Length_Squared>("Length_Squared")
        .Method<&Normalize>("Normalize")
        .Method<&Dot>("Dot")
        .Method<&Cross>("Cross")
        .Meta<&Vec2Eq>("__eq")
        .Meta<&Vec2Lt>("__lt")
        .Meta<&Vec2Le>("__le")
        .Meta<&Vec2Add>("__add")
        .Meta<&Vec2Sub>("__sub")
        .RawMeta("__mul", &Vec2Mul)
        .Meta<&Vec2Div>("__div")
        .Meta<&Vec2Unm>("__unm")
        .Static<&NewVec2>("new");
}

}  // namespace

void RegisterDebug(lua_State* L)
{
    // A plain table, not a usertype, so its functions are called with a dot: Debug:LogVal(3) would
    // pass the table itself as argument 1.
    lua_newtable(L);
    lua_pushcfunction(L, &LuaBind::Function<&DebugLog>);
    lua_setfield(L, -2, "Log");
    lua_pushcfunction(L, &DebugLogVal);
    lua_setfield(L, -2, "LogVal");
    lua_setglobal(L, "Debug");
}

// Running this again on the same state builds new Debug and Core tables but refills the metatables
// already registered, so objects scripts still hold keep their type, and "Core" then shows the
// systems the engine holds at that time.
void RegisterLuaApi(lua_State* L)
{
    RegisterDebug(L);
    RegisterEngine(L);
    RegisterCore(L);
    RegisterVec2(L);
    RegisterEntities(L);
    RegisterComponents(L);
    RegisterAudio(L);
    RegisterTime(L);
    RegisterSceneMgr(L);
}

}  // namespace ENGINE
