/*
 * Runs the cross-fade that the icon views share. OnNavigate hands a new selection to the derived
 * view's SetCurrentIcon and, when the icon index moved, restarts the switching state; UpdateFades
 * then turns clock times into opacities, calls RenderIcon with them and goes idle once both icons
 * are done. The derived view sets the select time and the fade-out references, which are only read
 * here, so they must be up to date before the next UpdateFades. The Register methods bind the
 * timing fields to tune names.
 */
#include "racing/uikit/icons/IconBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Clock.h"

void vlUiIconBase::DisplayType::SetName(const char* text)
{
    // Cuts a long name and always terminates it; null gives an empty name. The name becomes the
    // middle part of the type's tune field names.
    std::snprintf(name, sizeof name, "%s", text ? text : "");
}

vlUiIconBase::vlUiIconBase(const char* name, int priority, uiMaster* parent) : uiWidget(name, parent, true, true)
{
    AttachToParent(priority);
    EnableTune(true);
    SetTuneInMaster(true);
}

vlUiIconBase::~vlUiIconBase() = default;

bool vlUiIconBase::IsA(const char* name) const { return std::strcmp(name, "vlUiIconBase") == 0 || uiWidget::IsA(name); }

void vlUiIconBase::Reset()
{
    m_currentIcon = -1;
    m_previousIcon = -1;
    m_loaded = false;
    // Switching rather than idle: with no icon selected, the next UpdateFades finds both sides
    // done and goes idle by itself.
    m_fadeState = kSwitching;
}

void vlUiIconBase::AddRecordField(datParser& parser, const char* prefix, const char* record, int type, const char* field,
                                  void* address) const
{
    char member[64];
    std::snprintf(member, sizeof member, "%s.%s.%s", prefix, record, field);
    AddTuneField(parser, type, member, address);
}

void vlUiIconBase::RegisterDisplayType(datParser& parser, DisplayType& type) const
{
    auto field = [&](int kind, const char* suffix, void* address) { AddRecordField(parser, "dt", type.name, kind, suffix, address); };
    field(parInt, "PosX", &type.PosX);
    field(parInt, "PosY", &type.PosY);
    if (m_registerColours)
        field(parVector4, "BlendColor", type.BlendColor);
    field(parFloat, "LoadDelay", &type.LoadDelay);
    field(parFloat, "FadeOutDuration", &type.FadeOutDuration);
    field(parFloat, "FadeInDuration", &type.FadeInDuration);
    field(parFloat, "FadeInDelay", &type.FadeInDelay);
    field(parFloat, "StartFadeInDelay", &type.StartFadeInDelay);
    field(parFloat, "ExitFadeOutDuration", &type.ExitFadeOutDuration);
}

void vlUiIconBase::OnNavigate(int, const vlUiFlowControl::Path&, const vlUiFlowControl::Path& current)
{
    // A path without a usable group leaves the current icon as it is, whereas a missing entry
    // below selects no icon.
    if (current.depth < 0 || current.depth >= current.count || !current.groups[current.depth])
        return;
    vlUiFlowControl::SelectionGroup* group = current.groups[current.depth].Get();
    const auto*                      entry = group->GetEntry(current.selected[current.depth]);
    const int                        before = m_currentIcon;
    SetCurrentIcon(group, entry ? entry->item.Get() : nullptr, false);
    // Two items can share one record (key -1), and then the icon stays and no fade restarts.
    // Clearing m_loaded makes a new icon wait for IsIconReady again.
    if (m_currentIcon != before) {
        m_loaded = false;
        m_fadeState = kSwitching;
    }
}

float vlUiIconBase::FadeOut(float duration, float reference, float now)
{
    // Also keeps a zero duration out of the division: the icon is gone at once.
    if (!(duration > 0.0f))
        return 0.0f;
    // With duration 0.2 and reference 10.0, now 10.05 gives 0.75. Past the end the ratio is
    // clamped to 1, so the result is exactly 0, which the == 0.0f tests in UpdateFades rely on.
    return 1.0f - std::min(std::max(now - reference, 0.0f) / duration, 1.0f);
}

void vlUiIconBase::UpdateFades(const DisplayType* previous, const DisplayType* current)
{
    const float now = uiNow();
    switch (m_fadeState) {
    case kIdle:
        if (m_currentIcon >= 0)
            RenderIcon(m_currentIcon, m_currentOpacity, true);
        return;
    case kSwitching:
    case kExiting: {
        const bool exiting = m_fadeState == kExiting;
        m_previousOpacity = 0.0f;
        if (m_previousIcon >= 0 && previous)
            m_previousOpacity = FadeOut(exiting ? previous->ExitFadeOutDuration : previous->FadeOutDuration,
                                        m_fadeOutReference, now);
        const bool previousDone = m_previousOpacity == 0.0f;
        if (!previousDone)
            RenderIcon(m_previousIcon, m_previousOpacity, false);
        // An icon without a display type counts as done, so it can't hold the machine out of idle.
        bool currentDone = m_currentIcon < 0 || !current;
        if (exiting) {
            if (!currentDone && current->ExitFadeOutDuration > 0.0f) {
                // Kept local, so m_currentOpacity stays at the 0 that vlUiIconTable::BeginExit
                // gave it and the idle state doesn't bring the icon back.
                const float opacity = FadeOut(current->ExitFadeOutDuration, m_exitReference, now);
                RenderIcon(m_currentIcon, opacity, true);
                currentDone = opacity == 0.0f;
            } else {
                currentDone = true;
            }
        } else {
            m_currentOpacity = 0.0f;
            if (!currentDone) {
                if (!(now > m_selectTime + current->LoadDelay))
                    return;
                // Both delays run from m_selectTime and don't add up: with LoadDelay 0 and
                // FadeInDelay 0.3, readiness is asked for from the start, but the fade begins
                // after 0.3 at the earliest.
                if (!m_loaded && IsIconReady(m_currentIcon, true) && now > m_selectTime + current->FadeInDelay) {
                    // The fade is timed from here, not from the selection, so a picture that
                    // arrives late still fades in fully. m_loaded keeps OnIconShown to one call
                    // per selection.
                    m_fadeInStart = now;
                    m_loaded = true;
                    OnIconShown();
                }
                if (!m_loaded)
                    return;
                m_currentOpacity = current->FadeInDuration > 0.0f
                                       ? std::min(1.0f, std::max(now - m_fadeInStart, 0.0f) / current->FadeInDuration)
                                       : 1.0f;
                RenderIcon(m_currentIcon, m_currentOpacity, true);
                currentDone = m_currentOpacity == 1.0f;
            }
        }
        if (previousDone && currentDone)
            m_fadeState = kIdle;
        return;
    }
    default:
        return;
    }
}
