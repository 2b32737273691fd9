// Qt asks every installed accessible factory in turn, for the program's whole life, so each of
// the program's own is installed once, by whichever control first needs it.
#pragma once

#include <QAccessible>

template <QAccessible::InterfaceFactory factory> void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
