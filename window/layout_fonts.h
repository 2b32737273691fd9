// The fonts the layout names, made to resolve to ones of the same width where they are not
// installed. Process-wide font state: set once at start, before the window is built.
#pragma once

namespace tarvel {

void substituteMissingLayoutFonts();

} // namespace tarvel
