#pragma once
// asBirthRule: the tunable rule ("asBirthRule" tune files in "tune/effects") from which the
// engine particles of fxParticles are born: where, how fast, how heavy and large, how they drag,
// bounce, fade, spin and animate. A "Var" field is a spread s: the value is born within plus or
// minus s/2. Numbers that are not finite stop at the tune reader; a frame range whose end lies
// below its start is clamped to the start at load (the frame pick divides by it). Main thread
// only; Birth allocates nothing.

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

#include <cstdint>

class vlRandom;
struct fxParticle;
struct fxParticleSprite;

class asBirthRule : public parFileIO {
public:
    enum Flags : int { kBounce = 2, kAnimate = 4, kDieOnGround = 8, kGroundCopy = 16 };

    // Loads "tune/effects/<name>.asBirthRule" (a missing file keeps the defaults) and checks it.
    bool LoadNamed(const char* name);
    // Keeps the frame range usable: an end below the start becomes the start.
    void CheckFrames();

    // One particle's birth (the draws in a fixed order); `lowDetail` cuts its life to a third.
    void Birth(vlRandom& random, bool lowDetail, fxParticle& particle, fxParticleSprite& sprite) const;

    void        AddFields(datParser& parser) override;
    void        PostLoad() override {}
    void        PreSave() override {}
    const char* GetDirectory() const override { return "tune/effects"; }
    const char* GetClassName() const override { return "asBirthRule"; }

    Vector3 Position{0, 0, 0};
    Vector3 PositionVar{0, 0, 0};
    Vector3 Velocity{0, 0, 0};
    Vector3 VelocityVar{0, 0, 0};
    float   Life = 1.0f;
    float   LifeVar = 0.0f;
    float   Mass = 1.0f;
    float   MassVar = 0.0f;
    float   Radius = 1.0f;
    float   RadiusVar = 0.0f;
    float   Drag = 0.0f;
    float   DragVar = 0.0f;
    float   Damp = 1.0f;
    float   DampVar = 0.0f;
    float   DRadius = 0.0f;
    float   DRadiusVar = 0.0f;
    int     DAlpha = 0;
    int     DAlphaVar = 0;
    int     DRotation = 0;
    int     DRotationVar = 0;
    int     InitialBlast = 0;
    float   SpewRate = 0.0f;
    float   SpewTimeLimit = 0.0f;
    float   Gravity = -9.8f;
    int     TexFrameStart = 0;
    int     TexFrameEnd = 0;
    int     BirthFlags = 0;
    float   Height = 0.0f;
    float   Intensity = 1.0f;
    int     Color = -1;   // bytes from the lowest: red, green, blue, alpha

    // Called with each new particle and its sprite; none by default.
    void (*birthHook)(fxParticle& particle, fxParticleSprite& sprite) = nullptr;
};
