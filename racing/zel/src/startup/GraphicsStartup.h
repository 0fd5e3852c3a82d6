#pragma once
// The least of the renderer's start-up and shut-down that the engine heap calls, standing in
// until the rendering subsystem exists: the display settings are kept, starting graphics
// succeeds (a test can make it fail), and the pipeline remembers whether it was begun.
// Main thread only.

struct gfxDisplaySettings {
    int width = 0;
    int height = 0;
    int colourDepth = 0;
    int depthBufferDepth = 0;
};

void                      gfxSetupDisplay(int width, int height, int colourDepth, int depthBufferDepth);
const gfxDisplaySettings& gfxGetDisplaySettings();
bool                      gfxStartGraphics();
void                      gfxCloseWindow();
bool                      gfxWindowOpen();
// Tests: the answer of the next gfxStartGraphics calls.
void                      gfxSetStartGraphicsResult(bool result);

class gfxPipeline {
public:
    void Begin() { m_active = true; }
    // Ends the pipeline; "PIPE.End called without PIPE.Begin!" when none is active.
    void End();
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
};

extern gfxPipeline PIPE;
