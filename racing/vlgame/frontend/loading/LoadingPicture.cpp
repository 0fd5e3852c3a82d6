// The loading picture a layer shows while the race loads, and the tutorial or police-race texts
// with the start prompt drawn over it.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/layers/Layer.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/zel/src/core/Random.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/text/FontTex.h"

#include <strings.h>

namespace {

constexpr const char*   kFont = "navigator_large";
constexpr const char*   kStrings = "vlloadstrings";
constexpr std::uint32_t kStringFilter = 3;
constexpr std::uint32_t kTextColour = 0xFFBFE6F5u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr int           kNameSize = 256;

struct PlacedText {
    const char* key;
    int         y;
};
constexpr int        kTextX = 5;
constexpr PlacedText kTutorialTexts[] = {{"tutorial_text_1", 316}, {"tutorial_text_2", 333}, {"tutorial_text_3", 350}};
constexpr PlacedText kCopRaceTexts[] = {{"coprace_text_1", 316}, {"coprace_text_2", 333}, {"coprace_text_3", 350}};
// These rows go to the font's draw call as they stand, 17 apart for the three lines, so the texts
// keep the same position whatever the screen's size.
constexpr PlacedText kPressStart = {"press_start_to_continue", 390};

void ScreenSize(int& width, int& height)
{
    width = gfxScreenWidth();
    height = gfxScreenHeight();
}

// Makes the load-screen texts' table current, drawn in the loading font.
void LoadTexts()
{
    txtTemporaryFontName = kFont;
    STRINGTABLE.Load(kStrings, VLCONFIG.mLanguage, kStringFilter, false);
}

void DrawText(txtFontTex& font, const PlacedText& placed)
{
    // A table that is not ready, an unknown key or an entry without text leaves out just this
    // line; the other lines and the picture are still drawn.
    const txtStringEntry* entry = STRINGTABLE.IsReady() ? STRINGTABLE.Get(placed.key) : nullptr;
    if (!entry || !entry->text)
        return;
    int width = 0;
    int height = 0;
    ScreenSize(width, height);
    txtDrawParams params;
    params.clipRight = width;
    params.clipBottom = height;
    params.colour = kTextColour;
    font.Draw(kTextX, static_cast<float>(placed.y), entry->text, 1.0f, 1.0f, &params, false, nullptr);
}

// The three lines of a tutorial (1) or police race (2), then the start prompt.
void DrawTexts(txtFontTex* font, int text)
{
    if (text == 0 || !font)
        return;
    if (text == 1 || text == 2)
        for (const PlacedText& placed : text == 1 ? kTutorialTexts : kCopRaceTexts)
            DrawText(*font, placed);
    // The prompt follows any non-zero value, so a value other than 1 or 2 draws the prompt alone.
    DrawText(*font, kPressStart);
}

// The picture that fits the race: fixed ones for the front end and race editor, a random one of
// the city for a network race, else the race's own, the named race's or the city's.
void PictureName(int layerIndex, const vlRaceConfig& race, char (&name)[kNameSize])
{
    // The name stays empty when no branch below applies, as for a race with neither picture, name
    // nor city. The caller then fails to load it and warns with "><".
    name[0] = '\0';
    const char* city = vlNameOf(vlCityNames, race.mCity);
    if (layerIndex == vlLayerManager::kFrontEnd) {
        coreStrCopy(name, "ui_loadfrontend", sizeof name);
    } else if (layerIndex == vlLayerManager::kRaceEditor) {
        coreStrCopy(name, "ui_loadscreen_raceeditor", sizeof name);
    } else if (race.mNetworkRace) {
        // Seeding from the frame count just before the pick makes the choice depend on the frame
        // in which the loading screen comes up.
        coreSrand(datClock::GetFrameCount());
        vlRaceConfig::DrawLoadingScreenName(race.mCity, name, sizeof name);
        coreDisplayf("Loading screen name: %s", name);
    } else if (race.mLoadingScreen[0] != '\0') {
        coreStrCopy(name, race.mLoadingScreen, sizeof name);
    } else if (race.mRaceName[0] != '\0') {
        coreFormatf(name, sizeof name, "%s_ls", race.mRaceName);
    } else if (city && strcasecmp(city, "no_city") != 0) {
        coreFormatf(name, sizeof name, "%s_ls", city);
    }
}

int IndexOf(const vlLayer& layer)
{
    const vlLayerManager* manager = vlLayerManager::GetInstance();
    // The manager is tested in the loop condition, so without one the loop never runs. The result
    // -1 is no layer's index, and PictureName then decides by the race alone.
    for (int i = 0; manager && i < vlLayerManager::kCount; ++i)
        if (manager->GetLayer(i) == &layer)
            return i;
    return -1;
}

// Scales the picture to fill the screen's smaller dimension, leaving near-exact fits alone.
void FitToScreen(gfxImage& image)
{
    int width = 0;
    int height = 0;
    ScreenSize(width, height);
    // Both divisions need a picture with positive sizes, which DisplayLoadingScreen checks first.
    // A 512 x 256 picture on a 640 x 480 screen gives 1.875 by height and 1.25 by width; the
    // smaller one wins and the picture becomes 640 x 320, whole and undistorted.
    const float byHeight = static_cast<float>(height) / static_cast<float>(image.height);
    const float byWidth = static_cast<float>(width) / static_cast<float>(image.width);
    const float scale = byHeight < byWidth ? byHeight : byWidth;
    if (scale > 1.001f || scale < 0.999f)
        image.Scale(static_cast<int>(static_cast<float>(image.width) * scale),
                    static_cast<int>(static_cast<float>(image.height) * scale));
}

} // namespace

// Draws the picture and texts in two complete scenes, then gives back everything it took. The font
// and the string table are used in both passes, so they may be released only after the loop.
void vlLayer::DisplayLoadingScreen(int text, bool useCurrent)
{
    txtFontTex* font = txtGetFontTex(kFont, false);
    if (text != 0)
        LoadTexts();
    const vlRaceConfig& race = useCurrent ? VLCONFIG.mRaceConfig : VLCONFIG.mLoadedRaceConfig;
    char name[kNameSize];
    PictureName(IndexOf(*this), race, name);

    gfxImage* image = gfxLoadImage(name, false, false);
    // An image without a size counts as not loaded, because FitToScreen divides by its width and
    // height. It is released here and the pointer cleared, so the release at the end does not
    // happen twice.
    if (!image || image->width <= 0 || image->height <= 0) {
        if (image)
            image->Release();
        image = nullptr;
        coreWarningf("vlLayer::DisplayLoadingScreen: unable to load image: >%s<", name);
    }
    gfxBitmap* bitmap = nullptr;
    // Both screen buffers end with the picture.
    for (int pass = 0; pass < 2; ++pass) {
        // The scene is begun and ended even without an image, so two frames are presented in
        // either case. Without one nothing is cleared, and the texts go over what the buffer
        // already holds.
        gfxBeginDraw(true);
        if (image) {
            // Scaling and making the bitmap are done once; the second pass draws the same bitmap.
            // If it could not be made, both passes show the texts on black.
            if (pass == 0) {
                FitToScreen(*image);
                bitmap = gfxCreateBitmap(image);
                if (!bitmap)
                    coreWarningf("vlLayer::DisplayLoadingScreen: failed to create gfxBitmap for image: >%s<", name);
            }
            gfxClear(kBlack, 1.0f);
            if (bitmap) {
                int width = 0;
                int height = 0;
                ScreenSize(width, height);
                // Half of the space left over goes on each side: a 640 x 320 bitmap on a 640 x 480
                // screen is drawn at (0, 80).
                gfxDrawBitmap((width - bitmap->width) >> 1, (height - bitmap->height) >> 1, *bitmap);
            }
        }
        DrawTexts(font, text);
        gfxEndDraw();
    }
    if (image)
        image->Release();
    txtFreeFontTex(font);
    if (text != 0)
        STRINGTABLE.Unload();
    if (bitmap)
        bitmap->Release();
}

// Adds the texts in a single scene without a picture or a clear of its own, whereas
// DisplayLoadingScreen draws them twice over a fresh background.
void vlLayer::LoadStrings(int text)
{
    gfxBeginDraw(false);
    txtFontTex* font = txtGetFontTex(kFont, false);
    if (text != 0) {
        LoadTexts();
        DrawTexts(font, text);
    }
    gfxEndDraw();
    txtFreeFontTex(font);
    STRINGTABLE.Unload();
}
