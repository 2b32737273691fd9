#include "layout_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tarvel {

QString drawnFamily(const QString& layoutFamily) {
    const bool windowFont = layoutFamily == QLatin1String("MS Sans Serif");
    const bool textFont = layoutFamily == QLatin1String("Segoe UI");
#ifdef Q_OS_WIN
    // Windows has both. Wine has neither, and draws Liberation Sans's capital I blank at 11 px.
    const QStringList substitutes = windowFont ? QStringList{"Microsoft Sans Serif", "Tahoma"}
                                    : textFont ? QStringList{"Cantarell", "Tahoma"}
                                               : QStringList{};
#else
    const QStringList substitutes = windowFont ? QStringList{"Liberation Sans"}
                                    : textFont ? QStringList{"Cantarell"}
                                               : QStringList{};
#endif
    // Read once: the first font resolved loads the whole database anyway.
    static const QStringList installed = QFontDatabase::families();
    for (const QString& family : QStringList{layoutFamily} + substitutes) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return layoutFamily;
}

} // namespace tarvel
