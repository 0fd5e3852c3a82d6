// The `sdl` back end's timers: a thread per timer on the monotonic clock. SDL's own timers
// would add nothing but a dependency.

#include "platform/mmtimer/internal/TimerDriver.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class Worker {
public:
    explicit Worker(const mmTimer& timer) : m_timer(timer) {}

    // The thread holds the worker too, so that a timer killed from its own callback can finish.
    static std::shared_ptr<Worker> Launch(const mmTimer& timer)
    {
        auto worker = std::make_shared<Worker>(timer);
        worker->m_thread = std::thread([worker] { worker->Run(); });
        return worker;
    }

    void Kill()
    {
        {
            std::lock_guard hold(m_lock);
            m_killed = true;
        }
        m_wake.notify_one();
        if (std::this_thread::get_id() == m_thread.get_id())
            m_thread.detach();
        else
            m_thread.join();
    }

private:
    void Run()
    {
        const auto period = std::chrono::milliseconds(m_timer.periodMilliseconds);
        auto due = Clock::now() + period;
        std::unique_lock hold(m_lock);
        while (!m_wake.wait_until(hold, due, [this] { return m_killed; })) {
            hold.unlock();
            m_timer.callback(m_timer.id, 0, m_timer.user, 0, 0);
            hold.lock();
            due += period;
            // After a long stall, keep the period from now rather than firing in a burst.
            if (due < Clock::now())
                due = Clock::now() + period;
        }
    }

    const mmTimer           m_timer;
    std::thread             m_thread;
    std::mutex              m_lock;
    std::condition_variable m_wake;
    bool                    m_killed = false;
};

class ThreadTimers final : public mmTimerDriver {
public:
    void Start(const mmTimer& timer) override
    {
        std::lock_guard hold(m_lock);
        m_workers.emplace(timer.id, Worker::Launch(timer));
    }

    bool Kill(UINT id) override
    {
        std::shared_ptr<Worker> worker;
        {
            std::lock_guard hold(m_lock);
            const auto found = m_workers.find(id);
            if (found == m_workers.end())
                return false;
            worker = std::move(found->second);
            m_workers.erase(found);
        }
        // Outside the table's lock: the callback may be setting or killing other timers.
        worker->Kill();
        return true;
    }

private:
    std::mutex                                m_lock;
    std::map<UINT, std::shared_ptr<Worker>>   m_workers;
};

}  // namespace

mmTimerDriver& mmSdlDriver()
{
    // Never destroyed: timers still running at exit end with the process.
    static auto* driver = new ThreadTimers;
    return *driver;
}
