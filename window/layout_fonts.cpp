#include "layout_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tarvel {

namespace {

QStringList substitutesFor(const QString& layoutFamily) {
#ifdef Q_OS_WIN
    // Windows has both. Wine has neither: Liberation Sans is no choice there, as Wine draws
    // its capital I blank at 11 px.
    if (layoutFamily == QLatin1String("MS Sans Serif")) {
        return {"Microsoft Sans Serif", "Tahoma"};
    }
    if (layoutFamily == QLatin1String("Segoe UI")) {
        return {"Cantarell", "Tahoma"};
    }
#else
    if (layoutFamily == QLatin1String("MS Sans Serif")) {
        return {"Liberation Sans"};
    }
    if (layoutFamily == QLatin1String("Segoe UI")) {
        return {"Cantarell"};
    }
#endif
    return {};
}

} // namespace

QString drawnFamily(const QString& layoutFamily) {
    // Read once: the first font resolved loads the whole database anyway.
    static const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [](const QString& family) {
        return installed.contains(family, Qt::CaseInsensitive);
    };
    if (isInstalled(layoutFamily)) {
        return layoutFamily;
    }
    for (const QString& substitute : substitutesFor(layoutFamily)) {
        if (isInstalled(substitute)) {
            return substitute;
        }
    }
    return layoutFamily;
}

} // namespace tarvel
