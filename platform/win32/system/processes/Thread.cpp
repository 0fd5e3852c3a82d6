/*
 * Runs each created thread as a detached std::thread and lets handles observe it through a
 * ThreadShared that both sides own. Run passes two gates before calling the thread's function: its
 * own suspend count, then the global StartHold. Afterwards it sets `finished`, which is what waits
 * on the handle look for. Resume and priority calls reach the same state through FindShared and
 * take its lock.
 */
#include "platform/win32/system/processes/Thread.h"

#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));

// What the thread and its handle share: the handle may go first.
struct ThreadShared {
    std::mutex              lock;
    std::condition_variable changed;
    DWORD                   suspendCount = 0;
    bool                    abandoned = false;   // the handle closed before it ever ran
    bool                    finished = false;
    int                     priority = THREAD_PRIORITY_NORMAL;
};

// Set by Run in threads made by CreateThread and empty in all others, which is how the priority
// functions tell the two kinds apart.
thread_local std::shared_ptr<ThreadShared> t_self;
thread_local int t_priority = THREAD_PRIORITY_NORMAL;   // threads not made here
std::atomic<DWORD> g_failNext = 0;
std::atomic<DWORD> g_nextId = 1;

struct StartHold {
    std::mutex              lock;
    std::condition_variable lifted;
    bool                    held = false;
};
StartHold& Hold()
{
    static auto* hold = new StartHold;   // never destroyed: detached threads may still wait on it
    return *hold;
}

class ThreadObject final : public KernelObject {
public:
    explicit ThreadObject(std::shared_ptr<ThreadShared> shared) : m_shared(std::move(shared)) {}
    ~ThreadObject() override
    {
        // The wake-up matters for a thread that was never resumed: it sleeps in Run on this
        // condition and would otherwise stay there for good.
        std::lock_guard hold(m_shared->lock);
        m_shared->abandoned = true;
        m_shared->changed.notify_all();
    }

    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock hold(m_shared->lock);
        // The flag stays set, so waiting on a thread that has already ended returns at once, and a
        // spurious wake-up does not count as the end.
        const auto done = [&] { return m_shared->finished; };
        if (milliseconds == INFINITE) {
            m_shared->changed.wait(hold, done);
            return WAIT_OBJECT_0;
        }
        return m_shared->changed.wait_for(hold, std::chrono::milliseconds(milliseconds), done) ? WAIT_OBJECT_0
                                                                                               : WAIT_TIMEOUT;
    }

    ThreadShared& Shared() { return *m_shared; }

private:
    std::shared_ptr<ThreadShared> m_shared;
};

void Run(std::shared_ptr<ThreadShared> shared, LPTHREAD_START_ROUTINE start, void* parameter)
{
    {
        std::unique_lock hold(shared->lock);
        shared->changed.wait(hold, [&] { return shared->suspendCount == 0 || shared->abandoned; });
        // Tests the count and not `abandoned`: a thread created running must still run when its
        // handle is closed before it gets this far.
        if (shared->suspendCount != 0)
            return;
    }
    {
        // The thread's own lock has been released by now, so its handle can still be used or
        // closed while the start is held.
        std::unique_lock hold(Hold().lock);
        Hold().lifted.wait(hold, [] { return !Hold().held; });
    }
    t_self = shared;
    start(parameter);
    // Taken only after the function has returned; holding it during the call would block waits
    // with a timeout and priority calls.
    std::lock_guard hold(shared->lock);
    shared->finished = true;
    shared->changed.notify_all();
}

ThreadShared* FindShared(HANDLE thread)
{
    if (thread == kCurrentThread)
        return t_self.get();
    auto* object = FindKernelObjectAs<ThreadObject>(thread);
    return object ? &object->Shared() : nullptr;
}

}  // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES*, std::size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD flags,
                    DWORD* threadId)
{
    // The exchange uses up the injected error, so it strikes a single creation. That holds for a
    // call with a null `start` too, which then reports the injected error.
    if (const DWORD error = g_failNext.exchange(0); error != 0 || !start) {
        SetLastError(error != 0 ? error : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto shared = std::make_shared<ThreadShared>();
    // Set before the thread exists, so no lock is needed and Run cannot slip past a requested
    // suspension.
    shared->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    HANDLE handle = AddKernelObject(std::make_unique<ThreadObject>(shared));
    std::thread(Run, shared, start, parameter).detach();
    if (threadId)
        *threadId = g_nextId++;
    return handle;
}

DWORD ResumeThread(HANDLE thread)
{
    ThreadShared* shared = FindShared(thread);
    if (!shared) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    std::lock_guard hold(shared->lock);
    const DWORD before = shared->suspendCount;
    // Resuming a running thread leaves the count at 0. Without the check it would wrap to
    // 0xFFFFFFFF, the value that reports an error.
    if (before > 0 && --shared->suspendCount == 0)
        shared->changed.notify_all();
    return before;
}

HANDLE GetCurrentThread() { return kCurrentThread; }

int GetThreadPriority(HANDLE thread)
{
    // A thread not made here has no shared state and keeps its priority in a thread-local. A
    // created thread uses the shared field, so its pseudo-handle and its real handle show the same
    // value.
    if (thread == kCurrentThread && !t_self)
        return t_priority;
    ThreadShared* shared = FindShared(thread);
    if (!shared)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard hold(shared->lock);
    return shared->priority;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (thread == kCurrentThread && !t_self) {
        t_priority = priority;
        return TRUE;
    }
    ThreadShared* shared = FindShared(thread);
    if (!shared)
        return FALSE;
    std::lock_guard hold(shared->lock);
    shared->priority = priority;
    return TRUE;
}

void ThreadFailNextCreation(DWORD error) { g_failNext = error; }

void ThreadHoldStarts(bool hold)
{
    // Changing the flag under the lock keeps a thread from missing the wake-up between its check
    // and its sleep. Threads already past this gate are not affected by a new hold.
    std::lock_guard guard(Hold().lock);
    Hold().held = hold;
    if (!hold)
        Hold().lifted.notify_all();
}
