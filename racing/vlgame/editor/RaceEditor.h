#pragma once
// vlRaceEditor: the race editor. Players put up to 64 checkpoints on the nodes of the first
// city's map (its intersections and the player-only shortcut points), order and time them, set
// the race's options, name it, keep it in one of the city's 15 race slots and drive it at once
// (the test race) with opponents that follow the shortest road paths between checkpoints.
//
// One editor exists while its layer is loaded (Create / Destroy); the race gameplay builds a
// second one without Init to read the current record's checkpoints and route. Everything read
// from files (the map's "_dim" bounds, the shortcut file, slot records) is checked where read:
// a record naming a node the map does not have is refused whole, and without the city bounds
// the editor does not open (Init answers false). Main thread only.

#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/editor/RaceEditorOptions.h"
#include "racing/vlgame/editor/RaceEditorParameters.h"
#include "racing/vlgame/editor/RaceEditorSounds.h"
#include "racing/vlgame/editor/RaceEditorText.h"
#include "racing/vlgame/editor/RaceEditorWidgets.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class aiRailNetwork;
class datAsciiTokenizer;
class vlKeys;
struct vlRaceShortcut;
class gfxTexture;

// One point a checkpoint can stand on.
struct vlRaceEditorNode {
    std::uint8_t  type = 0;       // 0 "Normal", 1 "Different" (shortcut file only)
    std::uint8_t  shortcut = 0;   // 1 for the player-only shortcut points
    float         mapX = 0.0f, mapY = 0.0f;   // 640 x 480 layout units
    Vector3       world{0.0f, 0.0f, 0.0f};
    bool          highlighted = false;
    std::int16_t  order = -1;     // place in the checkpoint list, -1 for none
    std::int32_t  time = 0;       // 0..60
    std::uint32_t identifier = 0; // road index, or road count + node index for shortcut points
    float         highlightTimer = 0.7f;
    float         valueA = 0.0f, valueB = 12.0f, valueC = 15.0f, arrow = 5.0f;
};

// One waypoint of an opponent's route: the intersection (road index), whether a checkpoint
// stands there, and the edge to the next waypoint (-1: none) with its shortcut (-1: none).
struct vlRaceEditorWaypoint {
    int road = 0;
    int checkpoint = 0;
    int next = -1;
    int shortcut = -1;
};

// What a checkpoint of the test race needs (race gameplay terms).
struct vlRaceEditorCheckpoint {
    Vector3      position{0.0f, 0.0f, 0.0f};
    float        firstRadius = 0.0f, secondRadius = 0.0f, third = 300.0f, arrow = 5.0f;
    std::uint8_t type = 0;
    float        time = 0.0f;
};

// The mouse of one update in layout units: its position, whether it moved since the previous
// update, a button (any, or the left one) newly pressed, and the wheel's notches (up > 0).
struct vlRaceEditorMouse {
    float x = 0.0f, y = 0.0f;
    bool  moved = false;
    bool  pressed = false, leftPressed = false;
    int   wheel = 0;
};

// The zoom window's view of the map image: the square of `span` texels from (left, top) of the
// image's 512 x 512 texels, shown `zoom` times larger at (windowLeft, windowTop).
struct vlRaceEditorZoomView {
    float left = 0.0f, top = 0.0f, span = 0.0f, zoom = 1.0f;
    float windowLeft = 0.0f, windowTop = 0.0f;
    // Whether the image point lies strictly inside the square, and its place in the window.
    bool Shows(float imageX, float imageY, float& windowX, float& windowY) const;
};

// The city's map on screen: bounds of the world read from "<city>_dim.dim".
struct vlRaceEditorCityBounds {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    // False unless each bound is finite and max exceeds min on both axes.
    bool IsUsable() const;
};

class vlRaceEditor {
public:
    enum Mode : int {
        kModeMap = 1, kModeSaveError = 3, kModeOptions = 8, kModeCardWait = 9, kModeMessage = 16, kModeCommand = 18,
        kModeHelp = 19,
    };
    enum MessageKind : int { kMessageError = 17, kMessageLeave = 6, kMessageDefaultName = 23 };
    enum CommandStep : int { kStepMenu = 1, kStepRandom = 2, kStepClear = 3, kStepTestRace = 4, kStepSlot = 6, kStepName = 7 };
    enum Direction : int { kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };
    // On-screen buttons by number; the command menu's entries are buttons 0..5.
    enum Button : int {
        kButtonHelp = 6, kButtonToggle = 7, kButtonCommands = 8, kButtonOptions = 9, kButtonExecute = 10,
        kButtonBack = 11, kButtonChangeName = 12, kButtonKeepName = 13, kButtonYes = 14, kButtonNo = 15,
    };

    static constexpr int   kMaxCheckpoints = vlRaceRecord::kMaxCheckpoints;
    static constexpr int   kMaxLinks = 32;
    static constexpr int   kMaxShortcutNodes = 256;
    static constexpr int   kButtons = 16;
    static constexpr float kMapSize = 358.0f;
    static constexpr int   kVirtualWidth = 640, kVirtualHeight = 480;
    static constexpr float kUnreached = 100000.0f;
    static constexpr int   kSlideUpdates = 12;   // updates the race options take to slide in or out
    // The test race's files in the user-data folder (RacePair.h: the pair file makes them one).
    static constexpr const char* kRaceFile = "myRaceFile.rac";
    static constexpr const char* kRaceInfoFile = "myRaceFile.rinf";
    static constexpr const char* kRacePairFile = "myRaceFile.pair";

    // The one editor: created, then Init by its layer.
    static vlRaceEditor* Create();
    static void          Destroy();
    static vlRaceEditor* GetInstance();

    vlRaceEditor() = default;
    ~vlRaceEditor();
    vlRaceEditor(const vlRaceEditor&) = delete;
    vlRaceEditor& operator=(const vlRaceEditor&) = delete;

    // Builds the map from the current race configuration's city and loads the current record;
    // false (and an error report) when the city has no road network or no usable "_dim" file.
    bool Init();
    // One update of the instance from the current keyboard and mouse, and its drawing.
    static void Update();
    static void Draw();
    // A press of the mouse strictly inside a button's last drawn rectangle acts as the button.
    void        Update(const vlKeys& keys, const vlRaceEditorMouse& mouse = vlRaceEditorMouse());
    void        DrawEditor();

    // Race slots (no editor needed).
    static bool InitRaceSlots();
    static void SelectRaceSlot(int index);
    static bool IsRaceSlotPlayable();
    static bool HasDefaultName();
    // Reads each record of the first city from its slot file "<save>LA<slot>.red" in the user-data
    // folder; a missing or unsound file leaves the record "not set".
    static void LoadSlotFiles();

    // Checkpoint counter shared with the race gameplay.
    static int  GetNumCheckpoints();
    static void SetNumCheckpoints(int count);
    static void AddNumCheckpoints(int delta);

    // The map (13.141).
    void BuildNodes(const aiRailNetwork& roads, int city);
    // The player-only shortcut points ("numCheckpoints n", then n "checkpoint" entries), added
    // after the road nodes; at most kMaxShortcutNodes are taken.
    void ReadShortcutFile(datAsciiTokenizer& t);
    // "cityMinX: cityMinZ: cityMaxX: cityMaxZ:" each with a float; false when not usable.
    bool ReadCityBounds(datAsciiTokenizer& t);
    void PlaceNodesOnMap(const Vector2& mapOffset);
    void ToggleCheckpoint();
    void MoveCheckpoint(int delta);
    void ChangeTime(int delta);
    void SelectNearest(float x, float y);
    void SelectInDirection(int direction);
    void Select(int node);
    void ClearRace();
    void GenerateRandomRace(std::uint32_t seed);
    void RebuildPaths();
    std::vector<vlRaceEditorWaypoint> BuildOpponentRoute();
    int  FindNodeOfCheckpoint(int order) const;
    int  FindNodeAt(float x, float z) const;
    bool FillCheckpointRecord(vlRaceEditorCheckpoint& record, int order) const;
    // The city's path-finding shortcuts (after BuildNodes): each a vertex after the roads,
    // entered from its source intersection only, left to either end; its length is its cost.
    void AddCityShortcuts(const std::vector<vlRaceShortcut>& shortcuts);
    // The road graph the legs are searched over: one vertex per road, what crossing it costs
    // and the vertices it links to.
    int              VertexCount() const { return static_cast<int>(m_graph.size()); }
    float            VertexCost(int vertex) const { return m_graph[static_cast<std::size_t>(vertex)].cost; }
    std::vector<int> VertexLinks(int vertex) const;
    // The shortest leg from vertex `from` to the first of `targets` reached; empty when none is.
    std::vector<int> SearchLeg(int from, const std::vector<int>& targets) const;

    // Settings, records and names (13.142).
    bool LoadRace(const vlRaceRecord& record);
    // The option menus (made by Init); the settings are shown in them.
    void BuildMenus();
    vlRaceEditorOptions* Options() { return m_options.get(); }
    // The kit's widgets (the name keyboard, the car view) under the editor's own root, fed from
    // the editor's update and drawn into its picture; made by Init after the menus.
    void BuildWidgets();
    vlRaceEditorWidgets*       Widgets() { return m_widgets.get(); }
    const vlRaceEditorWidgets* Widgets() const { return m_widgets.get(); }
    // Selects the settings in the menus, restarts their flow and reports the settings.
    void ShowSettings();
    // While the race options are open: the selection of the group on screen into the settings.
    void CopyMenuSelection();
    // A name the race may take: 1..12 printable characters, no other slot of the city's.
    bool RenameRace(const char* name);
    void SetOpponents(int count, int carA, int carB);
    // The editor's race into `record` (its name untouched): what SaveRace keeps; answers the
    // checkpoint count.
    int  ToRecord(vlRaceRecord& record) const;

    // Saving (13.143).
    // Keeps the race in its slot and writes its files; false when a file that was due (the race
    // file of a race of two checkpoints or more, the first city's slot file) was not written.
    bool        SaveRace();
    std::string RaceFileText();
    std::string RaceInfoText() const;
    bool        WriteRaceFile();
    bool        WriteSlotFile(const vlRaceRecord& record) const;
    void        StartTestRace();
    void        ExitToFrontEnd();

    // Layout and drawing (13.144).
    struct Layout {
        int x = 0, y = 0, width = kVirtualWidth, height = kVirtualHeight;
    };
    static Layout ComputeLayout(int screenWidth, int screenHeight);
    vlRaceEditorZoomView ZoomView() const;
    // A map point (layout units) in texels of the map image.
    Vector2       ImagePoint(float mapX, float mapY) const;
    bool          CreateRenderTargets();

    // What the tests and the drawing read.
    using Settings = vlRaceEditorSettings;
    const std::vector<vlRaceEditorNode>& Nodes() const { return m_nodes; }
    std::vector<vlRaceEditorNode>&       Nodes() { return m_nodes; }
    int                                  RoadNodeCount() const { return m_roadCount; }
    int                                  SelectedNode() const { return m_selected; }
    int                                  CheckpointAt(int order) const { return m_order[order]; }
    const std::vector<std::vector<int>>& Paths() const { return m_paths; }
    Settings&                            RaceSettings() { return m_settings; }
    const Settings&                      RaceSettings() const { return m_settings; }
    int                                  CurrentMode() const { return m_mode; }
    int                                  MessageFollowUp() const { return m_followUp; }
    int                                  Step() const { return m_step; }
    const char*                          MessageText() const { return m_message; }
    int                                  SaveErrorChoice() const { return m_saveChoice; }
    float                                Zoom() const { return m_zoom; }
    // The race options slide in on opening and out on leaving; they take no input meanwhile.
    bool                                 OptionsSliding() const { return m_slideUpdates > 0; }
    const vlRaceEditorSounds&            Sounds() const { return m_sounds; }
    // The text of the name keyboard ("" without the widgets).
    std::string                          EnteredName() const { return m_widgets ? m_widgets->KeyboardText() : ""; }
    const vlRaceEditorParameters&        Parameters() const { return m_parameters; }
    std::vector<vlRaceEditorLine>        InformationLines() const;
    // Where button `number` was drawn last (0 x 0 until it is drawn).
    const vlRaceEditorRect&              ButtonRect(int number) const { return m_buttons[number]; }
    // Where button `number` (0..15) now stands on screen; the drawing records each button it draws.
    void RecordButton(int number, const vlRaceEditorRect& rect)
    {
        if (number >= 0 && number < kButtons)
            m_buttons[number] = rect;
    }
    int                                  City() const { return m_city; }

private:
    struct Link {
        std::uint8_t kind = 0;   // 0 plain, 1 shortcut entry
        int          target = 0;
    };
    struct Vertex {
        std::vector<Link> links;
        float             cost = 0.0f;
    };
    // What a leg search keeps of each vertex, and its open vertices, kept between searches.
    struct LegSearch {
        static constexpr unsigned char kOpen = 1, kTarget = 2;
        struct Open {
            float distance = 0.0f;
            int   vertex = 0;
        };
        std::vector<float>         distance;
        std::vector<int>           previous;
        std::vector<unsigned char> state;    // kOpen and kTarget bits
        std::vector<Open>          open;     // a heap, least distance first
    };
    struct CityShortcut {
        int                source = 0, destination = 0;
        float              length = 0.0f;
        std::vector<float> values;   // three per node
    };

    void AddLink(int from, int to, std::uint8_t kind);
    float CrossingCost(int road) const;
    // Whether the search may step from `from` into shortcut vertex `vertex`.
    bool  EntersShortcut(int from, int vertex) const;
    bool  HasPlayerOnlyCheckpoint() const;
    bool  Skipped(const vlRaceEditorNode& node) const;
    void  OpenMessage(int kind, const char* text);
    void  Enter(int mode);
    vlRaceEditorMouse ReadMouse();
    bool  KeyPressed(int code) const;
    bool  Clicked(int button) const;
    bool  AcceptPressed() const;
    bool  BackPressed() const;
    bool  InsideMap(float x, float y) const;
    void  OpenFromMap(int mode);
    void  BackToMap();
    void  OpenSlotMenu();
    void  OpenNameEntry(int request);
    void  UpdateZoom();
    void  UpdateMap();
    void  UpdateCommand();
    void  UpdateMessage();
    void  UpdateName();
    void  UpdateOptions();
    void  UpdateCardWait();
    void  UpdateSaveError();
    // What waits for a save: leaving, the test race or the slot change.
    enum AfterSave { kAfterLeave, kAfterTestRace, kAfterSlotChange };
    // Saves, then goes on with `after`; a failed save opens the save-error prompt instead.
    void  SaveThen(AfterSave after);
    void  GoOnAfterSave(AfterSave after);
    void  Leave();
    void  LoadImages();
    void  UpdateFades();
    void  DrawMap();
    void  DrawCheckpoints();
    void  DrawZoomWindow();
    void  DrawMouseCursor();
    std::uint32_t NodeColour(int index, int alpha) const;
    // The label of checkpoint `order` into `label`; answers its colour.
    std::uint32_t CheckpointLabel(int order, int alpha, char (&label)[8]) const;
    void  DrawInformationPanel();
    std::u16string ShownRaceName(const std::string& name) const;
    void  DrawHelp();
    void  DrawCommandMenu();
    void  DrawStepContent(float y, int alpha);
    void  DrawFrame(float x, float y, float width, float height, int alpha);
    void  DrawButtonBar();
    void  DrawMessageBoxes();
    void  DrawCardWait();
    void  DrawInfoOverlay();
    void  DrawOptions();

    enum Image : std::size_t { kMapImage, kCheckpointImage, kSelectImage, kDotImage, kBorderImage, kCursorImage };
    // Levels 0..255 by which the parts of the screen fade in and out, 5 a frame.
    struct Fades {
        int mapImage = 0, mapA = 0, mapB = 0, command = 0, help = 0, message = 0;
    };

    int                               m_city = 0;
    const aiRailNetwork*              m_roads = nullptr;    // borrowed from the city level or m_ownRoads
    aiRailNetwork*                    m_ownRoads = nullptr; // owned when the editor loaded the network
    std::vector<vlRaceEditorNode>     m_nodes;
    int                               m_roadCount = 0;      // roads of the network (identifier base)
    int                               m_roadNodes = 0;      // nodes that are intersections
    std::vector<Vertex>               m_graph;
    mutable LegSearch                 m_legSearch;          // scratch of SearchLeg
    std::vector<CityShortcut>         m_shortcuts;
    vlRaceEditorCityBounds            m_bounds;
    Vector2                           m_mapOffset{0.0f, 20.0f};
    float                             m_mapMinX = 0, m_mapMaxX = 0, m_mapMinY = 0, m_mapMaxY = 0;
    int                               m_selected = 0;
    float                             m_cursorX = 0, m_cursorY = 0;
    int                               m_order[kMaxCheckpoints];
    std::vector<std::vector<int>>     m_paths;
    Settings                          m_settings;
    int                               m_mode = kModeMap, m_previousMode = kModeMap, m_followUp = 0;
    int                               m_step = kStepMenu;
    int                               m_menuIndex = 0;
    int                               m_choice = 2;
    int                               m_nameRequest = 0;
    const char*                       m_message = nullptr;
    bool                              m_info = false;
    float                             m_zoom = 3.0f;
    int                               m_testCar = 0;
    bool                              m_exitPosted = false;
    Layout                            m_layout;
    gfxTexture*                       m_target = nullptr;   // owned
    gfxTexture*                       m_depth = nullptr;    // owned, only when the target outgrows the screen
    std::vector<gfxTexture*>          m_images;              // owned
    vlRaceEditorParameters            m_parameters;
    std::unique_ptr<vlRaceEditorText> m_text;                // made with the images
    std::unique_ptr<vlRaceEditorOptions> m_options;
    std::unique_ptr<vlRaceEditorWidgets> m_widgets;          // after the options, whose car flow it holds
    vlRaceEditorRect                  m_buttons[kButtons];
    Fades                             m_fades;
    int                               m_saveChoice = 0;      // the save-error prompt's choice 0..2
    AfterSave                         m_afterSave = kAfterLeave;
    vlRaceEditorSounds                m_sounds;
    std::unique_ptr<vlUiMouse>        m_mouseMapper;         // made by Init: the screen into layout units
    float                             m_lastMouseX = -1.0f, m_lastMouseY = -1.0f;
    const vlKeys*                     m_keys = nullptr;      // borrowed during Update only
    vlRaceEditorMouse                 m_input;               // the mouse of the update running
    int                               m_slideUpdates = 0;
};
