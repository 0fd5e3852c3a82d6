/*
 * Turns a clip's root channels into a prop's matrix. Play picks the clip and readies the sample
 * frame, Advance moves the phase, and GetMatrix reads the pose at that phase, playing or not.
 */
#include "racing/vlgame/world/props/BangerAnimation.h"

#include "racing/zel/src/creature/Animation.h"

#include <cmath>

namespace {

constexpr int kRootChannels = 3;   // the root translation; the first bone's angles follow

} // namespace

vlBangerAnimation::vlBangerAnimation(const Matrix34& placement) : m_placement(placement)
{
    crBuildSinTable();
}

void vlBangerAnimation::Play(const crAnimation* clip, float speed, float phase)
{
    m_clip = clip && clip->frameCount > 0 ? clip : nullptr;
    m_playing = m_clip != nullptr;
    if (!m_clip)
        return;
    m_speed = std::isfinite(speed) ? speed : 1.0f;
    m_phase = std::isfinite(phase) ? phase : 0.0f;
    if (!m_sample || !m_sample->Init(m_clip->channelCount)) {
        m_sample = std::make_unique<crFrame>();
        m_sample->Init(m_clip->channelCount);
    }
}

void vlBangerAnimation::Advance(float seconds)
{
    // Written as a negated test so that a NaN time is turned away too.
    if (!m_playing || !(seconds > 0.0f))
        return;
    // At speed 1, half a second of a 60-frame clip adds 0.5 x 30 / 60 = 0.25.
    m_phase += seconds * m_speed * kFramesPerSecond / static_cast<float>(m_clip->frameCount);
    if (m_phase >= 0.0f && m_phase < 1.0f)
        return;
    if (m_clip->IsLooping()) {
        // The floor also wraps backward play: -0.25 becomes 0.75.
        m_phase -= std::floor(m_phase);
        return;
    }
    m_phase = m_phase < 0.0f ? 0.0f : 1.0f;
    m_playing = false;
}

void vlBangerAnimation::GetMatrix(Matrix34& out) const
{
    out = m_placement;
    if (!m_clip)
        return;
    const crFrame* frame = m_clip->GetFrame(*m_sample, m_phase);
    Matrix34 root;
    root.Identity();
    // With fewer than six channels there are no angles to read, so the rotation stays identity.
    if (frame->GetCount() >= 2 * kRootChannels)
        frame->ToMatrix(root, kRootChannels);
    frame->GetVector3(root.d, 0);
    root.Multiply(m_placement);
    out = root;
}
