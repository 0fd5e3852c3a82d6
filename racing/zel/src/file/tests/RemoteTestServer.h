#pragma once
// A file server on loopback for the remote client's tests: one connection, files held in
// memory, every request recorded. Bounded: it serves at most kMaxRequests requests and waits at
// most kIdleSeconds for each, then closes. Misbehaviours can be switched on to test the client;
// a stalled or trickling reply lasts until the client closes the connection, at most
// kMisbehaveSeconds.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RemoteTestServer {
public:
    static constexpr int kMaxRequests = 2000;
    static constexpr int kIdleSeconds = 10;
    static constexpr int kMisbehaveSeconds = 60;

    enum class Misbehave {
        None,
        HugeReadLength,     // a read's reply claims 0x7FFFFFFF bytes
        CloseOnRead,        // the connection closes instead of a read's reply
        ZeroOnSecondRead,   // the second read answers 0 bytes
        StallOnRead,        // a read gets no reply at all
        TrickleOnRead,      // a read's reply comes one byte every 50 ms
        HugeSize,           // a seek to the end answers 0x7FFFFFFF
    };

    RemoteTestServer();   // listens on 127.0.0.1 at a free port
    ~RemoteTestServer();  // waits for the serving thread

    int  Port() const { return m_port; }
    void Start(Misbehave misbehave = Misbehave::None);
    // Waits until the serving thread has ended (the client closed, or the bounds were reached).
    void Wait();

    struct Request {
        std::uint32_t code;
        std::uint32_t count;   // bytes asked for (read) or sent (write)
    };
    std::vector<Request>               Requests();
    std::vector<std::string>           Prints();
    std::map<std::string, std::string> files;   // set before Start; read after the client closed

private:
    void Serve();

    std::uintptr_t           m_listener;
    int                      m_port = 0;
    Misbehave                m_misbehave = Misbehave::None;
    std::thread              m_thread;
    std::mutex               m_lock;
    std::vector<Request>     m_requests;
    std::vector<std::string> m_prints;
};
