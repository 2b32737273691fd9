#include "layout_fonts.h"

#include <QFont>
#include <QStringList>

namespace tarvel {

// Where the layout's fonts are missing, these are the closest in width: the labels were laid
// out for the originals and must still end inside their panels. A substitute is only tried
// when its family is not installed, so there is no need to ask first; asking would make
// fontconfig resolve both names before the window is even built.
void substituteMissingLayoutFonts() {
#ifdef Q_OS_WIN
    // Windows has both. Wine has neither: there the first of these that is installed stands
    // in; Liberation Sans is no choice under Wine, which draws its capital I blank at 11 px.
    QFont::insertSubstitutions("MS Sans Serif", QStringList{"Microsoft Sans Serif", "Tahoma"});
    QFont::insertSubstitutions("Segoe UI", QStringList{"Cantarell", "Tahoma"});
#else
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Segoe UI", "Cantarell");
#endif
}

} // namespace tarvel
