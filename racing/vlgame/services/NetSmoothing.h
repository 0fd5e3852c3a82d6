#pragma once
// vlNetSmoothing: how a remote player's car follows the states its peer sends: per quantity
// (position, velocity, orientation) a snap switch and the error above which it snaps, a blend
// switch, the error above which it blends and the gains c0 + c1 e + c2 e^2 of the blend.
// The network manager will own the record; these are its defaults.

struct vlNetSmoothingChannel {
    bool  snap = true;
    float snapThreshold = 20.0f;
    bool  blend = true;
    float blendThreshold = 0.0f;
    float c0 = 0.0f, c1 = 0.01f, c2 = 0.0f;
};

struct vlNetSmoothing {
    vlNetSmoothingChannel position;
    vlNetSmoothingChannel velocity;
    vlNetSmoothingChannel orientation{true, 1.0f, true, 0.0f, 0.0f, 0.5f, 0.0f};
};
