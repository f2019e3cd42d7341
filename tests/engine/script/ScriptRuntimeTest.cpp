// Loading and calling scripts on the engine's Lua state: environments, the
// load and run failures, and error reports.
#include "engine/script/ScriptRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ScriptFixture.h"
#include "engine/script/ScriptSystem.h"
#include "platform/Paths.h"

namespace {

using namespace ENGINE;
using scripttest::CountLog;
using scripttest::LogHas;
using scripttest::LogText;
using scripttest::ScriptPath;
using scripttest::WriteScript;

// Tests write a script, load or call it, and compare what it left in the engine log, so the log is
// the main way to see what a script did. The tests share one Lua state and one engine. Each test
// therefore starts with an empty log and must leave the Lua stack at height zero, or the next one
// would start on leftovers.
class ScriptRuntimeTest : public ::testing::Test {
protected:
    // StartScripting builds the engine on its first call and hands back the same one afterwards.
    // SetUp clears the log after this, so start-up entries never reach the exact comparisons
    // below.
    static void SetUpTestSuite() { scripttest::StartScripting(); }
    void SetUp() override { EngineLog.clear(); }
    // Runs after the test body has returned, so its local ScriptRuntime objects are already
    // destroyed and anything their destructors left on the stack counts too.
    void TearDown() override { EXPECT_EQ(lua_gettop(ScriptSystem::State()), 0) << "stack left unbalanced"; }
};

TEST_F(ScriptRuntimeTest, OnlyTheChosenLibrariesAreOpenAndTheCompilerStaysOff)
{
    // Load also runs Main, so the type of each name, as the script itself sees it, is in the log
    // as soon as Load returns.
    ScriptRuntime script;
    script.Load(
        WriteScript(
            "libs.lua",
            "function Main()\n"
            "  for _, name in ipairs({'string', 'io', 'math', 'table', 'coroutine'}) do\n"
            "    Debug.Log(name .. ' ' .. type(_G[name]))\n"
            "  end\n"
            "  for _, name in ipairs({'jit', 'debug', 'os', 'package', 'require', 'bit', 'ffi', 'newproxy'}) do\n"
            "    Debug.Log(name .. ' ' .. type(_G[name]))\n"
            "  end\n"
            "end\n"),
        0);
    for (const char* open : {"string table", "io table", "math table", "table table", "coroutine table"})
        EXPECT_TRUE(LogHas(open)) << open << "\n" << LogText();
    for (const char* closed :
         {"jit nil", "debug nil", "os nil", "package nil", "require nil", "bit nil", "ffi nil", "newproxy nil"})
        EXPECT_TRUE(LogHas(closed)) << closed << "\n" << LogText();

    // Not even hidden away: the library that would switch the compiler on was never opened.
    lua_State* L = ScriptSystem::State();
    // The registry's _LOADED table lists opened libraries by name, whether or not a global still
    // points at them. Both pushed values are dropped by the settop below, as TearDown requires.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, "jit");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
}

TEST_F(ScriptRuntimeTest, DebugLogValFormatsWithSixDecimals)
{
    ScriptRuntime script;
    // These calls stand at the top level, so they run during Load without any Main. Comparing the
    // whole log also fixes the order and rules out extra entries.
    script.Load(WriteScript("val.lua", "Debug.LogVal(1.5) Debug.LogVal(-2) Debug.Log('plain')"), 0);
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"1.500000", "-2.000000", "plain"}));
}

TEST_F(ScriptRuntimeTest, TopLevelGlobalsStayInTheirOwnEnvironment)
{
    // Both scripts are alive at once on the same state, so a shared x would show up as "b sees 1".
    ScriptRuntime first, second;
    first.Load(WriteScript("a.lua", "x = 1\nfunction Main() Debug.Log('a sees ' .. tostring(x)) end"), 0);
    second.Load(WriteScript("b.lua", "function Main() Debug.Log('b sees ' .. tostring(x)) end"), 1);
    EXPECT_TRUE(LogHas("a sees 1"));
    EXPECT_TRUE(LogHas("b sees nil"));

    lua_State* L = ScriptSystem::State();
    lua_getglobal(L, "x");
    EXPECT_TRUE(lua_isnil(L, -1)) << "a script's top-level global leaked into the shared globals";
    lua_pop(L, 1);
}

TEST_F(ScriptRuntimeTest, ScriptEntityIsSetAfterTheChunkRuns)
{
    ScriptRuntime script;
    script.Load(WriteScript("id.lua", "function Main() Debug.LogVal(ScriptEntity.ID) end"), 42);
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"42.000000"}));

    // The first script, with ID 42, is still alive here. The failure of the second thus also shows
    // that it cannot see the first one's ScriptEntity.
    EngineLog.clear();
    ::testing::internal::CaptureStdout();
    ScriptRuntime early;
    // The top-level line reads ScriptEntity.ID while the chunk is still running, which raises an
    // error. Main is then skipped and the runtime is left without an Update.
    early.Load(WriteScript("early.lua", "local id = ScriptEntity.ID\nfunction Main() Debug.Log('main ran') end"), 7);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Script failed to run.\n");
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"Script failed to run."}));
    EXPECT_FALSE(early.HasUpdate());
}

TEST_F(ScriptRuntimeTest, FilesThatDoNotLoadKeepThePreviousScript)
{
    ScriptRuntime script;
    const std::string path = WriteScript("keep.lua", "function Update() Debug.Log('old update') end");
    script.Load(path, 0);
    ASSERT_TRUE(script.HasUpdate());

    struct Case {
        const char* what;
        std::string path;
    };
    // One runtime goes through all the cases in turn, so the old script has to survive four
    // failures in a row. No file is written for absent.lua or NamelessScript.
    const Case cases[] = {
        {"syntax error", WriteScript("broken.lua", "function Update( Debug.Log('x') end")},
        {"missing file", ScriptPath("absent.lua")},
        {"a folder", platform::WorkingDirectory() + "\\Assets\\Script"},
        {"default name", ScriptPath("NamelessScript")},
    };
    for (const Case& c : cases) {
        EngineLog.clear();
        ::testing::internal::CaptureStdout();
        script.Load(c.path, 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Script failed to load.\n") << c.what;
        EXPECT_EQ(EngineLog, (std::vector<std::string>{"Script failed to load."})) << c.what;

        // Clearing first separates the failure message from the call: a single "old update" proves
        // that the earlier Update is still the one in use.
        EngineLog.clear();
        script.CallUpdate();
        EXPECT_EQ(EngineLog, (std::vector<std::string>{"old update"})) << c.what;
    }
}

TEST_F(ScriptRuntimeTest, ARuntimeErrorInUpdateIsReportedAtEveryCall)
{
    ScriptRuntime script;
    script.Load(WriteScript("fail.lua", "function Update()\n  error('boom')\nend"), 0);
    // An error does not switch the script off: the count goes 1, 2, 3 because each call runs
    // Update again and adds one report.
    for (int step = 1; step <= 3; ++step) {
        script.CallUpdate();
        EXPECT_EQ(CountLog("Error: runtime\nDescription: "), step);
    }
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(EngineLog.back().rfind("Error: runtime\nDescription: ", 0), 0u);
    // Lua puts the chunk name and line in front of the message. The error call is on the script's
    // second line, hence ":2:", and the folder part of the path is left out of the comparison.
    EXPECT_NE(EngineLog.back().find("fail.lua:2: boom"), std::string::npos) << EngineLog.back();
}

TEST_F(ScriptRuntimeTest, ErrorValuesThatAreNotStringsStillGiveAMessage)
{
    ScriptRuntime script;
    // An error in Main, unlike one in the chunk, leaves the script loaded: the first report comes
    // from Load and the second from Update, which can still be called.
    script.Load(WriteScript("table.lua", "function Main() error({}) end\nfunction Update() error(nil) end"), 0);
    script.CallUpdate();
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"Error: runtime\nDescription: (error object is not a string)\n",
                                                   "Error: runtime\nDescription: (error object is not a string)\n"}));
}

TEST_F(ScriptRuntimeTest, MainRunsOncePerLoadAndAScriptWithoutUpdateDoesNothingPerStep)
{
    ScriptRuntime script;
    const std::string path = WriteScript("main.lua", "Debug.Log('chunk')\nfunction Main() Debug.Log('main') end");
    script.Load(path, 0);
    script.Load(path, 0);
    EXPECT_FALSE(script.HasUpdate());
    script.CallUpdate();
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"chunk", "main", "chunk", "main"}));
}

TEST_F(ScriptRuntimeTest, EachLoadStartsFromAFreshEnvironment)
{
    ScriptRuntime script;
    // If the second load reused the old environment, count would already be 1 and the log would
    // end with 2.000000.
    const std::string path =
        WriteScript("count.lua", "count = (count or 0) + 1\nfunction Main() Debug.LogVal(count) end");
    script.Load(path, 0);
    script.Load(path, 0);
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"1.000000", "1.000000"}));
}

TEST_F(ScriptRuntimeTest, UpdateKeepsItsStateBetweenCalls)
{
    ScriptRuntime script;
    // n is a local of the chunk that Update captures. It lives as long as the function does, so
    // the calls log 1 and then 2.
    script.Load(WriteScript("steps.lua", "local n = 0\nfunction Update() n = n + 1 Debug.LogVal(n) end"), 0);
    script.CallUpdate();
    script.CallUpdate();
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"1.000000", "2.000000"}));
}

TEST_F(ScriptRuntimeTest, OnlyTextChunksLoadAnywhere)
{
    // Bytecode is never verified: a script file of it, or a chunk a script
    // builds from it, could make the engine read outside its pools.
    lua_State* L = ScriptSystem::State();
    // This only compiles the text and leaves the function on the stack for lua_dump. It is not
    // run, so the log stays empty.
    ASSERT_EQ(luaL_loadstring(L, "Debug.Log('from bytecode') return 7"), 0);
    std::string bytes;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* out) {
            // The dump may arrive in several pieces and contain zero bytes, so each piece is
            // appended by its size. Returning 0 tells lua_dump to go on.
            static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
            return 0;
        },
        &bytes);
    lua_pop(L, 1);

    ScriptRuntime compiled;
    compiled.Load(WriteScript("compiled.lua", bytes), 0);
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"Script failed to load."}));
    EXPECT_FALSE(compiled.IsLoaded());

    EngineLog.clear();
    // The script passes this path straight to Lua's own file functions, so it needs the form the
    // operating system uses.
    const std::string bytecodeFile = platform::ToOsPath(ScriptPath("compiled.lua"));
    ScriptRuntime chunks;
    // Each try logs its name, whether a value came back, and that value or the message. load
    // returns nil plus a message, while dofile raises an error that pcall turns into false plus a
    // message; both end up as "name false message". The reader variant hands over all the bytes on
    // its first call and nothing on the second, which ends the chunk. The "b" variants ask for
    // binary chunks outright and must be refused as well.
    chunks.Load(WriteScript("chunks.lua",
                            "local function try(name, f, ...)\n"
                            "  local ok, a, b = pcall(f, ...)\n"
                            "  Debug.Log(name .. ' ' .. tostring(ok and a ~= nil) .. ' ' .. tostring(a or b))\n"
                            "end\n"
                            "local FILE = [[" +
                                bytecodeFile +
                                "]]\n"
                                "function Main()\n"
                                "  local f = io.open(FILE, 'rb') local bytes = f:read('*a') f:close()\n"
                                "  try('load', load, bytes)\n"
                                "  try('load-b', load, bytes, 'x', 'b')\n"
                                "  try('loadstring', loadstring, bytes)\n"
                                "  local i = 0\n"
                                "  try('load-reader', load, function() i = i + 1 if i == 1 then return bytes end end)\n"
                                "  try('loadfile', loadfile, FILE)\n"
                                "  try('loadfile-b', loadfile, FILE, 'b')\n"
                                "  try('dofile', dofile, FILE)\n"
                                "  Debug.Log('dump ' .. type(string.dump) .. ' ' .. type(('').dump))\n"
                                "  Debug.Log('text ' .. loadstring('return 1 + 1')() .. ' ' .. load('return 3')())\n"
                                "end\n"),
                0);
    EXPECT_FALSE(LogHas("from bytecode")) << LogText();
    // The space after each name keeps "load " from matching the lines of "load-b" or "loadstring".
    for (const char* name :
         {"load ", "load-b ", "loadstring ", "load-reader ", "loadfile ", "loadfile-b ", "dofile "}) {
        const auto line = std::find_if(EngineLog.begin(), EngineLog.end(),
                                       [&](const std::string& l) { return l.rfind(name, 0) == 0; });
        ASSERT_NE(line, EngineLog.end()) << name << "\n" << LogText();
        EXPECT_EQ(line->rfind(std::string(name) + "false ", 0), 0u) << *line;
        // The word "mode" shows that the chunk was refused for its kind, and not because, say, the
        // file could not be opened.
        EXPECT_NE(line->find("mode"), std::string::npos) << *line;
    }
    // The second nil covers the lookup through a string value, which reaches the string library by
    // its metatable.
    EXPECT_TRUE(LogHas("dump nil nil")) << LogText();
    // Text must still compile through both functions: 1 + 1 gives 2 and the other chunk gives 3.
    EXPECT_TRUE(LogHas("text 2 3")) << LogText();
}

TEST_F(ScriptRuntimeTest, InstancesMoveTheirReferences)
{
    ScriptRuntime first;
    first.Load(WriteScript("moved.lua", "function Update() Debug.Log('moved update') end"), 0);
    // The move leaves first empty, so of the two CallUpdate calls below only the one on second
    // logs a line.
    ScriptRuntime second = std::move(first);
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_FALSE(first.HasUpdate());
    first.CallUpdate();  // an empty instance does nothing
    second.CallUpdate();
    EXPECT_EQ(EngineLog, (std::vector<std::string>{"moved update"}));
}

// This test does without the fixture, so it has to clear the log itself.
TEST(ScriptErrorReportTest, NamesEveryStatus)
{
    struct Case {
        int status;
        const char* name;
        const char* description = "what went wrong";
    };
    // Every entry ends with a line end after its description, an empty one too.
    const Case cases[] = {{2, "runtime"},
                          {3, "syntax"},
                          {4, "memory"},
                          {5, "handler"},
                          {6, "file"},
                          {7, "gc"},
                          {-1, "CRITICAL_EXCEPTION_FAILURE"},
                          {8, "CRITICAL_INDETERMINATE_STATE_FAILURE"},
                          {-7, "CRITICAL_INDETERMINATE_STATE_FAILURE"},
                          {2, "runtime", ""}};
    for (const Case& c : cases) {
        EngineLog.clear();
        // Status 3, for example, must give "Error: syntax", a line break, "Description: what went
        // wrong" and a final line break. 8 and -7 are outside the known statuses and share one
        // name, while -1 has its own.
        ReportScriptError(c.status, c.description);
        EXPECT_EQ(EngineLog, (std::vector<std::string>{std::string("Error: ") + c.name +
                                                       "\nDescription: " + c.description + "\n"}));
    }
    // 0 and 1 are not errors: they have names, but reporting them must add nothing to the log.
    EngineLog.clear();
    ReportScriptError(0, "fine");
    ReportScriptError(1, "yielded");
    EXPECT_TRUE(EngineLog.empty());
    EXPECT_STREQ(ScriptStatusName(0), "ok");
    EXPECT_STREQ(ScriptStatusName(1), "yielded");
}

}  // namespace
