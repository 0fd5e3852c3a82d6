#pragma once
// Whether the game's files hold a car of the car table: its collision bound ("bound/<id>_bound",
// binary or text), the first of its files a race loads. A car without one races hollow and
// unseen, so the front end's car rows offer only cars that have it. Main thread only; looks in
// the current asset manager's folders and archives (false without one).

bool vlFeCarInFiles(int car);
