#pragma once
// The call stream of the Direct3D 9 stand-in: while recording, every device call that sends
// state, creates or releases a resource, clears, draws or presents is appended as one entry
// (the call's name and up to three of its arguments). Tests read it to see what the renderer
// sent. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

struct d3dCall {
    const char*   name;      // the device method, e.g. "SetRenderState"
    std::uint64_t args[3];
};

class d3dRecorder {
public:
    void Start() { m_calls.clear(); m_on = true; }
    void Stop() { m_on = false; }
    bool On() const { return m_on; }
    void Add(const char* name, std::uint64_t a = 0, std::uint64_t b = 0, std::uint64_t c = 0)
    {
        if (m_on)
            m_calls.push_back({name, {a, b, c}});
    }
    const std::vector<d3dCall>& Calls() const { return m_calls; }
    // How many recorded calls have this name.
    int Count(const std::string& name) const;
    // The names in order, one a line (for test failure messages).
    std::string Dump() const;
private:
    std::vector<d3dCall> m_calls;
    bool                 m_on = false;
};

d3dRecorder& d3dGetRecorder();
