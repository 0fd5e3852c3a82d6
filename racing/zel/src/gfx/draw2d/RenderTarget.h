#pragma once
// Render targets: drawing goes to the back buffer or to a render-target texture, and while the
// full-screen effects are on every frame is drawn into a screen-size texture that the end of
// the frame copies to the back buffer, the previous frame's texture staying available to the
// effects. Main thread only.

class gfxTexture;

// Texture null: the screen (the current effect target while the effects are on). A depth
// texture (made with gfxCreateTexture's depth flag) gives the target a depth buffer of its own;
// without one the target shares the screen's. The screen size and the current viewport follow
// the new target; a current viewport must exist.
bool        gfxSetRenderTarget(gfxTexture* texture, gfxTexture* depth);
gfxTexture* gfxGetRenderTarget();
// The depth texture drawn with the current render-target texture (null for the screen).
gfxTexture* gfxGetRenderTargetDepth();
// The two effect targets, made and released with the effects setting.
void        gfxBeginScreenTargets();
void        gfxEndScreenTargets();
// The full-screen effects as the game switches them: their targets made (nothing when made) or
// released, and whether they are made.
void        gfxCreateFullScreenEffects();
void        gfxReleaseFullScreenEffects();
bool        gfxFullScreenEffectsCreated();
gfxTexture* gfxGetScreenTarget();
gfxTexture* gfxGetPreviousScreenTarget();
// The end-of-frame copy of the current effect target to the back buffer, then the swap: the
// next frame is drawn into the other target.
void        gfxDrawScreenEffect();
