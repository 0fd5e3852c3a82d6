/*
 * Shows three rows of a mute toggle and a volume slider, and turns each change into a stored
 * setting and an audible one. The constructor builds the rows from a table and sets them from the
 * settings. NotifyParent finds the row a notification came from, writes its settings, then calls
 * ApplyRow and RefreshDimming. Both of these read the controls rather than the settings, so the
 * controls have to be up to date first.
 */
#include "rpg/screens/options/SoundOptionsWindow.h"

#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/options/SoundOptions.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/ToggleButton.h"

#include <algorithm>

namespace {

CLocalizedCaption s_Title("Sound Options");
CLocalizedCaption s_MasterVolume("Master Volume");
CLocalizedCaption s_SfxVolume("Sfx Volume");
CLocalizedCaption s_MusicVolume("Music Volume");
CLocalizedCaption s_Mute("Mute");
CLocalizedCaption s_Done("DONE");

constexpr std::int32_t kAtTopLeft = 1, kBelowOther = 9, kCentredBelow = 12, kRightOfPrevious = 14;
constexpr std::int32_t kSliderWidth = 125;

// What differs between the rows while they are built. The caption is held by reference, so the
// caption object has to outlive the table.
struct SRow {
    const CLocalizedCaption& caption;
    const char*              muteKey;
    std::int32_t             positions;  // the slider's range is 0 .. positions - 1
};
// Indexed by ERow, so the entries must stay in the order master, effects, music.
const SRow kRows[CSoundOptionsWindow::kRowCount] = {
    {s_MasterVolume, "Master Mute", 10001},
    {s_SfxVolume, "SFx Mute", 3334},
    {s_MusicVolume, "Music Mute", 3334},
};

int ReadInt(const char* key, int defaultValue) { return g_GameSettings.GetInt(g_GameSettings.GetSection(), key, defaultValue); }

// The slider positions of the stored volumes.
int StoredPosition(CSoundOptionsWindow::ERow row)
{
    switch (row) {
    // The master volume is stored as the slider position itself; the other two rows are stored as
    // volumes and converted back.
    case CSoundOptionsWindow::kMaster: return ReadInt("Hardware Voume", 10000);
    case CSoundOptionsWindow::kEffects:
        // Undoes EffectsScaleOfSlider, with the fraction cut off: a scale of 0.75 gives 0.25 *
        // 6666 = 1666.5, so position 1666.
        return static_cast<int>((g_GameSettings.GetFloat(g_GameSettings.GetSection(), "SFx Voume", 1.0f) - 0.5f) * 6666.0f);
    // Undoes MusicVolumeOfSlider: -800 gives position 2533.
    default: return ReadInt("Music Volume", -800) + 3333;
    }
}

}  // namespace

CSoundOptionsWindow::CSoundOptionsWindow(CJWindow* parent) : CJReplacingWindow(parent, s_Title)
{
    CJStaticText* previousLabel = nullptr;
    for (int row = kMaster; row < kRowCount; ++row) {
        const SRow& info = kRows[row];
        auto* label = new CJStaticText(this, info.caption);
        // The first row has no label above it and starts at the top left; each later one goes
        // below the label before it.
        AddChildAtBack(label, previousLabel ? kBelowOther : kAtTopLeft, previousLabel, kDefaultDistance,
                       kDefaultDistance, 0);
        previousLabel = label;
        m_pMutes[row] = new CJToggleButton(this, s_Mute.GetCString());
        AddChildAtBack(m_pMutes[row], kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);
        m_pMutes[row]->SetChecked(ReadInt(info.muteKey, 0) != 0 ? 1 : 0);
        m_pSliders[row] = new CJSlider(this, info.positions, 0);
        // Stored values can lie outside the slider's range: a music volume of -5000 gives -1667
        // and is shown as position 0.
        m_pSliders[row]->SetPosition(std::clamp(StoredPosition(static_cast<ERow>(row)), 0, info.positions - 1), true);
        AddChildAtBack(m_pSliders[row], kRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);
    }
    m_pSliders[kMaster]->SetWidth(kSliderWidth);
    m_pSliders[kMaster]->Place(kRightOfPrevious, m_pMutes[kMaster], kDefaultDistance, kDefaultDistance, 0);
    for (int row = kEffects; row < kRowCount; ++row) m_pSliders[row]->SetWidth(kSliderWidth);
    m_pDone = new CJButton(this, s_Done);
    AddChildAtBack(m_pDone, kCentredBelow, nullptr, 0, 8, 0);
    SetDefaultButton(m_pDone);
    SetCancelButton(m_pDone);
    AssignHotKeys();
    // Comes last because it reads every toggle and dims every slider, so all rows must exist.
    RefreshDimming();
}

void CSoundOptionsWindow::RefreshDimming()
{
    for (int row = kMaster; row < kRowCount; ++row) m_pSliders[row]->SetDimmed(m_pMutes[row]->GetChecked() != 0);
}

// Sends one row's toggle and slider state to the sound system or the music player, and writes no
// settings. A caller that changes the toggle must do so before the call.
void CSoundOptionsWindow::ApplyRow(ERow row, bool dragged)
{
    const bool muted = m_pMutes[row]->GetChecked() != 0;
    const int  position = m_pSliders[row]->GetPosition();
    // May be null; the master and effects rows then change nothing audible, while NotifyParent has
    // still stored the setting.
    CSoundSystem* sound = GetSoundSystem();
    switch (row) {
    case kMaster:
        // Dragging follows the fourth-root curve; unmuting takes the position linearly, as
        // start-up does.
        if (sound) sound->SetMasterVolume(muted ? -10000 : dragged ? MasterVolumeOfSlider(position) : position - 10000);
        break;
    case kEffects:
        if (sound) sound->SetEffectsScale(muted ? 0.0f : EffectsScaleOfSlider(position));
        break;
    default:
        if (CMusicPlayer* music = GetMusicPlayer()) {
            music->SetMusicVolume(muted ? CMusicPlayer::kSilent : MusicVolumeOfSlider(position));
            if (dragged) music->Update();
        }
        break;
    }
}

void CSoundOptionsWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    const char* section = g_GameSettings.GetSection();
    for (int index = kMaster; index < kRowCount; ++index) {
        const auto row = static_cast<ERow>(index);
        if (sender == m_pMutes[row] && code == kNotifyClicked) {
            g_GameSettings.WriteInt(section, kRows[row].muteKey, m_pMutes[row]->GetChecked() != 0 ? 1 : 0);
            // Not a drag, so unmuting the master at position 625 sets 625 - 10000 = -9375, the
            // same as ApplySoundSettings would. Dragging to 625 sets -5000.
            ApplyRow(row, false);
            RefreshDimming();
            return;
        }
        if (sender == m_pSliders[row] && code == kNotifyChanged) {
            const int position = m_pSliders[row]->GetPosition();
            // Each row is stored in the form StoredPosition and ApplySoundSettings read: the plain
            // position for the master, a scale for the effects and a volume of -3333 to 0 for the
            // music.
            if (row == kMaster) g_GameSettings.WriteInt(section, "Hardware Voume", position);
            else if (row == kEffects) g_GameSettings.WriteFloat(section, "SFx Voume", EffectsScaleOfSlider(position));
            else g_GameSettings.WriteInt(section, "Music Volume", static_cast<int>(MusicVolumeOfSlider(position)));
            // The mute is cleared in the settings and on the toggle before ApplyRow, which reads
            // the toggle; otherwise moving the slider of a muted row would leave it silent.
            g_GameSettings.WriteInt(section, kRows[row].muteKey, 0);
            m_pMutes[row]->SetChecked(0);
            ApplyRow(row, true);
            RefreshDimming();
            return;
        }
    }
    // Done only closes the window, as every change has been stored and applied already.
    if (sender == m_pDone && code == kNotifyClicked) RequestClose();
    else CJReplacingWindow::NotifyParent(sender, code);
}
