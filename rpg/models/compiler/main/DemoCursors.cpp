// The cursors the demo's interaction types show over their objects (DemoRules.cpp names them):
// "Use" over an object to trigger, "Pick Up" over an item lying about, "Attack" over a monster,
// "Unlock" over a locked object whose key the character carries and "Lock Pick" over a locked
// object while the character picks locks; during a conversation "In Dialog" until a click may
// cancel it, "Cancel Dialog" after. Each is one small picture centred on the pointer. Beside
// them, "Drop Cursor", the pointer's shape while it carries an item over the map. The list's
// entry 0 is a placeholder that sorts first ("!None"): the types, the controller and the cursor
// stub read entry 0 as "no cursor", so no real cursor may stand there.

#include "rpg/models/compiler/main/DemoCanvas.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/models/compiler/main/DemoFiles.h"

#include <functional>
#include <string>

namespace {

constexpr const char* kFolder = "Resources/Interaction Types/";
constexpr int         kSize = 16;  // the pictures' width and height

void PutCursor(const char* name, const std::function<void(CDemoCanvas&)>& paint)
{
    const std::string icon = std::string(name) + " Icon";
    PutDemoSequence("Resources", icon.c_str(), 1, -kSize / 2, -kSize / 2, 1, kSize, kSize,
                    [&paint](CDemoCanvas& c, int) { paint(c); });
    PutDemoFile(std::string(kFolder) + name + ".Cursor.txt",
                DemoObject("CMouseOverAnimatedCursor", DemoLine("Cursor Hovering Over", icon)));
}

}  // namespace

void WriteDemoInteractionCursors()
{
    PutDemoFile(std::string(kFolder) + "!None.Cursor.txt", DemoObject("CMouseOverAnimatedCursor", ""));
    const std::uint32_t gold = DemoRgb(236, 196, 80), steel = DemoRgb(200, 206, 220), dark = DemoRgb(30, 26, 22);
    // An open hand: palm and four fingers.
    PutCursor("Use", [&](CDemoCanvas& c) {
        c.FillEllipse(8, 11, 5, 4, DemoRgb(232, 190, 150));
        for (int finger = 0; finger < 4; ++finger)
            c.FillRect(4 + 2 * finger, 2 + (finger % 3 == 0 ? 2 : 0), 6 + 2 * finger, 10, DemoRgb(232, 190, 150));
    });
    // An arrow down into an open box.
    PutCursor("Pick Up", [&](CDemoCanvas& c) {
        c.FillRect(2, 10, 14, 15, DemoRgb(130, 90, 50));
        c.FillRect(7, 1, 10, 8, DemoRgb(90, 200, 90));
        c.FillPolygon({{3, 6}, {14, 6}, {8.5f, 11}}, DemoRgb(90, 200, 90));
    });
    // Two crossed blades.
    PutCursor("Attack", [&](CDemoCanvas& c) {
        c.FillLine({2, 2}, {14, 14}, 2, steel);
        c.FillLine({14, 2}, {2, 14}, 2, steel);
        c.FillLine({2, 14}, {5, 11}, 3, DemoRgb(170, 40, 30));
        c.FillLine({14, 14}, {11, 11}, 3, DemoRgb(170, 40, 30));
    });
    // A key: a ring and a bit.
    PutCursor("Unlock", [&](CDemoCanvas& c) {
        c.FillEllipse(5, 5, 4, 4, gold);
        c.FillEllipse(5, 5, 1.5f, 1.5f, dark);
        c.FillLine({7, 7}, {14, 14}, 2, gold);
        c.FillLine({11, 11}, {13, 9}, 2, gold);
    });
    // A lock pick: a thin rod with a hooked end.
    PutCursor("Lock Pick", [&](CDemoCanvas& c) {
        c.FillLine({2, 14}, {12, 4}, 1.5f, steel);
        c.FillLine({12, 4}, {14, 5}, 1.5f, steel);
        c.FillLine({2, 14}, {5, 11}, 3, DemoRgb(110, 70, 40));
    });
    // A speech bubble; the cancelling one is crossed out.
    const auto bubble = [](CDemoCanvas& c) {
        c.FillEllipse(8, 7, 7, 5, DemoRgb(240, 236, 220));
        c.FillPolygon({{4, 10}, {8, 11}, {3, 15}}, DemoRgb(240, 236, 220));
    };
    PutCursor("In Dialog", bubble);
    // What the pointer shows while it carries an item out over the map: an arrow down to the
    // ground, its tip on the hot spot.
    PutDemoSequence("Resources", "Drop Cursor", 1, -kSize / 2, -kSize, 1, kSize, kSize, [](CDemoCanvas& c, int) {
        c.FillRect(6, 0, 10, 9, DemoRgb(236, 196, 80));
        c.FillPolygon({{2, 8}, {14, 8}, {8, 15}}, DemoRgb(236, 196, 80));
    });
    PutCursor("Cancel Dialog", [&](CDemoCanvas& c) {
        bubble(c);
        c.FillLine({4, 3}, {12, 11}, 2, DemoRgb(190, 40, 30));
        c.FillLine({12, 3}, {4, 11}, 2, DemoRgb(190, 40, 30));
    });
}
