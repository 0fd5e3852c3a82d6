// The race editor's layout tunables and their checks.

#include "racing/vlgame/editor/RaceEditorParameters.h"

#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"

namespace {

// Binds the fields of the race editor's tuning file to the members of one object, then brings the
// loaded values into range. The constructor sets the file's name and folder, AddFields gives the
// parser each member's address, and PostLoad checks what was stored, so it has to run after the
// load. The names passed to the checks are the AddFields labels without their blanks, so the two
// lists must change together.
constexpr const char* kOwner = "vlRaceEditor";
constexpr int         kWidth = 640, kHeight = 480;

// One refused part resets the whole colour: with {0.2, 0.3, 1.5, 1} the third part fails and all
// four take the fallback, so file and default colours are not mixed.
void CheckColour(float (&colour)[4], const float (&fallback)[4], const char* field)
{
    for (int i = 0; i < 4; ++i)
        if (!coreCheckFloat(colour[i], fallback[i], 0.0f, 1.0f, kOwner, field)) {
            for (int j = 0; j < 4; ++j)
                colour[j] = fallback[j];
            return;
        }
}

// Both coordinates stand or fall together: (20, 500) passes on x but fails on y, as 500 is above
// 480, and the whole pair takes the fallback.
void CheckOffset(Vector2& offset, Vector2 fallback, const char* field)
{
    if (!coreCheckFloat(offset.x, fallback.x, 0.0f, static_cast<float>(kWidth), kOwner, field) ||
        !coreCheckFloat(offset.y, fallback.y, 0.0f, static_cast<float>(kHeight), kOwner, field))
        offset = fallback;
}

} // namespace

vlRaceEditorParameters::vlRaceEditorParameters()
{
    SetName("Parameters");
    // The folder is worked out once, so an object made before a change of resolution or language
    // keeps the old path.
    m_directory = std::string("tune/ui/") + vlConfig::GetUiResolutionName() + "/" +
                  uiBase::LanguageCode(VLCONFIG.mLanguage);
}

void vlRaceEditorParameters::AddFields(datParser& parser)
{
    // The parser drops the blanks, so "Zoom Wnd Left" is ZoomWndLeft in the file.
    parser.AddField(parInt, "Zoom Wnd Left", &zoomLeft);
    parser.AddField(parInt, "Zoom Wnd Top", &zoomTop);
    parser.AddField(parInt, "Zoom Wnd Width/Height", &zoomSide);
    parser.AddField(parFloat, "Zoom Wnd Zoom", &zoom);
    parser.AddField(parFloat, "Zoom Sel Icon Scale", &zoomSelectScale);
    parser.AddField(parInt, "Editor Menu Left", &menuLeft);
    parser.AddField(parInt, "Editor Menu Top", &menuTop);
    parser.AddField(parInt, "Editor Menu Width", &menuWidth);
    parser.AddField(parInt, "Editor Menu Height", &menuHeight);
    parser.AddField(parFloat, "Editor Menu Scale", &menuScale);
    parser.AddField(parInt, "Help Menu Left", &helpLeft);
    parser.AddField(parInt, "Help Menu Top", &helpTop);
    parser.AddField(parVector4, "Command Text", commandText);
    parser.AddField(parVector4, "Second Text", secondText);
    parser.AddField(parVector4, "Checkpoint Color", checkpointColour);
    parser.AddField(parVector2, "LA Map Offset", &losAngelesOffset);
    parser.AddField(parVector2, "Paris Map Offset", &parisOffset);
    parser.AddField(parVector2, "Tokyo Map Offset", &tokyoOffset);
}

void vlRaceEditorParameters::PostLoad()
{
    // A freshly built object supplies the fallbacks, so the default values are written only in the
    // class's member initialisers.
    const vlRaceEditorParameters defaults;
    // Whole numbers are clamped to the nearest limit and not reset: a left edge of 700 becomes
    // 639.
    coreClampInt(zoomLeft, 0, kWidth - 1, kOwner, "ZoomWndLeft");
    coreClampInt(zoomTop, 0, kHeight - 1, kOwner, "ZoomWndTop");
    coreClampInt(zoomSide, 1, kWidth, kOwner, "ZoomWndWidth/Height");
    coreCheckFloat(zoom, defaults.zoom, 1.0f, 4.0f, kOwner, "ZoomWndZoom");
    coreCheckFloat(zoomSelectScale, defaults.zoomSelectScale, 0.1f, 4.0f, kOwner, "ZoomSelIconScale");
    coreClampInt(menuLeft, 0, kWidth - 1, kOwner, "EditorMenuLeft");
    coreClampInt(menuTop, 0, kHeight - 1, kOwner, "EditorMenuTop");
    coreClampInt(menuWidth, 1, kWidth, kOwner, "EditorMenuWidth");
    coreClampInt(menuHeight, 1, kHeight, kOwner, "EditorMenuHeight");
    coreCheckFloat(menuScale, defaults.menuScale, 0.1f, 4.0f, kOwner, "EditorMenuScale");
    coreClampInt(helpLeft, 0, kWidth - 1, kOwner, "HelpMenuLeft");
    coreClampInt(helpTop, 0, kHeight - 1, kOwner, "HelpMenuTop");
    CheckColour(commandText, defaults.commandText, "CommandText");
    CheckColour(secondText, defaults.secondText, "SecondText");
    CheckColour(checkpointColour, defaults.checkpointColour, "CheckpointColor");
    CheckOffset(losAngelesOffset, defaults.losAngelesOffset, "LAMapOffset");
    CheckOffset(parisOffset, defaults.parisOffset, "ParisMapOffset");
    CheckOffset(tokyoOffset, defaults.tokyoOffset, "TokyoMapOffset");
}
