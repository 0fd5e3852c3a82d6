#pragma once
// The city's detail distances: how far its ambient objects and its second tier of detail are
// drawn, whether the view is zoomed in, and the ambient traffic's distance scale. The replay's
// camera man widens them while it zooms in. One process-wide record; main thread only.

struct vlCityDetail {
    float ambientDrawDistance = 200.0f;
    float secondDrawDistance = 90.0f;
    bool  zoomed = false;
    float trafficDistanceScale = 2.5f;
};
vlCityDetail& vlCityDetails();
