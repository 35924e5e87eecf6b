#pragma once

#include <QIcon>

// The program icon: a yellow note sheet with a folded corner. Drawn on its own pixel grid at 16, 20, 22,
// 24 and 32 pixels and at whole multiples of those (40, 44, 48, 64 ... for 200 % screens), so that it
// stays crisp in every panel and title bar (see icongrid.h). Each size is drawn when it is first asked for.
QIcon programIcon();
// The icon of the program's windows, in the sizes window managers show in title bars and window lists.
// Every window sends all its sizes to the X server when it is created, a thousand notes a thousand times:
// the large sizes stay with the tray icon (and the desktop entry's icon theme).
QIcon programWindowIcon();
