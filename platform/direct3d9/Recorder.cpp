/*
 * Counts and prints the calls the recorder holds, and gives the whole program one shared recorder.
 */
#include "platform/direct3d9/Recorder.h"

#include <algorithm>

int d3dRecorder::Count(const std::string& name) const
{
    // name is a std::string, so == compares the text of call.name, not its address.
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [&](const d3dCall& call) { return name == call.name; }));
}

std::string d3dRecorder::Dump() const
{
    std::string text;
    for (const d3dCall& call : m_calls)
        text += std::string(call.name) + " " + std::to_string(call.args[0]) + " " + std::to_string(call.args[1]) + "\n";
    return text;
}

d3dRecorder& d3dGetRecorder()
{
    static d3dRecorder recorder;
    return recorder;
}
