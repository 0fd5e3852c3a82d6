/*
 * Reads a tunable rule and turns it into single particles. Loading sets the name, reads the fields
 * registered by AddFields and then repairs the frame range, so Birth can work from checked
 * numbers. Birth takes one random draw per varied number, in statement order, so moving a line
 * changes the values that later lines receive from the same generator. It fills every field of
 * both structs, which lets fxParticles::Blast hand it a slot still holding a dead particle's
 * values.
 */
#include "racing/zel/src/particles/BirthRule.h"

#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/particles/Particles.h"
#include "racing/zel/src/parse/Parser.h"

namespace {

// Maps a draw to an offset around zero: with s = 4, a draw of 0 gives -2 and 16384 gives 0. A draw
// is used up even when s is 0, so zeroing a Var field does not shift the sequence.
float Spread(vlRandom& random, float s)
{
    return s * (static_cast<float>(random.Next()) / 32768.0f - 0.5f);
}

std::uint8_t Byte(int value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

bool asBirthRule::LoadNamed(const char* name)
{
    SetName(name);
    const bool read = Load();
    // Runs even when the read failed, since the fields may have been changed before the load.
    CheckFrames();
    return read;
}

void asBirthRule::CheckFrames()
{
    // Masked before the comparison because Birth stores both ends as bytes. Start 10 with end 260
    // becomes 10 and 4, and the end is then raised to 10.
    TexFrameStart &= 0xFF;
    TexFrameEnd &= 0xFF;
    if (TexFrameEnd < TexFrameStart)
        TexFrameEnd = TexFrameStart;
}

void asBirthRule::AddFields(datParser& parser)
{
    parser.AddField(parVector3, "Position", &Position);
    parser.AddField(parVector3, "PositionVar", &PositionVar);
    parser.AddField(parVector3, "Velocity", &Velocity);
    parser.AddField(parVector3, "VelocityVar", &VelocityVar);
    parser.AddField(parFloat, "Life", &Life);
    parser.AddField(parFloat, "LifeVar", &LifeVar);
    parser.AddField(parFloat, "Mass", &Mass);
    parser.AddField(parFloat, "MassVar", &MassVar);
    parser.AddField(parFloat, "Radius", &Radius);
    parser.AddField(parFloat, "RadiusVar", &RadiusVar);
    parser.AddField(parFloat, "Drag", &Drag);
    parser.AddField(parFloat, "DragVar", &DragVar);
    parser.AddField(parFloat, "Damp", &Damp);
    parser.AddField(parFloat, "DampVar", &DampVar);
    parser.AddField(parFloat, "DRadius", &DRadius);
    parser.AddField(parFloat, "DRadiusVar", &DRadiusVar);
    parser.AddField(parInt, "DAlpha", &DAlpha);
    parser.AddField(parInt, "DAlphaVar", &DAlphaVar);
    parser.AddField(parInt, "DRotation", &DRotation);
    parser.AddField(parInt, "DRotationVar", &DRotationVar);
    parser.AddField(parInt, "InitialBlast", &InitialBlast);
    parser.AddField(parFloat, "SpewRate", &SpewRate);
    parser.AddField(parFloat, "SpewTimeLimit", &SpewTimeLimit);
    parser.AddField(parFloat, "Gravity", &Gravity);
    parser.AddField(parInt, "TexFrameStart", &TexFrameStart);
    parser.AddField(parInt, "TexFrameEnd", &TexFrameEnd);
    parser.AddField(parInt, "BirthFlags", &BirthFlags);
    parser.AddField(parFloat, "Height", &Height);
    parser.AddField(parFloat, "Intensity", &Intensity);
    parser.AddField(parInt, "Color", &Color);
}

void asBirthRule::Birth(vlRandom& random, bool lowDetail, fxParticle& particle, fxParticleSprite& sprite) const
{
    sprite.flags = Byte(BirthFlags);
    particle.velocity.x = Velocity.x + Spread(random, VelocityVar.x);
    particle.velocity.y = Velocity.y + Spread(random, VelocityVar.y);
    particle.velocity.z = Velocity.z + Spread(random, VelocityVar.z);
    particle.inverseMass = 1.0f / (Mass + Spread(random, MassVar));
    particle.life = Life + Spread(random, LifeVar);
    if (lowDetail)
        particle.life *= 0.333f;
    particle.drag = Drag + Spread(random, DragVar);
    particle.damp = Damp + Spread(random, DampVar);
    particle.firstFrame = Byte(TexFrameStart);
    particle.lastFrame = Byte(TexFrameEnd);
    const int range = particle.lastFrame - particle.firstFrame + 1;
    // An animated particle starts on the first frame and Update steps it onwards. The range test
    // keeps the modulus above zero when the fields were set without CheckFrames.
    if (BirthFlags & kAnimate || range < 1)
        sprite.frame = static_cast<std::int8_t>(particle.firstFrame);
    else
        sprite.frame = static_cast<std::int8_t>(particle.firstFrame + random.Next() % range);
    sprite.size = Radius + Spread(random, RadiusVar);
    sprite.position.x = Position.x + Spread(random, PositionVar.x);
    sprite.position.y = Position.y + Spread(random, PositionVar.y);
    sprite.position.z = Position.z + Spread(random, PositionVar.z);
    // For example, 0x80FF4020 gives red 0x20, green 0x40, blue 0xFF and alpha 0x80, which Pack
    // reorders to 0x802040FF.
    const auto colour = static_cast<std::uint32_t>(Color);
    particle.red = Byte(static_cast<int>(colour));
    particle.green = Byte(static_cast<int>(colour >> 8));
    particle.blue = Byte(static_cast<int>(colour >> 16));
    particle.alpha = Byte(static_cast<int>(colour >> 24));
    sprite.colour = fxParticle::Pack(particle.alpha, particle.red, particle.green, particle.blue);
    particle.gravity = Gravity;
    particle.sizeChange = DRadius + Spread(random, DRadiusVar);
    particle.alphaChange = static_cast<std::int8_t>(coreSaturateToInt(static_cast<float>(DAlpha) + Spread(random, static_cast<float>(DAlphaVar))));
    sprite.angle = 0;
    particle.turn = static_cast<std::int8_t>(coreSaturateToInt(static_cast<float>(DRotation) + Spread(random, static_cast<float>(DRotationVar))));
    // A height in world space: Blast moves only the sprite's position by the attached matrix.
    sprite.ground = Height;
    // Last, so that the hook sees the finished particle and can override it. Blast still scales
    // the colour bytes and transforms the position afterwards.
    if (birthHook)
        birthHook(particle, sprite);
}
