// A named control of the window under test; a missing one ends the test run at once, since
// every later check on it would only fail less clearly.
#pragma once

#include <QWidget>

template <typename T> T* findControl(const QWidget* form, const QString& name) {
    auto* found = form->findChild<T*>(name);
    if (found == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return found;
}
