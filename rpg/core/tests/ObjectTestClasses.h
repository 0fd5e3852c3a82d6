#pragma once
// Small reflected classes for the object-model tests, over the test integer property:
//   CTestShape   (Width = 1, Height = 2; description: Width)   with the dynamic property "Mood"
//   CTestBox     : CTestShape (Depth = 3)                       reports unknown properties
//   CTestCircle  : CTestShape (Radius = 4; second name "Size")  ignores "Portrait"
// The classes register themselves like any class of the game.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

class CProperty;

class CTestShape : public CObject {
    DECLARE_CLASS_INFO(CTestShape)
public:
    int m_nWidth = 0;
    int m_nHeight = 0;

    // The dynamic integer "Mood" that every shape may carry.
    static const CProperty& GetMoodProperty();
};

class CTestBox : public CTestShape {
    DECLARE_CLASS_INFO(CTestBox)
public:
    int m_nDepth = 0;
};

class CTestCircle : public CTestShape {
    DECLARE_CLASS_INFO(CTestCircle)
public:
    int m_nRadius = 0;
};
