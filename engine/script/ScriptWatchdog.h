#pragma once
// Ends a call from the engine into a script that runs past its time budget, so
// that a script that never returns (a scene or prefab from someone else names
// it) costs one budget, not the game.
//
// One thread waits for the deadline of the call in progress and, when the call
// is still running then, sets a count hook of 1 on the Lua state (lua_sethook
// may be called from outside the running thread: the interpreter reads the hook
// between instructions). The hook raises a Lua error at every instruction until
// the call has unwound, so a pcall inside the script cannot catch the end and go
// on. This relies on the state running interpreted: compiled traces never look
// at hooks. A single long call into C (a huge string.rep, a pattern that
// backtracks for ever) is out of its reach until it returns to Lua.
//
// Arming and disarming cost two atomic operations and wake nobody; the thread
// wakes once per deadline at most. Nothing but lua_sethook touches the state
// from the thread.
#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace ENGINE {

class ScriptWatchdog {
public:
    using Duration = std::chrono::steady_clock::duration;

    explicit ScriptWatchdog(lua_State* L, Duration budget);
    ~ScriptWatchdog();  // stops and joins the thread
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    // The wall time one call may take; calls that start later use the new value.
    void SetBudget(Duration budget);
    Duration Budget() const { return m_budget; }

    // Scope of one call from the engine into a script (main thread). A call
    // made while another is running (a script reaching the engine, which calls a
    // script again) runs inside the outer call's budget. A null watchdog guards
    // nothing.
    class Call {
    public:
        explicit Call(ScriptWatchdog* watchdog);
        ~Call() { End(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        // Ends the scope once the call has returned; true when the budget ran
        // out on the way (the call then ended with the watchdog's error).
        bool End();

    private:
        ScriptWatchdog* m_watchdog;
    };

private:
    void Arm();
    bool Disarm();  // true when the call had run out of its budget
    void Watch();
    static void Hook(lua_State* L, lua_Debug* debug);

    lua_State* const m_state;
    Duration m_budget;  // main thread only
    int m_depth = 0;    // nested calls, main thread only

    // The running call: its serial, with kExpired set once the thread has hooked
    // it; 0 while no call runs. The serial tells the thread one call from the next.
    static constexpr std::uint64_t kExpired = 1;
    std::atomic<std::uint64_t> m_running{0};
    std::atomic<std::int64_t> m_deadline{0};  // steady-clock ticks of the running call's end
    std::uint64_t m_nextSerial = 2;           // main thread only; steps by 2, bit 0 is kExpired

    std::mutex m_mutex;  // the thread's sleep, its lua_sethook, and the main thread clearing the hook
    std::condition_variable m_wake;
    std::atomic<bool> m_idle{false};    // the thread waits for a call to start
    bool m_stop = false;                // under m_mutex
    std::uint64_t m_budgetChanges = 0;  // under m_mutex
    std::thread m_thread;
};

}  // namespace ENGINE
