/*
 * Ties the veil's colour, fade times and alphas to their names in the tuning file, which the
 * constructor loads at once, and owns the single transition state that callers share by reference.
 */
#include "racing/vlgame/frontend/loading/LoadTransition.h"

#include "racing/zel/src/parse/Parser.h"

namespace {
vlTransitionState g_transition;
}

loadTransition::loadTransition()
{
    SetName("default");
    Load();
}

void loadTransition::AddFields(datParser& parser)
{
    parser.AddField(parVector4, "m_filterColor", mFilterColor);
    parser.AddField(parFloat, "m_fadeTime1", &mFadeTime1);
    parser.AddField(parFloat, "m_fadeTime2", &mFadeTime2);
    parser.AddField(parFloat, "m_alpha1", &mAlpha1);
    parser.AddField(parFloat, "m_alpha2", &mAlpha2);
}

vlTransitionState& vlGetTransitionState() { return g_transition; }
