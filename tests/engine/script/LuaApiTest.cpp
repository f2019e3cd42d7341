// The engine's Lua API, reached from real scripts on the engine's Lua state:
// every global, the Core table, Vec2, the entity and component usertypes, the
// services, and the errors a script can make.
#include "engine/script/LuaApi.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes (its header is not installed with GCC).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "ScriptFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EditorInterface.h"
#include "engine/core/EngineTime.h"
#include "engine/ecs/ECSAnimator.h"
#include "engine/ecs/ECSCamera.h"
#include "engine/ecs/ECSCollider.h"
#include "engine/ecs/ECSGraphics.h"
#include "engine/ecs/ECSRigidBody.h"
#include "engine/ecs/ECSTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptRuntime.h"

namespace {

using namespace ENGINE;
using scripttest::CountLog;
using scripttest::LogText;
using scripttest::MakeEntity;

// Test helpers in the shared globals: check() logs a "FAIL" line on a mismatch
// (numbers within float precision), so one script can check many values.
const char* kCheckHelpers = R"(
function check(what, got, want)
    local ok
    if got == want then
        ok = true
    elseif type(got) == 'number' and type(want) == 'number' then
        ok = math.abs(got - want) <= 1e-5 * math.max(1, math.abs(want))
    else
        ok = got == want
    end
    if not ok then Debug.Log('FAIL ' .. what .. ': got ' .. tostring(got) .. ', want ' .. tostring(want)) end
end
function checkVec(what, v, x, y, z)
    check(what .. '.X', v.X, x) check(what .. '.Y', v.Y, y) check(what .. '.Z', v.Z, z)
end
)";

// Tests in this suite share one running engine and one Lua state, so what a test changes outside
// the entity records and the log must be put back by that test: the game-active flag, the call
// budget, the selected entity, the audio manager. The usual path is to make entities in C++, run a
// script on them with RunMain, then look at both the log and the C++ objects.
class LuaApiTest : public ::testing::Test {
protected:
    // The helpers are run directly on the state rather than as a script, so check() and checkVec()
    // are plain globals that later scripts find. check() tries == before the tolerance because
    // infinity minus infinity is NaN, which would fail any distance test.
    static void SetUpTestSuite()
    {
        // Tests call StartScripting() again whenever they need the engine object, so it both
        // starts the engine and hands back the running one.
        scripttest::StartScripting();
        lua_State* L = ScriptSystem::State();
        ASSERT_EQ(luaL_dostring(L, kCheckHelpers), 0);
    }
    void SetUp() override
    {
        // Entities go before the log is emptied, so anything logged while clearing them is not
        // counted against the coming test.
        scripttest::ClearEntities();
        EngineLog.clear();
    }
    void TearDown() override
    {
        scripttest::ClearEntities();
        // The scripts' locals are out of scope by now, so a full collection destroys what they
        // made inside the test that made it, and a fault in a destructor shows up there rather
        // than in some later test.
        lua_gc(ScriptSystem::State(), LUA_GCCOLLECT, 0);  // Lua-owned objects go now
    }

    // Runs `body` as the Main of a script whose ScriptEntity.ID is entityId.
    void RunMain(const std::string& body, int entityId = -1)
    {
        // The counter runs across the whole suite, giving api0.lua, api1.lua and so on, so no
        // script file replaces one written earlier in the run.
        static int serial = 0;
        const std::string name = "api" + std::to_string(serial++) + ".lua";
        ScriptRuntime script;
        // Load also runs Main, which is why callers can look at results as soon as RunMain
        // returns. The newline before "end" matters: a body that finishes in a Lua comment would
        // otherwise swallow it. The default ID of -1 suits bodies that do not read
        // ScriptEntity.ID.
        script.Load(scripttest::WriteScript(name, "function Main()\n" + body + "\nend\n"), entityId);
    }

    // No error entry and no failed check.
    void ExpectClean()
    {
        // A check() that is not reached logs nothing, so a script that stops halfway has no FAIL
        // line; only its error entry gives it away. That is why all three markers are counted,
        // with the whole log printed on a mismatch.
        EXPECT_EQ(CountLog("Error: "), 0) << LogText();
        EXPECT_EQ(CountLog("FAIL "), 0) << LogText();
        EXPECT_EQ(CountLog("Script failed"), 0) << LogText();
    }
};

TEST_F(LuaApiTest, EveryGlobalIsRegistered)
{
    // The two "new" lists split the 20 class names into 15 that scripts may construct and 5 that
    // they may not, so a class added to the API belongs in the first list and in one of these two.
    // Reading a missing "new" gives nil instead of raising an error.
    RunMain(R"(
        check('Debug', type(Debug), 'table')
        check('Debug.Log', type(Debug.Log), 'function')
        check('Debug.LogVal', type(Debug.LogVal), 'function')
        check('Core', type(Core), 'table')
        for _, name in ipairs({'Engine', 'Physics', 'Editor', 'Serializer', 'GraphicsMgr', 'File', 'Script',
                               'Vec2', 'EntityMgr', 'Entity', 'Transform', 'RigidBody', 'Collider', 'Graphics',
                               'Animator', 'Camera', 'Text', 'AudioSys', 'Time', 'SceneMgr'}) do
            check(name, type(_G[name]), 'table')
        end
        -- "new" exactly where the engine lets Lua own the object.
        for _, name in ipairs({'Physics', 'Editor', 'GraphicsMgr', 'Script', 'Vec2', 'EntityMgr', 'Entity',
                               'Transform', 'RigidBody', 'Collider', 'Graphics', 'Animator', 'Camera', 'Text',
                               'AudioSys'}) do
            check(name .. '.new', type(_G[name].new), 'function')
        end
        for _, name in ipairs({'Engine', 'Serializer', 'File', 'Time', 'SceneMgr'}) do
            check(name .. '.new', _G[name].new, nil)
        end
    )");
    ExpectClean();
}

TEST_F(LuaApiTest, CoreHoldsTheEngineSystems)
{
    // The count of 13 is the 10 systems matched with their class plus the 3 that are only known to
    // be userdata, so adding a Core field means changing this number. A class table is itself the
    // metatable of its objects, which lets the check compare by identity. GetEntity answers nil
    // just outside 0 to 2499 on either side.
    RunMain(R"(
        local count = 0
        for _ in pairs(Core) do count = count + 1 end
        check('fields', count, 13)
        for name, class in pairs({GraphicsMgr = GraphicsMgr, Time = Time, Serializer = Serializer,
                                  EntityMgr = EntityMgr, Physics = Physics, Editor = Editor, File = File,
                                  Script = Script, AudioSys = AudioSys, SceneMgr = SceneMgr}) do
            check(name, getmetatable(Core[name]), class)
        end
        for _, name in ipairs({'OpenGL', 'Input', 'Component'}) do
            check(name, type(Core[name]), 'userdata')
        end
        check('GetEntity(2500)', Core.EntityMgr:GetEntity(2500), nil)
        check('GetEntity(-1)', Core.EntityMgr:GetEntity(-1), nil)
        check('GetEntity(2499)', Core.EntityMgr:GetEntity(2499).Id, 2499)
        Core.SceneMgr:NextScene('FromCore')
        check('step', Core.Time:GetStep(), Time.GetStep(Core.Time))
    )");
    ExpectClean();
    // The name set through Core is read back from the C++ singleton, which shows that Core holds
    // the engine's own scene manager and not a copy.
    EXPECT_EQ(SceneManager::GetSceneMgr()->Name("Next"), "FromCore");
}

TEST_F(LuaApiTest, Vec2FieldsFunctionsAndOperators)
{
    // Comparisons look at X and Y only, while Length, Dot and Cross use Z too: (1, 2, 3) equals
    // (1, 2, 9), yet (3, 4, 12) has length sqrt(9 + 16 + 144) = 13. "<" needs both X and Y to be
    // smaller, so (0, 1) and (1, 1) are neither less nor equal, and the operator is no sort order.
    // Normalize changes the vector and returns a separate copy, hence n.X = 7 leaves v.X at 0.6; a
    // zero vector stays zero instead of turning into NaN.
    RunMain(R"(
        local a, b = Vec2.new(1, 2, 3), Vec2.new(1, 2, 9)
        check('differ only in Z', a == b, true)
        check('differ in Y', Vec2.new(1, 2, 0) == Vec2.new(1, 2.5, 0), false)
        checkVec('default', Vec2.new(), 0, 0, 0)
        checkVec('v * s', a * 2, 2, 4, 6)
        checkVec('s * v', 2 * a, 2, 4, 6)
        checkVec('v / s', a / 2, 0.5, 1, 1.5)
        checkVec('a + b', a + b, 2, 4, 12)
        checkVec('a - b', a - b, 0, 0, -6)
        checkVec('-a', -a, -1, -2, -3)
        check('<', Vec2.new(0, 0, 5) < Vec2.new(1, 1, -5), true)
        check('< needs both', Vec2.new(0, 1, 0) < Vec2.new(1, 1, 0), false)
        check('<=', Vec2.new(1, 1, 0) <= Vec2.new(1, 1, 0), true)
        local nan = Vec2.new() / 0   -- 0/0 in every component
        check('NaN ==', nan == Vec2.new() / 0, false)
        check('NaN <', nan < Vec2.new(1, 1, 1), false)
        local inf = Vec2.new(1, 2, 3) / 0
        check('divide by 0', inf.X, math.huge)
        check('Length', Vec2.new(3, 4, 12):Length(), 13)
        check('Length_Squared', Vec2.new(3, 4, 12):Length_Squared(), 169)
        check('Dot', a:Dot(b), 1 + 4 + 27)
        checkVec('Cross', Vec2.new(1, 0, 0):Cross(Vec2.new(0, 1, 0)), 0, 0, 1)
        local v = Vec2.new(3, 4, 0)
        local n = v:Normalize()
        checkVec('Normalize result', n, 0.6, 0.8, 0)
        checkVec('Normalize in place', v, 0.6, 0.8, 0)
        local zero = Vec2.new()
        checkVec('Normalize zero', zero:Normalize(), 0, 0, 0)
        n.X = 7
        check('a copy', v.X, 0.6)
        v.Z = 5
        check('field write', v.Z, 5)
    )");
    ExpectClean();
}

TEST_F(LuaApiTest, EngineUsertype)
{
    RunMain(R"(
        local engine = Engine.GetEngine()
        check('IsGameActive', engine:IsGameActive(), true)
        engine:SetGameActive(false)
        check('after SetGameActive', engine:IsGameActive(), false)
    )");
    ExpectClean();
    // Read from C++ to show that the script reached the real engine and not an object of its own.
    EXPECT_FALSE(scripttest::StartScripting()->IsGameActive());
    // The flag belongs to the shared engine, so leaving it false would carry over into later
    // tests.
    scripttest::StartScripting()->SetGameActive(true);
}

TEST_F(LuaApiTest, ObjectsMadeByNewAreOwnedByLuaAndCollected)
{
    // Taken before the script runs, to be compared once the script's own managers have been built
    // and destroyed.
    EntityManager* engineManager = EntityManager::GetInstance();
    // The table holds one object of each constructible class except Vec2. Dropping it and
    // collecting runs their destructors while Main is still active; "own" is still a live local
    // then, so it outlasts this collection.
    RunMain(R"(
        local made = {Physics.new(), Editor.new(), GraphicsMgr.new(), Script.new(), AudioSys.new(),
                      EntityMgr.new(), Entity.new(), Transform.new(), RigidBody.new(), Collider.new(),
                      Graphics.new(), Animator.new(), Camera.new(), Text.new()}
        check('count', #made, 14)
        local own = EntityMgr.new()
        check('a manager of its own', own:GetEntity(5).Id, 5)
        check('Camera.new zoom', Camera.new().Zoom, 5)
        made = nil
        collectgarbage()
    )");
    ExpectClean();
    // The manager in "own" is collectable only after Main has returned. Collecting here runs its
    // destructor before the singleton is compared, so the comparison covers both the construction
    // and the destruction of script-made managers.
    lua_gc(ScriptSystem::State(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(EntityManager::GetInstance(), engineManager) << "a script's manager took the engine's place";
}

// Bytes of C++ heap in use, as the allocator counts them.
size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer replaces malloc with its own allocator, so the C library's counters would not
    // see these allocations.
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // uordblks covers blocks inside the allocator's arenas, hblkhd the large blocks that were
    // given a mapping of their own. A manager's records are big enough to land in either, so both
    // are added.
    return info.uordblks + info.hblkhd;
#endif
}

TEST_F(LuaApiTest, ThrowawayEntityManagersDoNotPileUp)
{
    // Each manager's records live on the C++ heap, where the collector does not
    // look: unless it is told, a loop of them grows by ~380 KB a turn.
    // Time enough for the loop in the sanitizer build, whose allocator is slow.
    ScriptSystem* scripts = scripttest::StartScripting()->m_scriptSystem.get();
    // The budget applies to every script run by this system, so the old value is kept and put back
    // after the loop.
    const ScriptSystem::Duration budget = scripts->CallBudget();
    scripts->SetCallBudget(std::chrono::seconds(30));
    // Garbage from earlier work is cleared first. Counted in "before", it could be freed during
    // the loop and hide the same amount of growth.
    lua_gc(ScriptSystem::State(), LUA_GCCOLLECT, 0);
    const size_t before = HeapInUse();
    // With no collection at all, 3000 turns at about 380 KB would leave over 1 GB behind. The
    // script does not call collectgarbage() itself, since the point is that the collector starts
    // on its own.
    RunMain(R"(
        for i = 1, 3000 do
            local m = EntityMgr.new()
            m:GetEntity(1).Name = 'kept a while'
        end
        Debug.Log('loop done')
    )");
    // Measured without a collection in between, because a full one would free the leftovers and
    // make any pile-up invisible.
    const size_t after = HeapInUse();
    scripts->SetCallBudget(budget);
    ExpectClean();
    // This line proves that all the turns ran. A loop cut short would have made few managers and
    // met the heap limit for the wrong reason.
    EXPECT_EQ(CountLog("loop done"), 1) << LogText();
    // The limit of 30 MB leaves room for about 80 managers waiting to be collected. Adding it to
    // "before" avoids subtracting unsigned sizes, which would wrap if the heap had shrunk; the
    // subtraction in the message is evaluated only on failure, when "after" is the larger.
    EXPECT_LT(after, before + (size_t(30) << 20)) << "heap grew by " << (after - before) / 1024 << " KB";
}

// The weak table lets the script watch its objects without keeping them alive. The order is: take
// an entity and a shape, drop the owners, collect, and expect the owners to be there; then drop
// the entity and the shape, collect, and expect them gone. AudioMgr reads as nil here, so nothing
// ties the audio object and it goes in the first round. Collecting twice gives objects time to go
// when they are held only by something that is itself being finalized.
TEST_F(LuaApiTest, WhatAScriptsOwnObjectHandsOutKeepsItAlive)
{
    // An entity points into its manager's array, a shape into its collider:
    // while the script holds them, the objects they point into are not collected.
    RunMain(R"(
        local weak = setmetatable({}, {__mode = 'v'})
        local mgr = EntityMgr.new()
        weak.mgr = mgr
        local made, fifth = mgr:CreateEntity(), mgr:GetEntity(5)
        local collider = Collider.new()
        weak.collider = collider
        local shape = collider.Type
        local audio = AudioSys.new()
        weak.audio = audio
        local none = audio.AudioMgr
        mgr, collider, audio = nil, nil, nil
        collectgarbage() collectgarbage()
        check('manager kept', weak.mgr ~= nil, true)
        check('collider kept', weak.collider ~= nil, true)
        check('nothing handed out, nothing kept', weak.audio, nil)
        made.Name = 'still here'
        check('entity usable', made.Name, 'still here')
        check('entity transform', made:GetTransform(), nil)
        check('other entity', fifth.Id, 5)
        made, fifth, shape = nil, nil, nil
        collectgarbage() collectgarbage()
        check('manager collected once let go', weak.mgr, nil)
        check('collider collected once let go', weak.collider, nil)
    )");
    ExpectClean();
}

TEST_F(LuaApiTest, EntityIdTakesOnlyTheIdsAnEntityCanHave)
{
    Entity* entity = MakeEntity({ComponentType::TRANSFORM});
    Entity* other = MakeEntity({ComponentType::TRANSFORM});
    // The slot is the record's position. Scripts below go on finding the record with
    // GetEntity(slot) even after its Id has been changed, so the lookup goes by position and not
    // by the stored id.
    const int slot = entity->GetId();
    const std::string self = "local e = Core.EntityMgr:GetEntity(" + std::to_string(slot) + ")\n";
    const struct {
        const char* id;
        const char* description;
    } refused[] = {
        {"2500", "Entity.Id: 2500 is outside 0 to 2499"},
        {"4000", "Entity.Id: 4000 is outside 0 to 2499"},
        {"-1", "Entity.Id: -1 is outside 0 to 2499"},
        {"8000", "Entity.Id: 8000 is outside 0 to 2499"},
        {"1e12", "number out of range"},
    };
    // 1e12 gets a different message from the others because it fails while being converted to an
    // integer, before the 0 to 2499 range is looked at.
    for (const auto& c : refused) {
        EngineLog.clear();
        RunMain(self + "e.Id = " + c.id);
        // ASSERT rather than EXPECT, since the next line reads EngineLog[0] and an empty log would
        // make that an invalid access.
        ASSERT_EQ(EngineLog.size(), 1u) << c.id << "\n" << LogText();
        EXPECT_NE(EngineLog[0].find(c.description), std::string::npos) << EngineLog[0];
        // A refused write must leave the old id in place, which the later cases also rely on.
        EXPECT_EQ(entity->GetId(), slot);
    }

    // Within range a script may renumber a record; it still acts only on itself.
    EngineLog.clear();
    const std::string otherId = std::to_string(other->GetId());
    // After this both records carry the same id. The move to X = 4 must land on the renumbered
    // record alone, so the other one is checked to be still at 0.
    RunMain(self + "e.Id = " + otherId + "\ncheck('renumbered', e.Id, " + otherId + ")\ne:GetTransform():SetPosX(4)");
    ExpectClean();
    EXPECT_EQ(entity->GetId(), other->GetId());
    EXPECT_EQ(entity->GetTransform()->GetPosX(), 4.0f);
    EXPECT_EQ(other->GetTransform()->GetPosX(), 0.0f);
    // Deletion has to work on the record it is given. If it went by id, it would deactivate
    // "other", whose id the record now carries.
    RunMain(self + "Core.EntityMgr:DeleteEntity(e)");
    ExpectClean();
    EXPECT_FALSE(entity->IsActive());
    EXPECT_TRUE(other->IsActive()) << "deleting the renumbered record deactivated the one its id names";
    // Without this the two records could go on sharing one id, and GetId() would no longer give
    // the position that GetEntity needs.
    entity->SetId(slot);  // the engine's records outlive the test
}

TEST_F(LuaApiTest, NumbersThatAreNotFiniteFloatsAreRefused)
{
    Entity* entity = MakeEntity({ComponentType::TRANSFORM, ComponentType::RIGID_BODY, ComponentType::CAMERA});
    // The cases cover method arguments, number fields, Vec2 fields and operators, each with its
    // own wording. 1e39 is a fine double but above the largest float, about 3.4e38, so it is "out
    // of range", while 1/0 and 0/0 are "not finite". Vec2 arithmetic itself may overflow: 3e38 * 2
    // becomes infinite without an error, and it is the assignment to Position that refuses it.
    const struct {
        const char* code;
        const char* description;
    } cases[] = {
        {"t:SetPosX(1e39)", "bad argument #1 to 'SetPosX' (number out of range)"},
        {"t:SetPosY(-1e39)", "number out of range"},
        {"t:SetRotZ(1/0)", "bad argument #1 to 'SetRotZ' (number is not finite)"},
        {"t:SetScaleX(0/0)", "number is not finite"},
        {"t:SetPosX('1e39')", "number out of range"},
        {"r.Mass = 1e39", "RigidBody.Mass: number out of range"},
        {"cam.Zoom = -1/0", "Camera.Zoom: number is not finite"},
        {"t.Position = Vec2.new(1e39, 0, 0)", "bad argument #1 to 'new' (number out of range)"},
        {"local v = Vec2.new() v.X = 1/0", "Vec2.X: number is not finite"},
        {"t.Position = Vec2.new(3e38, 0, 0) * 2", "Transform.Position: value is not finite"},
        {"t.Scale = Vec2.new(1, 1, 1) / 0", "Transform.Scale: value is not finite"},
        {"local v = Vec2.new(1, 1, 1) * 1e39", "number out of range"},
        {"local v = AudioSys.dbToVolume(1/0)", "number is not finite"},
    };
    // The lookups go through ScriptEntity.ID, so each RunMain using this prelude must also be
    // passed the entity's id.
    const std::string prelude =
        "local e = Core.EntityMgr:GetEntity(ScriptEntity.ID)\n"
        "local t, r, cam = e:GetTransform(), e:GetRigidBody(), e:GetCamera()\n";
    for (const auto& c : cases) {
        EngineLog.clear();
        RunMain(prelude + c.code, entity->GetId());
        ASSERT_EQ(EngineLog.size(), 1u) << c.code << "\n" << LogText();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test.
        EXPECT_EQ(EngineLog[0].rfind("Error: runtime\nDescription: ", 0), 0u) << EngineLog[0];
        EXPECT_NE(EngineLog[0].find(c.description), std::string::npos) << c.code << "\n" << EngineLog[0];
    }
    // None of the refused writes may have stored a value on its way to the error; the mass is
    // likewise still at its default of 1.
    const Vector2D position = entity->GetTransform()->GetPosition();
    EXPECT_TRUE(IsFinite(position) && IsFinite(entity->GetTransform()->GetRotation()) &&
                IsFinite(entity->GetTransform()->GetScale()));
    EXPECT_EQ(entity->GetRigidBody()->GetMass(), 1.0f);

    // The largest floats, and doubles that round to them, still pass; logging takes any number.
    EngineLog.clear();
    // 3.4028234e38 lies slightly below the largest float but is nearer to it than to the float
    // beneath, so it rounds up to the maximum. The second number is that maximum written out as a
    // double.
    RunMain(prelude +
                "t:SetPosX(3.4028234e38) t:SetPosY(-3.4028234663852886e38)\n"
                "Debug.LogVal(1/0) Debug.LogVal(-1/0)",
            entity->GetId());
    ExpectClean();
    EXPECT_EQ(entity->GetTransform()->GetPosX(), std::numeric_limits<float>::max());
    // Comparing the whole log also shows that the script wrote nothing besides these two values.
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"inf", "-inf"}));
}

TEST_F(LuaApiTest, EntityPropertiesAndComponentGetters)
{
    Entity* bare = MakeEntity({});
    // There is no RIGID_BODY in this list although the script expects one: an entity with a
    // collider has a rigid body as well.
    Entity* full = MakeEntity({ComponentType::TRANSFORM, ComponentType::GRAPHICS, ComponentType::COLLIDER,
                               ComponentType::CAMERA, ComponentType::ANIMATION},
                              {"none.lua"});
    // Two entities are needed and ScriptEntity.ID can name only one, so both ids are written into
    // the script text. Getters for components an entity lacks return nil rather than raising an
    // error, so scripts can test for a component before using it.
    RunMain("local bare = Core.EntityMgr:GetEntity(" + std::to_string(bare->GetId()) + ")\n" +
            "local full = Core.EntityMgr:GetEntity(" + std::to_string(full->GetId()) + ")\n" + R"(
        check('Name', bare.Name, 'New Entity')
        bare.Name = 'Hero'
        bare.Tag = 'Player'
        bare.IsActive = false
        check('Name', bare.Name, 'Hero')
        check('Tag', bare.Tag, 'Player')
        check('IsActive', bare.IsActive, false)
        for _, getter in ipairs({'GetTransform', 'GetGraphics', 'GetRigidBody', 'GetCollider', 'GetCamera',
                                 'GetScript', 'GetAnimator'}) do
            check('bare ' .. getter, bare[getter](bare), nil)
        end
        check('Transform', getmetatable(full:GetTransform()), Transform)
        check('Graphics', getmetatable(full:GetGraphics()), Graphics)
        check('RigidBody with collider', getmetatable(full:GetRigidBody()), RigidBody)
        check('Collider', getmetatable(full:GetCollider()), Collider)
        check('Camera', getmetatable(full:GetCamera()), Camera)
        check('Animator', getmetatable(full:GetAnimator()), Animator)
        check('Script', type(full:GetScript()), 'userdata')
        local e = Entity.new()
        e.Id = 7
        check('Id', e.Id, 7)
    )");
    ExpectClean();
    EXPECT_EQ(bare->GetName(), "Hero");
    EXPECT_EQ(bare->GetTag(), "Player");
    EXPECT_FALSE(bare->IsActive());
}

TEST_F(LuaApiTest, EntityMgrCreatesDeletesResetsAndReportsTheSelection)
{
    Entity* kept = MakeEntity({ComponentType::TRANSFORM});
    // An arbitrary value, distinct from the 0 restored below, so that GetSelected() has to read
    // this global to pass.
    SelectedEntityId = 42;
    // A variable keeps referring to its record after deletion, so "made" can still be read: it is
    // inactive and has its default name back. The next CreateEntity reuses that record, which
    // means an old variable then sees the new entity. ResetEntity differs from deletion in that
    // the record stays active and keeps its transform, with the values set back.
    RunMain("local kept = Core.EntityMgr:GetEntity(" + std::to_string(kept->GetId()) + ")\n" + R"(
        local mgr = Core.EntityMgr
        local made = mgr:CreateEntity()
        check('created active', made.IsActive, true)
        made.Name = 'Temp'
        mgr:DeleteEntity(made)
        check('deleted', made.IsActive, false)
        check('deleted name', made.Name, 'New Entity')
        local again = mgr:CreateEntity()
        check('record handed out again', again.Id, made.Id)
        kept.Name = 'Kept'
        kept:GetTransform():SetPosX(9)
        mgr:ResetEntity(kept)
        check('reset name', kept.Name, 'New Entity')
        check('reset position', kept:GetTransform():GetPosX(), 0)
        check('reset keeps active', kept.IsActive, true)
        check('GetSelected', EntityMgr.GetSelected(), 42)
    )");
    ExpectClean();
    // The selection is a global of the engine and is not touched by the fixture, so it is cleared
    // here.
    SelectedEntityId = 0;
}

TEST_F(LuaApiTest, TransformRoundTrip)
{
    Entity* entity = MakeEntity({ComponentType::TRANSFORM});
    // Reading Position gives a copy, so changing p.X has no effect on the transform; a script has
    // to assign a whole Vec2 or call a setter. The loop gives each axis its own value, from 10 for
    // PosX to 90 for ScaleZ, so a getter bound to another axis returns a different number.
    RunMain(R"(
        local t = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetTransform()
        t.Position = Vec2.new(1, 2, 3)
        t.Rotation = Vec2.new(4, 5, 6)
        t.Scale = Vec2.new(7, 8, 9)
        checkVec('Position', t.Position, 1, 2, 3)
        checkVec('Rotation', t.Rotation, 4, 5, 6)
        checkVec('Scale', t.Scale, 7, 8, 9)
        local p = t.Position
        p.X = 100
        check('Position is a copy', t:GetPosX(), 1)
        for i, axis in ipairs({'PosX', 'PosY', 'PosZ', 'RotX', 'RotY', 'RotZ', 'ScaleX', 'ScaleY', 'ScaleZ'}) do
            t['Set' .. axis](t, i * 10)
            check(axis, t['Get' .. axis](t), i * 10)
        end
        t:Reset()
        checkVec('Reset scale', t.Scale, 1, 1, 0)
        t:SetPosX(-3)
    )",
            entity->GetId());
    ExpectClean();
    // The position was set after Reset, so it must show -3, while the X scale, 70 after the loop,
    // must show the 1 that Reset put there.
    EXPECT_FLOAT_EQ(entity->GetTransform()->GetPosX(), -3);
    EXPECT_FLOAT_EQ(entity->GetTransform()->GetScaleX(), 1);
}

TEST_F(LuaApiTest, RigidBodyRoundTrip)
{
    Entity* entity = MakeEntity({ComponentType::RIGID_BODY});
    // Each vector gets three different components, for example (3, -3, 6) for Force, so swapped
    // components would show. Reset does not give zero everywhere: friction returns to (0, 0.99, 0)
    // and mass to 1.
    RunMain(R"(
        local r = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetRigidBody()
        for i, name in ipairs({'Velocity', 'Acceleration', 'Force', 'ResultantForce', 'Friction'}) do
            r[name] = Vec2.new(i, -i, 2 * i)
            checkVec(name, r[name], i, -i, 2 * i)
        end
        r.Mass = 2.5
        r.IsDynamic = true
        check('Mass', r.Mass, 2.5)
        check('IsDynamic', r.IsDynamic, true)
        for i, axis in ipairs({'VelX', 'VelY', 'AccX', 'AccY', 'ResultForceX', 'ResultForceY', 'ForceX',
                               'ForceY', 'FricX', 'FricY'}) do
            r['Set' .. axis](r, i + 0.5)
            check(axis, r['Get' .. axis](r), i + 0.5)
        end
        r:Reset()
        checkVec('Reset friction', r.Friction, 0, 0.99, 0)
        check('Reset mass', r.Mass, 1)
        r:SetVelY(-4)
    )",
            entity->GetId());
    ExpectClean();
    EXPECT_FLOAT_EQ(entity->GetRigidBody()->GetVelY(), -4);
    // The script had set this to true, so false here is the work of Reset.
    EXPECT_FALSE(entity->GetRigidBody()->IsDynamic());
}

TEST_F(LuaApiTest, ColliderRoundTrip)
{
    Entity* entity = MakeEntity({ComponentType::COLLIDER});
    // Type is not symmetric: reading it gives the shape object, writing it takes a number that
    // selects the kind of shape, with 2 giving an OBB.
    RunMain(R"(
        local c = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetCollider()
        c.GlobalPosition = Vec2.new(1, 2, 3)
        checkVec('GlobalPosition', c.GlobalPosition, 1, 2, 3)
        for i, name in ipairs({'Width', 'Height', 'OffsetX', 'OffsetY'}) do
            c[name] = i * 1.5
            check(name, c[name], i * 1.5)
        end
        c.IsPenetratable = true
        check('IsPenetratable', c.IsPenetratable, true)
        check('Type reads the shape', type(c.Type), 'userdata')
        c.Type = 2
    )",
            entity->GetId());
    ExpectClean();
    ECSCollider* collider = entity->GetCollider();
    ASSERT_NE(collider->GetCollider(), nullptr);
    EXPECT_EQ(collider->GetCollider()->GetType(), ColliderType::OBB);
    // OffsetY is fourth in the script's list, so it was given 4 * 1.5 = 6.
    EXPECT_FLOAT_EQ(collider->GetOffsetY(), 6);

    // An unknown shape number is ignored without an error, so the log stays clean. Reset then
    // turns the OBB from the first script into an AABB.
    RunMain(R"(
        local c = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetCollider()
        c.Type = 7   -- not a shape: the current one stays
        c:Reset()
    )",
            entity->GetId());
    ExpectClean();
    EXPECT_EQ(collider->GetCollider()->GetType(), ColliderType::AABB);
    EXPECT_FALSE(collider->IsPenetratable());
}

TEST_F(LuaApiTest, GraphicsRoundTrip)
{
    Entity* entity = MakeEntity({ComponentType::GRAPHICS});
    // Neither the texture name nor the layer is checked when it is set. Layer 7 is stored and read
    // back as 7, but GetLayerTypeNumber() maps it to 1, while the valid layer 4 stays 4 in both.
    RunMain(R"(
        local g = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetGraphics()
        check('TexName', g.TexName, 'NONE')
        g.TexName = 'NoSuchTexture'
        check('TexName', g.TexName, 'NoSuchTexture')
        g.RGB = Vec2.new(0.25, 0.5, 0.75)
        checkVec('RGB', g.RGB, 0.25, 0.5, 0.75)
        g.FlipX = true
        g.FlipY = true
        check('FlipX', g.FlipX, true)
        check('FlipY', g.FlipY, true)
        g:SetZIndex(-3)
        check('ZIndex', g:GetZIndex(), -3)
        g:SetLayerType(4)
        check('LayerType', g:GetLayerType(), 4)
        check('LayerTypeNumber', g:GetLayerTypeNumber(), 4)
        g:SetLayerType(7)
        check('stored unchecked', g:GetLayerType(), 7)
        check('sorts as DEFAULT', g:GetLayerTypeNumber(), 1)
    )",
            entity->GetId());
    ExpectClean();
    ECSGraphics* graphics = entity->GetGraphics();
    EXPECT_EQ(graphics->GetTexName(), "NoSuchTexture");
    EXPECT_TRUE(graphics->GetFlipY());
    EXPECT_FLOAT_EQ(graphics->GetRGB().Z, 0.75f);

    // Reset runs in a second script so that the C++ checks above can still see the values from the
    // first.
    RunMain("Core.EntityMgr:GetEntity(ScriptEntity.ID):GetGraphics():Reset()", entity->GetId());
    ExpectClean();
    EXPECT_EQ(graphics->GetTexName(), "NONE");
    EXPECT_FALSE(graphics->GetFlipX());
}

TEST_F(LuaApiTest, AnimatorRoundTrip)
{
    Entity* entity = MakeEntity({ComponentType::ANIMATION});
    // TotalFrames and the texture offsets are derived from the grid: 4 by 2 gives 8 frames, each
    // 1/4 = 0.25 wide and 1/2 = 0.5 high. Setting Width and Height is enough to update them, and
    // Reset brings the total back to 1.
    RunMain(R"(
        local a = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetAnimator()
        a.Width = 4
        a.Height = 2
        check('Width', a.Width, 4)
        check('Height', a.Height, 2)
        check('TotalFrames', a.TotalFrames, 8)
        check('TextureOffsetX', a.TextureOffsetX, 0.25)
        check('TextureOffsetY', a.TextureOffsetY, 0.5)
        a.MissingFrames = 3
        a.Time = 0.2
        a.Loop = false
        check('MissingFrames', a.MissingFrames, 3)
        check('Time', a.Time, 0.2)
        check('Loop', a.Loop, false)
        check('GetFrameCounter', a:GetFrameCounter(), 0)
        a:Reset()
        check('Reset total', a.TotalFrames, 1)
    )",
            entity->GetId());
    ExpectClean();
    EXPECT_EQ(entity->GetAnimator()->GetMissingFrames(), 3);  // Reset leaves it
}

TEST_F(LuaApiTest, CameraAndTextRoundTrip)
{
    Entity* entity = MakeEntity({ComponentType::CAMERA, ComponentType::TEXTING});
    // A starting zoom that is neither the 3 the script sets nor the 1 that Reset gives, so both
    // later checks prove a change.
    entity->GetCamera()->SetZoom(5.0f);
    // The Text here is one the script makes for itself, not the entity's own text component. Its
    // Reset leaves a single space rather than an empty string, and size 10.
    RunMain(R"(
        local cam = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetCamera()
        cam.Main = true
        cam.Zoom = 3
        check('Main', cam.Main, true)
        check('Zoom', cam.Zoom, 3)
        local text = Text.new()
        text.Input = 'Score: 3'
        text.Size = 12
        text.Color = Vec2.new(1, 0, 0.5)
        check('Input', text.Input, 'Score: 3')
        check('Size', text.Size, 12)
        checkVec('Color', text.Color, 1, 0, 0.5)
        text:Reset()
        check('Reset text', text.Input, ' ')
        check('Reset size', text.Size, 10)
    )",
            entity->GetId());
    ExpectClean();
    EXPECT_TRUE(entity->GetCamera()->IsMain());
    EXPECT_FLOAT_EQ(entity->GetCamera()->GetZoom(), 3);
    RunMain("Core.EntityMgr:GetEntity(ScriptEntity.ID):GetCamera():Reset()", entity->GetId());
    // Reset gives a zoom of 1, which is not the 5 that a camera from Camera.new() starts with.
    EXPECT_FLOAT_EQ(entity->GetCamera()->GetZoom(), 1);
}

TEST_F(LuaApiTest, AudioSysTimeAndSceneMgr)
{
    // With no manager open, the sound calls must do nothing quietly, and PlaySound answers -1.
    // Decibels convert as 10^(dB / 20), so 0 gives 1 and -20 gives 0.1. dbToVolume works with a
    // dot and with a colon, so the extra self argument of the colon form has to be accepted.
    RunMain(R"(
        local audio = Core.AudioSys
        check('no manager before start-up', audio.AudioMgr, nil)
        check('PlaySound without a manager', audio:PlaySound('SFX_Nothing'), -1)
        check('IsPlaying', audio:IsPlaying(3), false)
        audio:StopChannel(3)
        audio:StopAllChannel()
        audio:SetChannelVolume(3, -6)
        audio:LoadSound('SFX_Nothing', false)
        audio:UnloadSound('SFX_Nothing')
        check('dbToVolume', AudioSys.dbToVolume(0), 1)
        check('VolumeTodb', AudioSys.VolumeTodb(1), 0)
        check('dbToVolume as a member', Core.AudioSys:dbToVolume(-20) > 0.0999 and Core.AudioSys:dbToVolume(-20) < 0.1001, true)
        check('GetDT', type(Core.Time:GetDT()), 'number')
        check('GetStep', type(Core.Time:GetStep()), 'number')
        local scenes = SceneMgr.GetSceneMgr()
        scenes:NextScene('Forest4P')
        scenes:PlayScene()
    )");
    ExpectClean();
    SceneManager* scenes = SceneManager::GetSceneMgr();
    EXPECT_EQ(scenes->Name("Next"), "Forest4P");
    EXPECT_EQ(scenes->PlayState, PLAYING);
    EXPECT_DOUBLE_EQ(EngineTime::GetInstance()->GetDT(), EngineTime::GetInstance()->GetDT());

    // With the sound system open the manager is visible.
    AudioSystem* audio = scripttest::StartScripting()->m_audioSystem.get();
    // Opened only now because the first script depends on there being no manager. The log is
    // emptied afterwards so that messages from opening the sound system are not taken for the
    // script's.
    audio->CreateAudioManager();
    EngineLog.clear();
    RunMain(R"(
        check('manager', type(Core.AudioSys.AudioMgr), 'userdata')
        local channel = Core.AudioSys:PlaySound('SFX_Nothing', 0.5)
        check('channel id', type(channel), 'number')
    )");
    EXPECT_EQ(CountLog("FAIL "), 0) << LogText();
    EXPECT_EQ(CountLog("Error: "), 0) << LogText();
    // Closes the manager again, since the engine is shared and the first half of this test expects
    // to find none.
    audio->ReleaseAudioManager();
}

TEST_F(LuaApiTest, ScriptMistakesAreLuaErrorsNotCrashes)
{
    Entity* entity = MakeEntity({ComponentType::TRANSFORM, ComponentType::ANIMATION});
    // Argument numbers in messages leave out self, so the value given to SetPosX is #1. Calling
    // with a dot puts 3 where the transform belongs, hence "Transform expected". Strings are
    // stricter than in plain Lua: Debug.Log refuses a number instead of converting it. An index
    // such as 2500 gives nil from GetEntity, but 1e12 does not fit an integer and is an error.
    const struct {
        const char* code;
        const char* description;
    } cases[] = {
        {"local m = Core.EntityMgr:GetEntity(ScriptEntity.ID):GetRigidBody().Mass", "attempt to index a nil value"},
        {"Core.EntityMgr:GetEntity(ScriptEntity.ID):GetAnimator().TotalFrames = 3",
         "Animator.TotalFrames is read-only"},
        {"Core.EntityMgr:GetEntity(ScriptEntity.ID):GetTransform():SetPosX('left')",
         "bad argument #1 to 'SetPosX' (number expected, got string)"},
        {"Core.EntityMgr:GetEntity(ScriptEntity.ID):GetTransform().SetPosX(3)", "Transform expected, got number"},
        {"Transform.GetPosX(Vec2.new())", "Transform expected, got Vec2"},
        {"Core.EntityMgr:GetEntity(ScriptEntity.ID):GetTransform().Position = 5",
         "Transform.Position: Vec2 expected, got number"},
        {"Core.EntityMgr:GetEntity(ScriptEntity.ID).Speed = 5", "Entity has no member 'Speed'"},
        {"Core.EntityMgr:DeleteEntity(nil)", "Entity expected, got nil"},
        {"Core.EntityMgr:DeleteEntity(Core.EntityMgr)", "Entity expected, got EntityMgr"},
        {"Debug.Log(5)", "string expected, got number"},
        {"Debug.LogVal('x')", "number expected, got string"},
        {"local v = Vec2.new() * Vec2.new()", "number expected, got Vec2"},
        {"local v = 'a' * Vec2.new()", "Vec2 expected, got string"},
        {"Core.EntityMgr:GetEntity(ScriptEntity.ID).IsActive = 1", "Entity.IsActive: boolean expected, got number"},
        {"Core.EntityMgr:GetEntity(1e12)", "number out of range"},
    };
    for (const auto& c : cases) {
        EngineLog.clear();
        RunMain(c.code, entity->GetId());
        // Exactly one entry means that the script stopped at its mistake and that the mistake was
        // reported once. The cases share one Lua state, so each also shows that the error before
        // it left the state usable.
        ASSERT_EQ(EngineLog.size(), 1u) << c.code << "\n" << LogText();
        EXPECT_EQ(EngineLog[0].rfind("Error: runtime\nDescription: ", 0), 0u) << EngineLog[0];
        EXPECT_NE(EngineLog[0].find(c.description), std::string::npos) << c.code << "\n" << EngineLog[0];
    }
}

}  // namespace
