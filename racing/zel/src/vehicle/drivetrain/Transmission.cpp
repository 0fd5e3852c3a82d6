/*
 * Derives gear ratios from target road speeds and selects gears, on command or by engine speed.
 * ComputeRatios is the setup step: it reads the engine's OptRPM and the radius of wheel 0, so it
 * has to run again when these or the tuning change. Commands and automatic shifts both go through
 * SetGear, which for gears above first restarts the shift timer and sets m_shift. Update changes
 * gear only while m_shift is 0, so after a reset or such a shift the automatic mode waits until a
 * caller clears it with SetShift(0).
 */
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"

#include <cmath>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

constexpr float kMetresPerMile = 1609.344f;
constexpr float kTwoPi = 6.2831855f;
constexpr int   kShiftSearchSteps = 64;

} // namespace

vehTransmission::vehTransmission()
{
    // First gets 30 / 2 = 15 and gear 7 about 4.3. ComputeRatios overwrites the shift speeds only
    // when an engine is wired; without one, 6000 and 2000 RPM stay.
    for (int g = 0; g < kMaxGears; ++g) {
        const float ratio = g == kReverse ? -10.0f : g == kNeutral ? 0.0f : 30.0f / static_cast<float>(g);
        m_manualRatios[g] = m_autoRatios[g] = ratio;
        const bool forward = g >= kFirst;
        m_upshift[g] = forward ? 6000.0f : 0.0f;
        m_downshiftLow[g] = m_downshiftHigh[g] = forward ? 2000.0f : 0.0f;
    }
    Reset();
}

void vehTransmission::AddFields(datParser& parser)
{
    parser.AddField(parInt, "ManualNumGears", &ManualNumGears);
    parser.AddField(parInt, "AutoNumGears", &AutoNumGears);
    parser.AddField(parFloat, "Reverse", &Reverse);
    parser.AddField(parFloat, "Low", &Low);
    parser.AddField(parFloat, "High", &High);
    parser.AddField(parFloat, "GearBias", &GearBias);
    parser.AddField(parFloat, "UpshiftBias", &UpshiftBias);
    parser.AddField(parFloat, "DownshiftBiasMin", &DownshiftBiasMin);
    parser.AddField(parFloat, "DownshiftBiasMax", &DownshiftBiasMax);
    parser.AddField(parInt, "MaxDownshifts", &MaxDownshifts);
    parser.AddField(parFloat, "GearChangeTime", &GearChangeTime);
}

void vehTransmission::CheckTuning()
{
    static const vehTransmission d;
    const char* o = "vehTransmission";
    // Both tables hold 8 gears; a table needs reverse, neutral and one forward gear.
    coreClampInt(ManualNumGears, 3, kMaxGears, o, "ManualNumGears");
    coreClampInt(AutoNumGears, 3, kMaxGears, o, "AutoNumGears");
    coreClampInt(MaxDownshifts, 0, kMaxGears, o, "MaxDownshifts");
    coreCheckDivisor(Reverse, d.Reverse, o, "Reverse");
    coreCheckDivisor(Low, d.Low, o, "Low");
    coreCheckDivisor(High, d.High, o, "High");
    // Beyond 1 either way the middle gears would pass the first or the top gear, and the
    // spread's power overflows long before the limit of other values.
    coreCheckFloat(GearBias, d.GearBias, -1.0f, 1.0f, o, "GearBias");
    coreCheckFloat(UpshiftBias, d.UpshiftBias, o, "UpshiftBias");
    coreCheckFloat(DownshiftBiasMin, d.DownshiftBiasMin, o, "DownshiftBiasMin");
    coreCheckFloat(DownshiftBiasMax, d.DownshiftBiasMax, o, "DownshiftBiasMax");
    coreCheckFloat(GearChangeTime, d.GearChangeTime, o, "GearChangeTime");
    // Must follow the clamps: a lowered gear count can leave the current gear past the last one in
    // use.
    if (m_gear >= GetNumGears())
        m_gear = kFirst;
}

void vehTransmission::Reset()
{
    m_gear = kFirst;
    m_sinceShift = 0.0f;
    m_shift = 1;
    m_hold = 0;
}

float vehTransmission::GetRatio() const { return m_automatic ? m_autoRatios[m_gear] : m_manualRatios[m_gear]; }

int vehTransmission::SetGear(int gear)
{
    if (gear == m_gear)
        return m_gear;
    // The tables end at the mode's gear count.
    if (gear < 0 || gear >= GetNumGears())
        return m_gear;
    // First, neutral and reverse engage without touching the timer or m_shift, so a drop from gear
    // 3 to first does not count as a gear change here.
    if (gear > kFirst) {
        m_sinceShift = 0.0f;
        m_shift = gear > m_gear ? 1 : -1;
    }
    m_gear = gear;
    return m_gear;
}

void vehTransmission::SetShift(int direction)
{
    m_shift = direction;
    if (direction != 0)
        m_sinceShift = 0.0f;
}

int vehTransmission::ShiftUp()
{
    // In automatic mode this only climbs from reverse through neutral to first; the higher gears
    // are left to Update.
    if (m_automatic ? m_gear < kFirst : m_gear < ManualNumGears - 1)
        SetGear(m_gear + 1);
    return m_gear;
}

int vehTransmission::ShiftDown()
{
    if (!m_automatic) {
        if (m_gear > kFirst)
            SetGear(m_gear - 1);
    } else if (m_gear >= kFirst) {
        SetGear(kNeutral);
    } else if (m_gear == kNeutral) {
        SetGear(kReverse);
    }
    return m_gear;
}

int vehTransmission::SelectDrive()
{
    if (m_gear == kReverse || m_gear == kNeutral)
        SetGear(kFirst);
    return m_gear;
}

// The ratio that puts the engine at OptRPM at the given road speed. Metres per minute over 2 pi
// and the radius give wheel RPM: 100 mph is 2682 m/min, or 1423 RPM on a 0.3 m wheel, so 5000 RPM
// needs a ratio of about 3.51. With no wheels the radius counts as 1 m. The speed must not be 0.
float vehTransmission::SpeedToRatio(float milesPerHour) const
{
    const float optRpm = m_engine ? m_engine->Tune().OptRPM : vehEngineTune{}.OptRPM;
    float wheelRpm = milesPerHour * kMetresPerMile / 60.0f / kTwoPi;
    if (m_drivetrain && m_drivetrain->GetNumWheels() > 0)
        wheelRpm /= m_drivetrain->GetWheel(0)->GetRadius();
    return optRpm / wheelRpm;
}

void vehTransmission::FillTable(float* ratios, int count) const
{
    ratios[kReverse] = -SpeedToRatio(Reverse);
    ratios[kNeutral] = 0.0f;
    ratios[kFirst] = SpeedToRatio(Low);
    // With 3 gears the top gear is first itself, so High replaces the ratio just taken from Low.
    ratios[count - 1] = SpeedToRatio(High);
    if (count <= 4)
        return;
    // k is the number of steps from first to top, and q the even ratio of one step. A positive
    // GearBias raises the middle exponents, which moves those gears towards the top one. With 6
    // gears, 25 and 100 mph and a bias of 0.5, the exponents are 1.33 and 2.33, for top speeds of
    // about 46 and 73 mph instead of 40 and 63.
    const int k = count - 3;
    const float q = std::pow(ratios[count - 1] / ratios[kFirst], 1.0f / static_cast<float>(k));
    for (int j = 1; j < k; ++j) {
        const float jf = static_cast<float>(j);
        ratios[kFirst + j] = ratios[kFirst] * std::pow(q, jf + GearBias * jf * static_cast<float>(k - j) / static_cast<float>(k));
    }
}

void vehTransmission::ComputeShiftSpeeds()
{
    const int count = AutoNumGears;
    const vehEngineTune& tune = m_engine->Tune();
    for (int g = kFirst; g <= count - 2; ++g) {
        const float r = m_autoRatios[g + 1] / m_autoRatios[g];
        float hi = r * tune.OptRPM < tune.MaxRPM ? tune.OptRPM / r : tune.MaxRPM;
        float lo = tune.OptRPM;
        // The engine speed at which the power in this gear falls to the power in the next. A
        // float interval halves to its last bit in far fewer steps than the bound; the bound
        // ends the search where the tune's speeds leave no interval to halve.
        for (int step = 0; step < kShiftSearchSteps && hi - lo > 1.0f; ++step) {
            // Compares both gears at the same road speed: after the upshift the engine turns at r
            // times its present speed.
            const float mid = 0.5f * (hi + lo);
            const float w = mid * kTwoPi / 60.0f;
            if (m_engine->GetTorque(w) * w >= m_engine->GetTorque(w * r) * w * r)
                lo = mid;
            else
                hi = mid;
        }
        const float m = 0.5f * (hi + lo);
        // For m = 7000 and r = 0.54 the default biases give an upshift at 6650 RPM and downshifts
        // from the next gear at 3591 and 2646. The upshift lands at 6650 * 0.54 = 3591, so a
        // DownshiftBiasMin below UpshiftBias would put the threshold above the landing speed and
        // make the box shift back and forth.
        m_upshift[g] = (1.0f - UpshiftBias) * m;
        m_downshiftLow[g + 1] = (1.0f - DownshiftBiasMin) * m * r;
        m_downshiftHigh[g + 1] = (1.0f - DownshiftBiasMax) * m * r;
    }
    m_upshift[count - 1] = tune.MaxRPM;
    m_downshiftLow[kFirst] = m_downshiftHigh[kFirst] = 0.0f;
}

void vehTransmission::ComputeRatios()
{
    // The counts index fixed arrays, so they are clamped before a table is filled; the shift
    // speeds need the finished automatic table.
    CheckTuning();
    FillTable(m_autoRatios, AutoNumGears);
    if (m_engine)
        ComputeShiftSpeeds();
    FillTable(m_manualRatios, ManualNumGears);
}

void vehTransmission::Update()
{
    const float dt = datFrameTimer::Seconds();
    if (m_automatic && m_gear >= kFirst && m_sinceShift > GearChangeTime && m_shift == 0 && m_engine) {
        // One wheel is enough for either flag. With no drive train both stay false and the box
        // does not shift.
        bool grip = false, contact = false;
        for (int i = 0; m_drivetrain && i < m_drivetrain->GetNumWheels(); ++i) {
            const vehWheel& wheel = *m_drivetrain->GetWheel(i);
            grip = grip || wheel.GetSlipIntensity() < 0.9f;
            contact = contact || wheel.IsProcessed();
        }
        const float rpm = m_engine->GetRPM();
        // The hold blocks upshifts only. Grip is required here because spinning wheels raise the
        // engine speed without the car going faster; downshifts need contact alone.
        if (m_gear < AutoNumGears - 1 && rpm > m_upshift[m_gear] && contact && grip && !m_hold) {
            SetGear(m_gear + 1);
            m_sinceShift += dt;
            return;
        }
        // The RPM is not read again between steps, so one frame can drop several gears;
        // MaxDownshifts of 0 turns automatic downshifts off.
        for (int n = 0; n < MaxDownshifts && m_gear > kFirst; ++n) {
            // With the throttle fully released the DownshiftBiasMax threshold applies, by default
            // the lower of the two, so a coasting car keeps its gear longer.
            const float threshold = m_engine->GetThrottle() == 0.0f ? m_downshiftHigh[m_gear] : m_downshiftLow[m_gear];
            if (!(rpm < threshold && contact))
                break;
            SetGear(m_gear - 1);
        }
    }
    m_sinceShift += dt;
}
