// The program's one window, opened as the program opens it.
#pragma once

#include "Unit1.h"

namespace tarvel {

// Builds TForm1 on the driver, makes it Form1 and shows it. The ticks end as soon as its close
// begins, so no driver call follows, however long the platform then takes to hide the window
// and whatever else the event loop still has to do before the program ends. Closing it frees
// the window and its controls; Form1 is then null.
TForm1* openMainWindow(const Driver& driver);

} // namespace tarvel
