// What a tick repaints. Each tick invalidates the three panels, which repaints each panel and
// the controls drawn inside it (labels, indicator boxes, toggles), but not the push buttons,
// whose rectangles the tick leaves out; the toolkit still repaints them whenever they are
// uncovered, hovered, pressed or asked to.
#include "shown_form.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <map>
#include <memory>

using tarvel::testing::ShownForm;

namespace {

const char* const PanelNames[] = {"IOGroupPanel0", "ioGroupPanel1", "IsolatedInputPanel"};

// Every paint event any control of the window receives: which control, and what part of it.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* window) {
        for (QWidget* control : window->findChildren<QWidget*>()) {
            control->installEventFilter(this);
        }
    }

    std::map<QString, QRegion> painted;

    QStringList names() const {
        QStringList list;
        for (const auto& [name, region] : painted) {
            list << name;
        }
        return list;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted[watched->objectName()] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

} // namespace

class tst_Repaint : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownForm> shown_;
    std::unique_ptr<PaintLog> log_;

    template <typename T> T* control(const QString& name) { return shown_->control<T>(name); }

    QStringList expectedAfterATick() {
        QStringList names(std::begin(PanelNames), std::end(PanelNames));
        for (const char* panelName : PanelNames) {
            for (QWidget* child : control<QWidget>(panelName)->findChildren<QWidget*>()) {
                if (qobject_cast<QPushButton*>(child) == nullptr) {
                    names << child->objectName();
                }
            }
        }
        names.sort();
        return names;
    }

private slots:
    void init() {
        shown_ = std::make_unique<ShownForm>();
        ShownForm::settle();
        log_ = std::make_unique<PaintLog>(shown_->form());
    }
    void cleanup() {
        log_.reset();
        shown_.reset();
    }

    void aTickRepaintsThePanelsAndWhatIsDrawnInThem() {
        shown_->tick(0);
        const QStringList expected = expectedAfterATick();
        QCOMPARE(expected.size(), 3 + 23 + 20 + 4); // panels, labels, lamps, toggles
        QCOMPARE(log_->names(), expected);
        // Each control in the panels whole, each panel all over but for its push buttons.
        for (const auto& [name, region] : log_->painted) {
            auto* widget = control<QWidget>(name);
            QRegion whole(widget->rect());
            for (auto* button : widget->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
                whole -= button->geometry();
            }
            QVERIFY2(region == whole, qPrintable(name + " was not repainted whole"));
        }
    }

    void aLampChangesWithinOneTick() {
        const QPoint fill = control<QWidget>("IIPaintBox1")->mapTo(shown_->form(), QPoint(3, 8)) *
                            shown_->form()->devicePixelRatio();
        shown_->tick(0x0002);
        QCOMPARE(shown_->onScreen().pixelColor(fill), QColor(0, 128, 0));
        shown_->tick(0);
        QCOMPARE(shown_->onScreen().pixelColor(fill), QColor(Qt::white));
    }

    // However a push button comes to need it, the toolkit repaints it as usual.
    void pushButtonsAreStillRepainted_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("hovered") << "hovered";
        QTest::newRow("pressed") << "pressed";
        QTest::newRow("released") << "released";
        QTest::newRow("asked to") << "asked to";
        QTest::newRow("uncovered") << "uncovered";
    }
    void pushButtonsAreStillRepainted() {
        QFETCH(QString, how);
        auto* button = control<QPushButton>("lvttlSetButton2");
        const QPoint middle = button->rect().center();
        if (how == "released") {
            QTest::mousePress(button, Qt::LeftButton, {}, middle);
            ShownForm::settle();
            log_->painted.clear();
            QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
        } else if (how == "hovered") {
            QTest::mouseMove(button, middle);
        } else if (how == "pressed") {
            QTest::mousePress(button, Qt::LeftButton, {}, middle);
        } else if (how == "asked to") {
            button->update();
        } else {
            // The whole window uncovered, as when another window above it goes away.
            shown_->form()->update();
        }
        ShownForm::settle();
        QVERIFY(log_->painted.count(button->objectName()) == 1);
        QCOMPARE(log_->painted[button->objectName()], QRegion(button->rect()));
        if (how == "pressed") {
            QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
        }
    }
};

QTEST_MAIN(tst_Repaint)
#include "tst_repaint.moc"
