// Linked into every test that builds the window: the same font set-up as the program's entry,
// made as soon as the test's application exists.
#include "layout_fonts.h"

#include <QCoreApplication>

namespace {

void useLayoutFonts() {
    tarvel::substituteMissingLayoutFonts();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(useLayoutFonts)
