/*
 * Loads one playlist slot per hood for the city's lifetime and plays them through a single control
 * that exists only between Setup and DeleteControl. Update compares the hood under the car with
 * the one playing, switches or restarts the playlist, then sets the volume from the speed.
 */
#include "racing/vlaudio/ambience/CityWalla.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"

#include <cstdio>

namespace {
constexpr float kResetTimer = 1.5f;
// Spreads a fall of 0.75 over the 44.704 m/s between the two speeds, so the line meets 0.25 at
// kLoudSpeed; at 40 m/s the volume is 1 - 22.1184 * 0.016777, about 0.63.
constexpr float kFallPerMetrePerSecond = 0.016777f;
}  // namespace

vlCityWalla::vlCityWalla(vlVolumeGroup* group, const std::vector<std::string>& hoods) : m_group(group)
{
    char name[160];
    for (const std::string& hood : hoods) {
        std::snprintf(name, sizeof name, "hood/%s", hood.c_str());
        auto playlist = std::make_unique<vlPlaylist>();
        // A failed load still takes a slot, as a null, because the index must match the city's
        // hood number.
        m_hoodPlaylists.push_back(playlist->Load(name) ? std::move(playlist) : nullptr);
    }
}

vlCityWalla::~vlCityWalla()
{
    m_control.reset();
    if (sndBankMgr* banks = sndBankMgr::GetInstance())
        banks->UnloadBank("walla");
}

vlPlaylist* vlCityWalla::GetHoodPlaylist(int hood) const
{
    return hood >= 0 && hood < static_cast<int>(m_hoodPlaylists.size()) ? m_hoodPlaylists[static_cast<std::size_t>(hood)].get()
                                                                         : nullptr;
}

void vlCityWalla::Setup(sndBank* streams)
{
    m_streams = streams;
    m_control = std::make_unique<sndControl>();
    m_control->SetVolumeGroup(m_group);
    for (const auto& playlist : m_hoodPlaylists)
        if (playlist)
            playlist->RegisterStreams(streams, false);
    m_currentHood = -1;
    m_hoodTimer = kResetTimer;
}

void vlCityWalla::Stop()
{
    if (m_control)
        m_control->Stop();
    m_currentHood = -1;
    m_hoodTimer = kResetTimer;
}

float vlCityWalla::VolumeForSpeed(float speed)
{
    if (speed <= kQuietSpeed)
        return 1.0f;
    if (speed >= kLoudSpeed)
        return 0.25f;
    return 1.0f - (speed - kQuietSpeed) * kFallPerMetrePerSecond;
}

void vlCityWalla::PlayHood()
{
    if (vlPlaylist* playlist = GetHoodPlaylist(m_currentHood))
        playlist->PlayNext(m_control.get(), false);
}

void vlCityWalla::Update(const Vector3& velocity, int hood, float dt)
{
    if (!m_control)
        return;
    if (hood >= 0) {
        if (hood == m_currentHood) {
            m_hoodTimer = 0.0f;
            if (GetHoodPlaylist(hood) && !m_control->IsActive())
                PlayHood();
        } else if (m_currentHood >= 0 && m_hoodTimer <= kSwitchTime) {
            // Moving on to yet another new hood does not clear the timer, so time spent across
            // several of them adds up.
            m_hoodTimer += dt;
        } else {
            m_hoodTimer = 0.0f;
            m_currentHood = hood;
            // Stopped first, so a hood without a playlist falls silent instead of keeping the old
            // one.
            m_control->Stop();
            PlayHood();
        }
    }
    m_control->SetVolume(VolumeForSpeed(velocity.Mag()));
}
