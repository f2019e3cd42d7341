#include "platform/Clock.h"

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
        // Sleep while the target is far off, then spin: a sleep can overshoot by a
        // scheduler tick, and a frame that ends late shows as judder.
        constexpr std::int64_t spinMargin = 2'000'000;
        for (std::int64_t now = NowNs(); now < ns; now = NowNs()) {
            if (ns - now > spinMargin)
                std::this_thread::sleep_for(std::chrono::nanoseconds(ns - now - spinMargin));
            else
                std::this_thread::yield();
        }
    }
};

}  // namespace

Clock& SystemClock()
{
    static SteadyClock clock;
    return clock;
}

}  // namespace platform
