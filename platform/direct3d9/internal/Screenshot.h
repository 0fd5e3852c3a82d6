#pragma once
// Pictures for the headless session script's `screenshot` event. Headless devices show
// nothing, so while the script still has a screenshot ahead each present keeps a copy of the
// back buffer, which the event writes as its picture file. Internal to platform/direct3d9;
// main thread only.

class d3dDeviceCore;

// Called by Present before the driver presents.
void d3dKeepPresented(d3dDeviceCore& core);
