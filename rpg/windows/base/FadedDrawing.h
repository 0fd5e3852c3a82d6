#pragma once
// CFadedDrawing: while it lives, drawing through the "Transparent Mask" and "Blend Black Bias"
// blit types is faded (opacities 0.4 and 0.6), as disabled and dimmed controls draw; each
// opacity goes back to what it was when the object ends. Inactive when made with false.

class CFadedDrawing {
public:
    explicit CFadedDrawing(bool fade);
    ~CFadedDrawing();
    CFadedDrawing(const CFadedDrawing&)            = delete;
    CFadedDrawing& operator=(const CFadedDrawing&) = delete;

private:
    bool  m_bFade;
    float m_maskOpacity = 1.0f;
    float m_biasOpacity = 1.0f;
};
