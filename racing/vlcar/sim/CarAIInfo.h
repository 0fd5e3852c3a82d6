#pragma once
// vlCarAIInfo: the computer driver's parameters for one car model, read from the block
// "AIInfo" of the car's simulation tune file. Nothing here computes; the opponent AI reads the
// fields when it drives the car. The car simulation owns it. Main thread only.

class datParser;

class vlCarAIInfo {
public:
    virtual ~vlCarAIInfo() = default;
    void AddFields(datParser& parser);

    float TurnConst = 15.0f;
    float HBEarlyTime = 0.05f;
    float HBSteerMultiplier = 3.0f;
    float MaxBrakeDecel = 20.0f;
    float SteerScalar = 7.0f;
    float SteerGamma = 1.0f;
    float CarFrictionHandling = 0.7f;   // the wheels' grip scale while the AI drives
    float FrictionMultiplier = 1.1f;
    float SlidingFrictionFactor = 0.85f;
};
