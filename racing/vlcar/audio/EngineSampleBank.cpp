/*
 * Plays an engine as a row of samples, each covering a band of RPM and crossfaded with its
 * neighbour where the two overlap. The bands come from the defaults, the parser or another bank;
 * CheckTune belongs before CreateControls, which makes the controls. Each Update runs Mix for the
 * volume and pitch of every band, then passes them on. Bands must be in rising order, because Mix
 * looks only at the next band's MinRPM.
 */
#include "racing/vlcar/audio/EngineSampleBank.h"

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <cmath>
#include <cstdio>

namespace {
// The band above the last counted one starts out of reach.
constexpr float kNoNextBand = 100000.0f;
constexpr float kHeardMinimum = 15.0f;
constexpr float kHeardMaximum = 60.0f;

// Index 1 gives 3000, 4000 and 5000. Default bands do not overlap; 1000 RPM lie between one and
// the next.
vlEngineSampleBank::Range DefaultRange(int index)
{
    vlEngineSampleBank::Range range;
    range.MinRPM = 3000.0f * static_cast<float>(index);
    range.MidRPM = range.MinRPM + 1000.0f;
    range.MaxRPM = range.MinRPM + 2000.0f;
    return range;
}
}  // namespace

vlEngineSampleBank::vlEngineSampleBank() = default;

vlEngineSampleBank::~vlEngineSampleBank() = default;

void vlEngineSampleBank::SetDefaults()
{
    for (int i = 0; i < kMaxRanges; ++i) {
        m_ranges[i] = DefaultRange(i);
        m_outputs[i] = Output{};
    }
}

void vlEngineSampleBank::ShareRanges(const vlEngineSampleBank& other)
{
    // Stop walks m_count controls, so it has to run before they are released and the count is
    // cleared. The bank then has bands but no controls, and stays silent until CreateControls.
    Stop();
    for (auto& control : m_controls)
        control.reset();
    m_ranges = other.m_ranges;
    m_count = 0;
    m_volume = other.m_volume;
    MinRPMRec = other.MinRPMRec;
    MaxRPMRec = other.MaxRPMRec;
}

void vlEngineSampleBank::AddFields(datParser& parser)
{
    parser.AddField(parFloat, "MinRPMRec", &MinRPMRec);
    parser.AddField(parFloat, "MaxRPMRec", &MaxRPMRec);
    for (int i = 0; i < kMaxRanges; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Range%d", i);
        datParser* block = parser.AddParser(name);
        Range&     range = m_ranges[i];
        block->AddField(parString, "Sample", range.Sample)->capacity = kNameSize;
        block->AddField(parFloat, "MinRPM", &range.MinRPM);
        block->AddField(parFloat, "MidRPM", &range.MidRPM);
        block->AddField(parFloat, "MaxRPM", &range.MaxRPM);
    }
}

void vlEngineSampleBank::CheckTune(const char* owner)
{
    coreCheckFloat(MinRPMRec, 1000.0f, owner, "MinRPMRec");
    coreCheckFloat(MaxRPMRec, 5500.0f, owner, "MaxRPMRec");
    for (int i = 0; i < kMaxRanges; ++i) {
        Range&      range = m_ranges[i];
        const Range fallback = DefaultRange(i);
        range.Sample[kNameSize - 1] = '\0';
        coreCheckFloat(range.MinRPM, fallback.MinRPM, owner, "MinRPM");
        coreCheckFloat(range.MaxRPM, fallback.MaxRPM, owner, "MaxRPM");
        // MidRPM is the speed at which the sample plays unshifted, and Mix divides by it.
        coreCheckDivisor(range.MidRPM, fallback.MidRPM, owner, "MidRPM");
    }
}

void vlEngineSampleBank::CreateControls(sndVolumeGroup* group)
{
    int named = 0;
    // Counting ends at the first unnamed range, so a named one behind a gap is not used.
    while (named < kMaxRanges && m_ranges[named].Sample[0] != '\0')
        ++named;
    for (int i = 0; i < named; ++i) {
        auto control = std::make_unique<sndControl3D>(m_ranges[i].Sample);
        control->SetVolumeGroup(group);
        control->SetModeFlags(sndControl3D::kDoppler | sndControl3D::kDoubleDoppler);
        control->SetRange(kHeardMinimum, kHeardMaximum);
        control->SetVolume(0.0f);
        m_controls[i] = std::move(control);
    }
    m_count = named;
}

void vlEngineSampleBank::Mix()
{
    float carry = 0.0f;
    for (int i = 0; i < m_count; ++i) {
        const Range& range = m_ranges[i];
        Output&      out = m_outputs[i];
        const float  next = i + 1 < m_count ? m_ranges[i + 1].MinRPM : kNoNextBand;
        if ((m_rpm < range.MinRPM && i > 0) || m_rpm >= range.MaxRPM) {
            out.volume = 0.0f;
            continue;
        }
        // Below the lowest band the RPM itself is raised to the band's start, so the engine keeps
        // sounding at its lowest pitch. At or above the last band's MaxRPM there is no such hold
        // and the bank falls silent.
        if (i == 0 && m_rpm < range.MinRPM)
            m_rpm = range.MinRPM;
        // With bands 0 to 3000 and 2000 to 5000 and volume 1, 2250 RPM gives the first 750 / 1000
        // = 0.75 and the second the remaining 0.25. The fade's divisor is above zero, as that
        // branch needs next < m_rpm < MaxRPM. No more than two bands may share an RPM: one that
        // starts its own fade ignores the carry.
        if (m_rpm <= next) {
            out.volume = carry != 0.0f ? m_volume - carry : m_volume;
            carry = 0.0f;
        } else {
            // Inside the overlap with the next band: this one fades out as the next fades in.
            carry = (range.MaxRPM - m_rpm) * m_volume / (range.MaxRPM - next);
            out.volume = carry;
        }
        out.frequency = m_rpm / range.MidRPM * m_frequencyScale;
    }
}

void vlEngineSampleBank::Update()
{
    Mix();
    for (int i = 0; i < m_count; ++i) {
        sndControl3D& control = *m_controls[i];
        control.SetVolume(m_outputs[i].volume);
        control.SetPosition(m_position);
        // A band that falls silent is not stopped, only set to volume 0, so it can fade back in
        // without a new Play. Its frequency stays as last set, since Mix works out none for it.
        if (m_outputs[i].volume != 0.0f) {
            control.SetFrequency(m_outputs[i].frequency);
            if (!control.IsActive())
                control.Play();
        }
    }
}

void vlEngineSampleBank::Stop()
{
    for (int i = 0; i < m_count; ++i)
        m_controls[i]->Stop();
}
