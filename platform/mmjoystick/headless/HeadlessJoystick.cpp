/*
 * Serves scripted joysticks from one function-local static back end. Tests edit its state through
 * `mmjHeadless()` and the driver reads that same state at each call, so an edit shows at the next
 * read.
 */
#include "platform/mmjoystick/headless/HeadlessJoystick.h"

namespace {

class HeadlessBackend final : public mmjBackend {
public:
    UINT DeviceCount() override { return static_cast<UINT>(m_state.joysticks.size()); }
    // The reference points into the vector, so adding or removing joysticks can invalidate it.
    const mmjDeviceInfo& Device(UINT id) override { return m_state.joysticks[id].info; }

    bool ReadPosition(UINT id, mmjPosition& position) override {
        const mmjHeadlessJoystick& joystick = m_state.joysticks[id];
        if (joystick.unplugged)
            return false;
        position = joystick.position;
        return true;
    }

    mmjHeadlessState m_state;
};

HeadlessBackend& Backend() {
    static HeadlessBackend backend;
    return backend;
}

} // namespace

mmjBackend& mmjHeadlessBackend() { return Backend(); }
mmjHeadlessState& mmjHeadless() { return Backend().m_state; }
void mmjHeadlessReset() { Backend().m_state = mmjHeadlessState{}; }
