#include "platform/Clock.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class SteadyClock final : public Clock {
public:
    std::int64_t NowNs() override
    {
        using namespace std::chrono;
        return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void WaitUntil(std::int64_t ns) override
    {
        // Sleep until shortly before the target, then yield the rest: a sleep
        // can wake late, and a frame that ends late shows as judder. The margin
        // is the latest wake of the last two seconds of sleeps and a little
        // more, so on a quiet machine the thread sleeps nearly all of the wait
        // and on a busy one it keeps enough in hand.
        for (std::int64_t now = NowNs(); now < ns; now = NowNs()) {
            const std::int64_t margin = Margin();
            if (ns - now > margin) {
                const std::int64_t wake = ns - margin;
                std::this_thread::sleep_for(std::chrono::nanoseconds(wake - now));
                m_late[m_next] = NowNs() - wake;
                m_next = (m_next + 1) % m_late.size();
            } else {
                std::this_thread::yield();
            }
        }
    }

private:
    static constexpr std::int64_t kMinMargin = 300'000;
    static constexpr std::int64_t kMaxMargin = 2'000'000;

    std::int64_t Margin() const
    {
        const std::int64_t latest = *std::max_element(m_late.begin(), m_late.end());
        return std::clamp(latest + latest / 4 + 100'000, kMinMargin, kMaxMargin);
    }

    std::array<std::int64_t, 120> m_late{};  // how late recent sleeps woke, ns
    std::size_t m_next = 0;
};

}  // namespace

Clock& SystemClock()
{
    static SteadyClock clock;
    return clock;
}

}  // namespace platform
