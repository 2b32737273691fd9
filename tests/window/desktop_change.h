// What the whole application goes through when the user changes the desktop's look while the
// panel runs: a dark or a high-contrast colour scheme, another font, another style. Undone
// when the change goes out of scope.
#pragma once

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace tarvel::testing {

enum class DesktopLook { DarkScheme, HighContrastScheme, Font, Style };

// Text, button face, light, dark, mid, text of entry fields, their base; and windows a shade
// apart from the button face, as some schemes have them.
inline QPalette schemeOf(DesktopLook look) {
    if (look == DesktopLook::DarkScheme) {
        QPalette dark(QColor(0xe0, 0xe0, 0xe0), QColor(0x35, 0x35, 0x35), QColor(0x4a, 0x4a, 0x4a),
                      QColor(0x1e, 0x1e, 0x1e), QColor(0x28, 0x28, 0x28), QColor(0xe0, 0xe0, 0xe0),
                      QColor(0x19, 0x19, 0x19));
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        return dark;
    }
    QPalette highContrast(Qt::white, Qt::black, Qt::white, QColor(0x00, 0xff, 0xff), Qt::white,
                          Qt::yellow, Qt::black);
    highContrast.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
    return highContrast;
}

class DesktopChange {
public:
    explicit DesktopChange(DesktopLook look)
        : palette_(QApplication::palette())
        , font_(QApplication::font())
        , style_(QApplication::style()->name()) {
        switch (look) {
        case DesktopLook::DarkScheme:
        case DesktopLook::HighContrastScheme:
            QApplication::setPalette(schemeOf(look));
            break;
        case DesktopLook::Font: {
            // The layout's fonts set their family, size and weight; the rest follows.
            QFont font("Serif", 14);
            font.setItalic(true);
            font.setUnderline(true);
            QApplication::setFont(font);
            break;
        }
        case DesktopLook::Style:
            QApplication::setStyle(QStyleFactory::create(
                style_.compare("fusion", Qt::CaseInsensitive) == 0 ? "Windows" : "Fusion"));
            break;
        }
        deliver();
    }
    ~DesktopChange() {
        QApplication::setStyle(QStyleFactory::create(style_));
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
        deliver();
    }
    DesktopChange(const DesktopChange&) = delete;
    DesktopChange& operator=(const DesktopChange&) = delete;

private:
    // The application hands a new palette or font on to its widgets through the event loop;
    // the paints that follow wait for the loop's next turn.
    static void deliver() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    }

    QPalette palette_;
    QFont font_;
    QString style_;
};

} // namespace tarvel::testing

Q_DECLARE_METATYPE(tarvel::testing::DesktopLook)
