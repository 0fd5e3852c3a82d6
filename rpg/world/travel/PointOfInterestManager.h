#pragma once
// CPointOfInterestManager
//
// World-map travel between points of interest. The server opens the world map on a player's
// machine ("CPointOfInterestManager::Client_ShowWorldMapAtServersRequest", one bit: travel mode)
// and holds the game (its first pause count) until that player picks a destination; the pick
// comes back as "CWorldMapWindow::Server_SelectionMade" (a 32-bit point index), which releases
// the hold and, for a point other than 0, moves the party there with a map change: to the point's
// map, at the spawn point it names for the point the party comes from.
//
// Opening the map on this machine records whether, and in which mode, the window is to be shown;
// the game's session takes the request at its next update and opens the world-map window
// (CWorldMapWindow), which reports the player's pick with SendSelection.
//
// Bad input: a selection counts only from the player whose travel map the server opened, and only
// with an index below the point-of-interest list; any other is ignored. One program-wide object
// (Get). Main thread only.

#include <cstdint>

class CLayerPart;

class CPointOfInterestManager {
public:
    struct SWorldMapRequest {
        bool m_bOpen = false;
        bool m_bTravelMode = false;
    };

    static CPointOfInterestManager& Get();

    // Without a player, asks for the world map here; for a player's character, opens it on that
    // player's machine and holds the game until the player picks; any other part gets none.
    void ShowWorldMap(bool travelMode, CLayerPart* player);
    // The server's side of a pick: the party goes to the point (past the list: point 0), unless
    // it is the current point.
    void GoToPointOfInterest(std::uint32_t point);

    const SWorldMapRequest& GetWorldMapRequest() const { return m_Request; }
    // The window was shown (or closed): the request is taken.
    void ClearWorldMapRequest() { m_Request = SWorldMapRequest{}; }
    // Sends the player's pick to the server; closes the request.
    void SendSelection(std::uint32_t point);

    // The block readers' work: the client opening its map, the server receiving a pick.
    void OnShowRequest(bool travelMode);
    void OnSelectionMade(std::uint32_t sender, std::uint32_t point);

private:
    SWorldMapRequest m_Request;
    std::int32_t     m_nTravelPlayer = -1;  // on the server: the player whose travel map is open
};
