// The panel's two fonts as a plain Qt program written for this machine names them: the
// families drawn here for the layout's "MS Sans Serif" and "Segoe UI", at the layout's pixel
// size and with no fallback fonts.
#pragma once

#include <QFont>

namespace floors {

inline QFont layoutFont(const QString& family, bool bold) {
    QFont font(family);
    font.setPixelSize(11);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

inline QFont windowFont() {
    return layoutFont("Liberation Sans", false);
}

inline QFont segoeFont(bool bold) {
    return layoutFont("Cantarell", bold);
}

} // namespace floors
