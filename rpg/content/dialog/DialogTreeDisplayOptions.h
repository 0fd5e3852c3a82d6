#pragma once
// CDialogTreeDisplayOptions
//
// The designer's choice of skin and fonts for conversations, the general object "Dialog Tree
// Display Options": the dialogue window's skin theme, the fonts of its node text and of its reply
// buttons (0 keeps the window's own font), and the font of speech balloons. The two chat fonts are
// kept for the designers' files; the game does not read them.
//
// Contract: the program uses the one listed object (its index looked up once); main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CFont;

class CDialogTreeDisplayOptions : public CObject {
    DECLARE_CLASS_INFO(CDialogTreeDisplayOptions)

public:
    ~CDialogTreeDisplayOptions() override { DestroyOwnFields(); }

    std::uint32_t GetSkinTheme() const { return m_nSkinTheme; }
    // Null for index 0 (the window's own font).
    CFont* GetNodeFont() const;
    CFont* GetReplyFont() const;
    // The font list index of the balloons' font.
    std::uint32_t GetBalloonFont() const { return m_nBalloonFont; }

private:
    std::uint32_t m_nSkinTheme = 0;        // "Dialog Window Skin Theme"
    std::uint32_t m_nNodeFont = 0;         // "NPC Dialog Window Font"
    std::uint32_t m_nNodeChatFont = 0;     // "NPC Dialog Chat Font"
    std::uint32_t m_nReplyFont = 0;        // "Players Reply Window Font"
    std::uint32_t m_nReplyChatFont = 0;    // "Players Reply Chat Font"
    std::uint32_t m_nBalloonFont = 0;      // "Dialog Balloon Font"
};

// The general object "Dialog Tree Display Options"; a missing entry shows the list's "Fatal Not
// Found Error" box, and the defaults answer.
const CDialogTreeDisplayOptions& GetDialogTreeDisplayOptions();
