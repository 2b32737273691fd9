// What assistive technology gets for the window and its panels: the window as a window named
// by its title, and each named panel as a group under that name. Qt's own make the top-level
// widget a client area and a plain frame a frame, the role a screen reader takes for the
// window itself; Orca then takes the panel for the window and, as that "window" is never
// active, drops every focus change inside it.
#pragma once

// Makes the program's window and its named panels accessible this way.
void installWindowAccessible();
