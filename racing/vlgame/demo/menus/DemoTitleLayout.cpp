#include "racing/vlgame/demo/DemoContent.h"

void vlAddDemoTitleLayout(vlDemoFiles& files)
{
    // The title's side pictures stand at the screen's left and right edges, each a band from the
    // top down to the row of button hints, which they leave clear (the pictures fade from the
    // frame's blue to black towards the edge).
    files["tune/ui/640x480/en/TitleScreen.ui"] = "type: a\nui {\n"
                                                 "TitleImageLeft.PosX 0\nTitleImageLeft.PosY 0\n"
                                                 "TitleImageLeft.DisplayWidth 64\nTitleImageLeft.DisplayHeight 448\n"
                                                 "TitleImageRight.PosX 576\nTitleImageRight.PosY 0\n"
                                                 "TitleImageRight.DisplayWidth 64\nTitleImageRight.DisplayHeight 448\n"
                                                 "}\n";
}
