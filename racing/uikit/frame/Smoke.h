#pragma once
// vlUiSmoke: the drifting smoke behind the front end's menus. An 18 x 14 staggered grid
// (temperature and pressure at the cell centres, velocities on the right and top faces) is
// stepped a fixed number of times per update: sources set temperature and velocity, warm cells
// rise, a weighted Jacobi sweep relaxes the pressure and the projection removes most of the
// divergence. The flow moves a picture coordinate per grid node; every second drawn frame the
// picture in one of two 256 x 128 render textures is redrawn through a mesh with those
// coordinates into the other (ping-pong), and the coloured sources paint into it. The picture
// is shown over a background picture, and the vehicle views take a tinted copy of it for their
// reflections (GetTintedPicture).
//
// Contract: main thread only. The widget owns its two render textures, its background texture
// and its view; the cells are fixed arrays, so stepping, redrawing and copying allocate
// nothing. Tune values are checked when they are read, each held value with an error:
// iterations per frame above kMaxIterationsPerFrame and sweeps above the cell count are held
// there, and every number the step uses is held to where the step stays stable for frame steps
// up to kLongestStep (a longer step is taken as kLongestStep), so no tune value turns the grid
// to infinities or NaN. A source whose rectangle is not finite or lies wholly off the grid is
// ignored. Colours pack with saturation.

#include <cstdint>

#include "racing/zel/src/ui/Visual.h"

class gfxTexture;
class gfxViewport;

class vlUiSmoke : public uiVisual {
public:
    static constexpr int   kColumns = 18;
    static constexpr int   kRows = 14;
    static constexpr int   kCells = kColumns * kRows;
    static constexpr int   kSources = 15;
    static constexpr int   kPictureWidth = 256;
    static constexpr int   kPictureHeight = 128;
    static constexpr float kCellSize = 0.1875f;          // h
    static constexpr float kInverseCellSize = 5.3333335f;  // k = 1 / h
    static constexpr int   kMaxIterationsPerFrame = 32;
    static constexpr float kLongestStep = 0.25f;        // seconds: a longer frame step is held to it
    static constexpr float kVelocityLimit = 1.0f / kLongestStep;   // MaxVelocity: a cell per step
    static constexpr float kTemperatureLimit = 1000.0f;

    // One cell; a new cell is all zero.
    struct Cell {
        float T = 0.0f;      // temperature
        float u = 0.0f;      // horizontal velocity on the right face
        float v = 0.0f;      // vertical velocity on the top face
        float p = 0.0f;      // pressure
        float pPrev = 0.0f;  // pressure of the previous sweep
        float div = 0.0f;    // divergence of the velocity
        float s = 0.0f;      // picture coordinate, horizontal
        float t = 0.0f;      // picture coordinate, vertical
    };

    // A rectangle in fractions of the grid (PosY 0 at the bottom) that sets what it enables.
    struct Source {
        float PosX = 0.0f, PosY = 0.0f;
        float Widht = 0.05f, Height = 0.05f;
        float Velocity[2] = {0.0f, 0.0f};
        float Temperature = 0.0f;
        float Color[3] = {1.0f, 1.0f, 1.0f};
        bool  EnableVelocityX = false;
        bool  EnableVelocityY = false;
        bool  EnableTemperature = false;
        bool  EnableColor = false;
    };

    vlUiSmoke(const char* name, int priority);
    ~vlUiSmoke() override;

    void        Update() override;
    void        DoRendering() override;
    void        Build() override;
    void        RegisterTuneFields(datParser& parser) override;
    void        TuneLoaded() override;
    const char* GetClassName() const override { return "vlUiSmoke"; }
    bool        IsA(const char* name) const override;

    // Starts the smoke afresh as after building it: a still grid, the picture coordinates in
    // place and both pictures cleared at the next redraw, so that the smoke then runs the same
    // course frame by frame whatever it showed before.
    void Restart();

    // The simulation.
    void InitGrid();
    void SimulationStep();
    void ApplySource(const Source& source);
    void AdvectCell(int i, int j);
    void ComputeDivergence(int i, int j);
    void RelaxPressure(int i, int j);
    void ProjectCell(int i, int j);

    // The drawing passes, in DoRendering's order.
    void ResetPictures();
    void AdvectPicture();
    void DrawBackground();
    void DrawPicture();
    // The picture tinted into the render texture that is not current; valid until the next
    // redraw of the picture.
    gfxTexture* GetTintedPicture(const float colour[4]);

    void SetBlendColor(const float colour[4]);
    void SetBackgroundBlendColor(const float colour[3]);

    // Cell (i, j) of the current buffer: column i, row j from the bottom.
    const Cell& GetCell(int i, int j) const { return m_current[j * kColumns + i]; }
    Source&     GetSource(int n) { return m_sources[n]; }
    gfxTexture* GetCurrentPicture() const { return m_picture; }
    gfxTexture* GetPicture(int n) const { return m_targets[n]; }
    int         GetFrameParity() const { return m_parity; }
    int         GetIterationsPerFrame() const { return NumberOfSimulationIterationsPerFrame; }
    int         GetNumSamples() const { return NumSamples; }
    float       GetMaxVelocity() const { return MaxVelocity; }

    // Tune fields.
    std::int32_t DisplayWidth = 400;
    std::int32_t DisplayHeight = 200;
    float        BlendColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float        BackgroundBlendColor[3] = {1.0f, 1.0f, 1.0f};
    std::int32_t SourceZoneX = 0;
    std::int32_t SourceZoneY = 0;
    std::int32_t NumSamples = 1;
    float        Relaxation = 0.0f;
    float        Viscosity = 0.01f;
    float        ThermalDiffusion = 0.001f;
    float        ThermalBuoyancy = 0.05f;
    std::int32_t NumberOfSimulationIterationsPerFrame = 7;
    float        MaxVelocity = 1.0f;
    float        TemperatureAmbient = 0.0f;
    float        TemperatureBottom = 0.0f;
    float        TemperatureTop = 0.0f;
    float        TemperatureLeft = 0.0f;
    float        TemperatureRight = 0.0f;
    float        mColorMultiplier = 1.0f;
    std::int32_t PSXColorOffset1 = 0;   // read; no effect on this platform
    std::int32_t PSXColorOffset2 = 0;
    float        PSXColorOffsetDisableTime = 20.0f;
    float        PSXColorOffsetPauseTime = 0.3f;
    float        PSXColorOffsetTime = 1.6f;
    float        NonPSXColorOffset1 = 1.0f;
    float        NonPSXColorOffset2 = 1.0f;

private:
    Cell&       At(Cell* buffer, int i, int j) { return buffer[j * kColumns + i]; }
    void        SetEdges();
    static float StepTime();   // the frame step the transport uses, seconds
    void        ResetPictureCoordinates();
    gfxTexture* OtherPicture() const { return m_picture == m_targets[0] ? m_targets[1] : m_targets[0]; }
    // The column or row range a source covers, held to the grid's interior; false when empty.
    static bool Covered(float centre, float size, int count, int& first, int& last);

    Cell         m_buffers[2][kCells];
    Cell*        m_current = m_buffers[0];
    Cell*        m_previous = m_buffers[1];
    Source       m_sources[kSources];
    gfxTexture*  m_targets[2] = {};        // owned: one reference each
    gfxTexture*  m_background = nullptr;   // owned: one reference
    gfxTexture*  m_picture = nullptr;      // one of m_targets
    gfxViewport* m_view = nullptr;         // owned: one reference
    bool         m_resetPending = true;
    std::int32_t m_parity = 1;
};
