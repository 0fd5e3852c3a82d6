#pragma once
// How a car's name label shows on screen, from where the point above the car projects: the
// label is drawn only in front of the camera and strictly inside the screen, at a size that
// grows with closeness (the inverse distance q times 20, times the whole multiples of a
// 640-pixel screen width) held to 0.5..4; a label smaller than 0.35 before that hold fades,
// one closer than 10 m fades out from 1/0.24 m on, and one fainter than 0.4 is not drawn.

struct vlCarLabelLook {
    bool  shown = false;
    float x = 0.0f, y = 0.0f;   // screen position
    float scale = 0.0f;
    float alpha = 0.0f;
};

// `projected`: screen x, y, depth z and inverse distance q of the point above the car.
vlCarLabelLook vlCarLabelLookFor(const float projected[4], int screenWidth, int screenHeight);
