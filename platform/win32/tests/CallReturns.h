#pragma once
// Shared by the tests of files that meet named pipes: a call run on a thread of its own, to see
// that it does not wait for a pipe's other end.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// Runs `call` on a thread of its own and answers whether it came back within a minute (a call
// that waits on a pipe never does). A stuck thread is left behind, detached.
inline bool Returns(std::function<void()> call)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([call = std::move(call), done] {
        call();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}
