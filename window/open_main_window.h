// The program's one window, opened as the program opens it.
#pragma once

#include "Unit1.h"

namespace tarvel {

// Builds TForm1 on the driver, makes it Form1 and shows it. Closing it frees the window and its
// controls; Form1 is then null.
TForm1* openMainWindow(const Driver& driver);

} // namespace tarvel
