#pragma once
// The headless multimedia timers: they follow the virtual clock of platform/win32
// (system/Clock.h) and fire only from `HeadlessTimerPump`, on the thread that calls it, so
// that what a timer does happens at the same point of a headless run every time. A timer set
// at virtual time t with period p is due at t + p, t + 2p, ...

// Fires, in time order, every timer callback that is due by the virtual clock's present; a
// timer that fell several periods behind fires once for each. Callbacks may set and kill
// timers, their own included. Answers how many callbacks ran.
int HeadlessTimerPump();
