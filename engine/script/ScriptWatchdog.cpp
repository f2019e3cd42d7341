#include "engine/script/ScriptWatchdog.h"

#include <utility>

namespace ENGINE {

namespace {

// The watchdog whose hook is set (hooks belong to the whole Lua state, so there
// is at most one); read by the hook on the main thread.
std::atomic<const ScriptWatchdog*> s_hooked{nullptr};

}  // namespace

ScriptWatchdog::ScriptWatchdog(lua_State* L, Duration budget)
    : m_state(L), m_budget(budget), m_thread([this] { Watch(); })
{
}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ScriptWatchdog::SetBudget(Duration budget)
{
    m_budget = budget;
    // A shorter budget can end a later call before the deadline the thread
    // sleeps for: let it look again.
    {
        std::lock_guard lock(m_mutex);
        ++m_budgetChanges;
    }
    m_wake.notify_one();
}

ScriptWatchdog::Call::Call(ScriptWatchdog* watchdog) : m_watchdog(watchdog)
{
    if (m_watchdog && m_watchdog->m_depth++ == 0) m_watchdog->Arm();
}

bool ScriptWatchdog::Call::End()
{
    ScriptWatchdog* watchdog = std::exchange(m_watchdog, nullptr);
    if (!watchdog) return false;
    if (--watchdog->m_depth > 0) return (watchdog->m_running.load() & kExpired) != 0;  // the outer call's budget
    return watchdog->Disarm();
}

void ScriptWatchdog::Arm()
{
    const auto deadline = std::chrono::steady_clock::now() + m_budget;
    // The deadline before the serial: a thread that sees the serial sees its deadline.
    m_deadline.store(deadline.time_since_epoch().count());
    m_running.store(m_nextSerial);
    m_nextSerial += 2;
    // Only a thread that waits for a call needs waking. It says so before it
    // looks at m_running, and this looks at m_idle after the store, so one of
    // the two sees the other; the lock keeps the wake-up from falling between
    // its look and its wait.
    if (m_idle.load()) {
        std::lock_guard lock(m_mutex);
        m_wake.notify_one();
    }
}

bool ScriptWatchdog::Disarm()
{
    if (!(m_running.exchange(0) & kExpired)) return false;
    // The thread hooked this call, under the lock: once the lock is ours the
    // hook is surely set, and taking it off here is final.
    std::lock_guard lock(m_mutex);
    lua_sethook(m_state, nullptr, 0, 0);
    s_hooked.store(nullptr);
    return true;
}

void ScriptWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        const std::uint64_t call = m_running.load();
        if (call == 0 || (call & kExpired)) {
            m_idle.store(true);
            m_wake.wait(lock, [&] {
                const std::uint64_t running = m_running.load();
                return m_stop || (running != 0 && !(running & kExpired));
            });
            m_idle.store(false);
            continue;
        }
        const std::chrono::steady_clock::time_point deadline{Duration(m_deadline.load())};
        const std::uint64_t changes = m_budgetChanges;
        // Disarm wakes nobody: a call that ended is noticed at its deadline.
        if (m_wake.wait_until(lock, deadline,
                              [&] { return m_stop || m_running.load() != call || m_budgetChanges != changes; }))
            continue;
        // Still the same call at its deadline: hook it, unless it ends just now.
        std::uint64_t expected = call;
        if (m_running.compare_exchange_strong(expected, call | kExpired)) {
            s_hooked.store(this);
            lua_sethook(m_state, &Hook, LUA_MASKCOUNT, 1);
        }
    }
}

// Every instruction, until the call has unwound: a pcall in the script that
// catches the error runs straight into the next one.
void ScriptWatchdog::Hook(lua_State* L, lua_Debug*)
{
    const ScriptWatchdog* watchdog = s_hooked.load();
    if (!watchdog || !(watchdog->m_running.load() & kExpired)) return;  // its call has returned
    const double seconds = std::chrono::duration<double>(watchdog->m_budget).count();
    luaL_where(L, 0);  // the line the script was running: in a hook, level 0 is the interrupted function
    lua_pushfstring(L, "the script ran longer than its time budget of %f s", seconds);
    lua_concat(L, 2);
    lua_error(L);
}

}  // namespace ENGINE
