#pragma once
// The headless multimedia timers: they follow the virtual clock of platform/win32
// (system/Clock.h) and fire only from `HeadlessTimerPump`, on the thread that calls it, so
// that what a timer does happens at the same point of a headless run every time. Setting a
// timer makes the headless back end pump them whenever the main thread moves the clock (each
// pass of the main loop, and each pass-sized step of a sleep or a wait for input). A timer set
// at virtual time t with period p is due at t + p, t + 2p, ...

// Fires, in time order, every timer callback that is due by the virtual clock's present; a
// timer that fell several periods behind fires once for each. Callbacks may set and kill
// timers, their own included. Answers how many callbacks ran.
int HeadlessTimerPump();
