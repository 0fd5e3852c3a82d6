#pragma once
// txtSubtitles: the subtitles of a movie, read from a comma-separated file with time stamps and
// up to five language columns, advanced by the frame time and drawn centred near the bottom of
// the screen in the talk or thought colour.
//
// Contract: main thread only; owned by the movie player, which picks the language column. A file
// holds at most kMaxLines subtitle lines; further lines are ignored. A badly formed time stamp is
// reported and ends reading (the lines read so far stay). Position and colours are tunable
// ("tune/subtitle" files: "Position", "Talk Color", "Thought Color").

#include "racing/zel/src/parse/FileIO.h"
#include "racing/zel/src/text/FontTex.h"

class txtSubtitles : public parFileIO {
public:
    static constexpr int kMaxLines = 20;
    static constexpr int kLanguages = 5;
    static constexpr float kNever = 100000.0f;

    struct SubtitleLine {
        float start = kNever;
        float end = 0.0f;
        char* text[kLanguages] = {};  // owned
        bool  thought = false;
    };

    txtSubtitles();
    ~txtSubtitles() override;
    txtSubtitles(const txtSubtitles&) = delete;
    txtSubtitles& operator=(const txtSubtitles&) = delete;

    void SetFont(const char* name);
    void SetClip(int top, int bottom, int left, int right, bool wrap, bool centre);
    using parFileIO::Load;         // the tune file
    bool Load(const char* name);   // the subtitles of a movie
    // Reads an open subtitle file (Load's work after opening); the stream is not closed.
    void Read(Stream* stream, const char* name);
    // Advances by the engine's frame time.
    void Update();
    void Draw();

    void        AddFields(datParser& parser) override;
    const char* GetDirectory() const override { return "tune/subtitle"; }
    const char* GetClassName() const override { return "txtSubtitles"; }

    void SetLanguageColumn(int column) { m_language = (column >= 0 && column < kLanguages) ? column : 0; }
    int  GetCurrentLine() const { return m_current; }
    int  GetLineCount() const { return m_lineCount; }
    const SubtitleLine& GetLine(int i) const { return m_lines[i]; }
    const txtDrawParams& GetDrawParams() const { return *m_params; }

    float position[2] = {0.0f, 0.88f};
    float talkColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float thoughtColour[4] = {0.75f, 0.9f, 0.95f, 1.0f};

private:
    void FreeLines();

    SubtitleLine   m_lines[kMaxLines];
    int            m_lineCount = 0;
    int            m_language = 0;
    int            m_current = -1;
    float          m_elapsed = 0.0f;
    txtDrawParams* m_params;  // owned
    txtFontTex*    m_font = nullptr;  // borrowed: fonts live for the run
};

// The seconds of a subtitle time stamp: "hh:mm:ss:ff" (11 characters; hours ignored, ff the
// decimal fraction of the seconds) or a plain decimal number. False for a malformed stamp.
bool txtParseSubtitleTime(const char* field, float& seconds);
