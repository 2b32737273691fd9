// A toggle that keeps its pixels must look in the window exactly as it does drawn by the
// toolkit without them: as laid out, down or up, pressed, under the mouse, after a change of
// its caption, font or colours or of the desktop's look, both in the paint right after the
// change and once the new pixels are kept. Runs at any device pixel ratio; the test command
// runs it at 1, 1.5 and 2.
#include "desktop_change.h"
#include "pixel_cache.h"
#include "shown_form.h"

#include <QAbstractAnimation>
#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using tarvel::testing::DesktopChange;
using tarvel::testing::DesktopLook;
using tarvel::testing::ShownForm;

namespace {

enum class Change {
    Nothing,
    Clicked, // the toggle that was up goes down, its partner up
    Pressed, // and held
    UnderTheMouse,
    Caption,
    Font,
    ButtonColours, // the form's, which the toggles take up
    DarkScheme,    // the desktop's, for the whole application
    HighContrastScheme,
    DesktopFont,
    DesktopStyle,
};

} // namespace

Q_DECLARE_METATYPE(Change)

class tst_ToggleCache : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownForm> shown_;
    std::optional<DesktopChange> desktop_;

    // The part of the window the toggle covers, the window drawn whole.
    QImage inWindow(const QWidget& toggle) const {
        TForm1& form = *shown_->form();
        const QImage window = form.grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const QRectF area(toggle.mapTo(&form, QPoint(0, 0)), toggle.size());
        return window.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
    }

    void apply(Change change, QToolButton& toggle) {
        switch (change) {
        case Change::Nothing:
            break;
        case Change::Clicked:
            QTest::mouseClick(&toggle, Qt::LeftButton);
            break;
        case Change::Pressed:
            QTest::mousePress(&toggle, Qt::LeftButton);
            break;
        case Change::UnderTheMouse:
            // The pointer moved as the user moves it; the platform tells the toggle in its own
            // time.
            QCursor::setPos(toggle.mapToGlobal(toggle.rect().center()));
            QTRY_VERIFY(toggle.underMouse());
            break;
        case Change::Caption:
            toggle.setText("Set as Either");
            break;
        case Change::Font: {
            QFont font = toggle.font();
            font.setBold(!font.bold());
            toggle.setFont(font);
            break;
        }
        case Change::ButtonColours: {
            QPalette palette = shown_->form()->palette();
            palette.setColor(QPalette::Button, QColor(0x30, 0x60, 0x90));
            palette.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0x40));
            shown_->form()->setPalette(palette);
            break;
        }
        case Change::DarkScheme:
            desktop_.emplace(DesktopLook::DarkScheme);
            break;
        case Change::HighContrastScheme:
            desktop_.emplace(DesktopLook::HighContrastScheme);
            break;
        case Change::DesktopFont:
            desktop_.emplace(DesktopLook::Font);
            break;
        case Change::DesktopStyle:
            desktop_.emplace(DesktopLook::Style);
            break;
        }
    }

private slots:
    void init() { shown_ = std::make_unique<ShownForm>(); }
    void cleanup() {
        shown_.reset();
        desktop_.reset();
    }

    void runsAtTheAskedRatio() {
        QCOMPARE(shown_->form()->devicePixelRatioF(), ShownForm::askedRatio());
    }

    void theWindowsTogglesKeepTheirPixels() {
        const QList<QToolButton*> toggles = shown_->form()->findChildren<QToolButton*>();
        QCOMPARE(toggles.size(), 4);
        for (const QToolButton* toggle : toggles) {
            QVERIFY2(toggle->findChild<PixelCache*>() != nullptr, qPrintable(toggle->objectName()));
        }
    }

    void looksAsDrawnWithoutKeptPixels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Change>("change");
        const std::pair<const char*, Change> changes[] = {
            {"as laid out", Change::Nothing},
            {"clicked", Change::Clicked},
            {"pressed", Change::Pressed},
            {"under the mouse", Change::UnderTheMouse},
            {"caption", Change::Caption},
            {"font", Change::Font},
            {"button colours", Change::ButtonColours},
            {"desktop's dark scheme", Change::DarkScheme},
            {"desktop's high-contrast scheme", Change::HighContrastScheme},
            {"desktop's font", Change::DesktopFont},
            {"desktop's style", Change::DesktopStyle},
        };
        // One toggle up and one down as laid out.
        for (const char* name : {"IOGroupOutputButton0", "IOGroupInputButton1"}) {
            for (const auto& [what, change] : changes) {
                QTest::addRow("%s, %s", name, what) << QString(name) << change;
            }
        }
    }
    void looksAsDrawnWithoutKeptPixels() {
        QFETCH(QString, name);
        QFETCH(Change, change);
        QToolButton& toggle = *shown_->control<QToolButton>(name);
        if (change == Change::UnderTheMouse &&
            QGuiApplication::platformName() == QLatin1String("offscreen") &&
            toggle.devicePixelRatioF() != 1) {
            QSKIP("Qt's offscreen platform takes the pointer's place in device pixels for one in "
                  "the window's own, and so misses the toggle");
        }
        ShownForm::settle(); // kept as laid out
        apply(change, toggle);
        // A style may animate a toggle from one look to the next (Windows' does where the
        // desktop animates controls): its last look is the one to compare.
        QTRY_VERIFY(toggle.findChildren<QAbstractAnimation*>().isEmpty());
        const QImage rightAfter = inWindow(toggle);
        ShownForm::settle();
        const QImage kept = inWindow(toggle);

        delete toggle.findChild<PixelCache*>();
        const QImage expected = inWindow(toggle);
        if (change == Change::Pressed) {
            QTest::mouseRelease(&toggle, Qt::LeftButton);
        }
        QCOMPARE(rightAfter, expected);
        QCOMPARE(kept, expected);
    }
};

QTEST_MAIN(tst_ToggleCache)
#include "tst_toggle_cache.moc"
