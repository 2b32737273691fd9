#include "layout_fonts.h"

#include <QFont>

namespace tarvel {

// Where the layout's fonts are missing, these are the closest in width: the labels were laid
// out for the originals and must still end inside their panels. A substitute is only tried
// when its family is not installed, so there is no need to ask first; asking would make
// fontconfig resolve both names before the window is even built.
void substituteMissingLayoutFonts() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Segoe UI", "Cantarell");
}

} // namespace tarvel
