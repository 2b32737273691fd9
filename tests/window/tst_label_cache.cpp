// A label that keeps its pixels must look exactly like a QLabel without: same glyphs, same
// place, same colour, in every font and caption the window uses and in whatever else a label
// can show, and again after its caption or font changes. In the window its kept pixels must
// follow every change of what they were drawn from, of what lies under the label and of the
// desktop's look, both in the paint right after the change and once the new pixels are kept.
// Runs at any device pixel ratio; the test command runs it at 1, 1.5 and 2.
#include "control_caches.h"
#include "desktop_change.h"
#include "shown_form.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QTest>

#include <memory>

using tarvel::testing::DesktopChange;
using tarvel::testing::DesktopLook;
using tarvel::testing::ShownForm;

namespace {

// What a label shows as it is painted now, and once it has kept its pixels.
QList<QImage> looksOf(QWidget& label) {
    const QImage first = label.grab().toImage();
    ShownForm::settle();
    return {first, label.grab().toImage()};
}

// What is changed in the window, after it has been shown as laid out.
enum class Change {
    Caption,
    Font,
    Height,
    Alignment,
    Margin,
    Frame,
    OtherFrame, // of the same width
    Disabled,
    ButtonFace, // the form's, which it fills under its panels
    TextColour,
    LabelWindowColour, // the label's own, which it does not fill
    PanelFill,         // the panel fills itself in a colour of its own
    PanelGradient,
    PanelStyleSheet,
    BoxBelow,  // a control stacked below the label is moved under it
    WiderEdge, // the panel's raised edge is made wide enough to reach under the label
};

} // namespace

Q_DECLARE_METATYPE(Change)

class tst_LabelCache : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownForm> shown_;

    QLabel& windowLabel(const QString& name) const { return *shown_->control<QLabel>(name); }

    // The part of the window the label covers, the window drawn whole, so that the label
    // sits at its own place in the window's pixels.
    QImage inWindowUnder(const QLabel& label) const {
        TForm1& form = *shown_->form();
        const QImage window = form.grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const QRectF area(label.mapTo(&form, QPoint(0, 0)), label.size());
        const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toRect();
        if (!window.rect().contains(pixels)) {
            qFatal("%s lies outside the window", qPrintable(label.objectName()));
        }
        return window.copy(pixels);
    }

    void apply(Change change, QLabel& label) {
        const auto recolour = [](QWidget& widget, QPalette::ColorRole role, const QBrush& brush) {
            QPalette palette = widget.palette();
            palette.setBrush(role, brush);
            widget.setPalette(palette);
        };
        TForm1& form = *shown_->form();
        QWidget& panel = *label.parentWidget();
        switch (change) {
        case Change::Caption:
            label.setText("IN 99 [pins 8 & 27]");
            break;
        case Change::Font: {
            QFont font = label.font();
            font.setBold(!font.bold());
            font.setPixelSize(font.pixelSize() + 1);
            label.setFont(font);
            break;
        }
        case Change::Height:
            label.resize(label.width(), label.height() + 5);
            break;
        case Change::Alignment:
            label.setAlignment(Qt::AlignRight | Qt::AlignTop);
            break;
        case Change::Margin:
            label.setMargin(2);
            break;
        case Change::Frame:
            label.setFrameStyle(QFrame::Box | QFrame::Plain);
            break;
        case Change::OtherFrame:
            label.setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
        case Change::Disabled:
            label.setEnabled(false);
            break;
        case Change::ButtonFace:
            recolour(form, QPalette::Button, QColor(0x30, 0x60, 0x90));
            break;
        case Change::TextColour:
            recolour(form, QPalette::WindowText, QColor(0xc0, 0x20, 0x20));
            break;
        case Change::LabelWindowColour:
            recolour(label, QPalette::Window, QColor(0x20, 0xa0, 0x40));
            break;
        case Change::PanelFill:
            recolour(panel, panel.backgroundRole(), QColor(0xff, 0xf0, 0xa0));
            panel.setAutoFillBackground(true);
            break;
        case Change::PanelGradient: {
            QLinearGradient gradient(0, 0, panel.width(), panel.height());
            gradient.setColorAt(0, Qt::white);
            gradient.setColorAt(1, Qt::darkBlue);
            recolour(panel, panel.backgroundRole(), gradient);
            panel.setAutoFillBackground(true);
            break;
        }
        case Change::PanelStyleSheet:
            panel.setStyleSheet(
                QString("#%1 { background-color: #c8e6ff; }").arg(panel.objectName()));
            break;
        case Change::BoxBelow: {
            QWidget* below = nullptr;
            for (QObject* child : panel.children()) {
                if (child == &label) {
                    break;
                }
                if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr) {
                    below = widget;
                }
            }
            if (below == nullptr) {
                qFatal("nothing below %s", qPrintable(label.objectName()));
            }
            below->move(label.x() + label.width() / 3, label.y() - 2);
            break;
        }
        case Change::WiderEdge:
            static_cast<QFrame&>(panel).setLineWidth(label.x() + 2);
            break;
        }
    }

private slots:
    void init() { shown_ = std::make_unique<ShownForm>(); }
    void cleanup() { shown_.reset(); }

    // On its own, in every caption and font of the window and in whatever else it can show.
    void drawsWhatQLabelDraws_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("picture");
        const ShownForm shown;
        const auto plainLine = int(Qt::AlignLeft | Qt::AlignVCenter);
        for (const QLabel* label : shown.form()->findChildren<QLabel*>()) {
            QTest::newRow(qPrintable(label->objectName()))
                << label->text() << label->font() << true << plainLine << false;
        }
        const QFont font = shown.control<QLabel>("IsoInABPin0")->font();
        QTest::newRow("rich text") << "<b>IN</b> 0" << font << true << plainLine << false;
        QTest::newRow("two lines") << "IN 0\npins 8" << font << true << plainLine << false;
        QTest::newRow("disabled") << "IN 0 [pins 8 & 27]" << font << false << plainLine << false;
        QTest::newRow("centred") << "IN 0 [pins 8 & 27]" << font << true << int(Qt::AlignCenter)
                                 << false;
        QTest::newRow("picture") << "IN 0" << font << true << plainLine << true;
    }
    void drawsWhatQLabelDraws() {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(bool, enabled);
        QFETCH(int, alignment);
        QFETCH(bool, picture);
        const auto makeUp = [&](QLabel& label) {
            label.setText(text);
            if (picture) {
                QPixmap red(20, 10);
                red.fill(Qt::red);
                label.setPixmap(red);
            }
            label.setFont(font);
            label.setEnabled(enabled);
            label.setAlignment(Qt::Alignment(alignment));
            label.setAutoFillBackground(true);
            label.resize(label.sizeHint().width() + 4, 40);
        };
        QLabel plain;
        makeUp(plain);
        QLabel kept;
        cacheLabel(kept);
        makeUp(kept);
        const QImage expected = plain.grab().toImage();
        if (picture) {
            QCOMPARE(expected.pixelColor(QPoint(5, 20) * expected.devicePixelRatio()),
                     QColor(Qt::red));
        }
        const QList<QImage> looks = looksOf(kept);
        QCOMPARE(looks[0], expected);
        QCOMPARE(looks[1], expected);
    }

    // The same comparison after the caption and then the font of a label change.
    void followsANewCaptionAndFont() {
        const QLabel& model = windowLabel("IsoInABPin0");
        QLabel plain;
        QLabel kept;
        cacheLabel(kept);
        for (QLabel* label : {&plain, &kept}) {
            label->setText(model.text());
            label->setFont(model.font());
            label->setPalette(model.palette());
            label->setAutoFillBackground(true);
            label->resize(160, model.height());
        }
        looksOf(kept); // the first caption kept

        for (QLabel* label : {&plain, &kept}) {
            label->setText("IN 99 [pins 8 & 27]");
        }
        QImage expected = plain.grab().toImage();
        QList<QImage> looks = looksOf(kept);
        QCOMPARE(looks[0], expected);
        QCOMPARE(looks[1], expected);

        for (QLabel* label : {&plain, &kept}) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        expected = plain.grab().toImage();
        looks = looksOf(kept);
        QCOMPARE(looks[0], expected);
        QCOMPARE(looks[1], expected);
    }

    // In the window as shown, then after each list of changes: what the label shows is what a
    // QLabel of the same caption and font in its place shows.
    void showsWhatAQLabelInItsPlaceShows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<Change>>("changes");
        QTest::addColumn<DesktopLook>("desktop");
        const ShownForm shown;
        for (const QLabel* label : shown.form()->findChildren<QLabel*>()) {
            QTest::newRow(qPrintable(label->objectName()))
                << label->objectName() << QList<Change>{} << DesktopLook::Unchanged;
        }
        const std::pair<const char*, QList<Change>> changes[] = {
            {"caption", {Change::Caption}},
            {"font", {Change::Font}},
            {"height", {Change::Height}},
            {"alignment", {Change::Alignment}},
            {"margin", {Change::Margin}},
            {"frame", {Change::Frame}},
            {"frame, then another as wide", {Change::Frame, Change::OtherFrame}},
            {"disabled", {Change::Disabled}},
            {"button face", {Change::ButtonFace}},
            {"text colour", {Change::TextColour}},
            {"label's own window colour", {Change::LabelWindowColour}},
            {"label's own window colour, then caption",
             {Change::LabelWindowColour, Change::Caption}},
            {"panel filled in its own colour", {Change::PanelFill}},
            {"panel filled with a gradient", {Change::PanelGradient}},
            {"panel with a style sheet", {Change::PanelStyleSheet}},
            {"a control below it moved under it", {Change::BoxBelow}},
            {"the panel's edge widened under it", {Change::WiderEdge}},
        };
        for (const char* name : {"IsoInABPin0", "lvttlPinLabel1"}) {
            for (const auto& [what, steps] : changes) {
                QTest::addRow("%s, %s", name, what)
                    << QString(name) << steps << DesktopLook::Unchanged;
            }
            for (const auto& [what, look] : tarvel::testing::DesktopLooks) {
                QTest::addRow("%s, %s", name, what) << QString(name) << QList<Change>{} << look;
            }
        }
        QTest::addRow("ioGroupCaption0, caption")
            << "ioGroupCaption0" << QList{Change::Caption} << DesktopLook::Unchanged;
        QTest::addRow("IsoInCaption, font")
            << "IsoInCaption" << QList{Change::Font} << DesktopLook::Unchanged;
    }
    void showsWhatAQLabelInItsPlaceShows() {
        QFETCH(QString, name);
        QFETCH(QList<Change>, changes);
        QFETCH(DesktopLook, desktop);
        QLabel& label = windowLabel(name);
        ShownForm::settle(); // kept as laid out
        for (qsizetype step = 0; step < changes.size(); ++step) {
            if (step > 0) {
                // Each look painted and kept before the next change.
                inWindowUnder(label);
                ShownForm::settle();
            }
            apply(changes[step], label);
        }
        const DesktopChange changed(desktop);
        const QImage rightAfter = inWindowUnder(label);
        ShownForm::settle();
        const QImage kept = inWindowUnder(label);

        auto* plain = new QLabel(label.text(), label.parentWidget());
        plain->setFont(label.font());
        plain->setPalette(label.palette());
        plain->setAlignment(label.alignment());
        plain->setMargin(label.margin());
        plain->setFrameStyle(label.frameStyle());
        plain->setForegroundRole(label.foregroundRole());
        plain->setEnabled(label.isEnabled());
        plain->setGeometry(label.geometry());
        label.hide();
        plain->show();
        const QImage expected = inWindowUnder(*plain);
        QCOMPARE(rightAfter, expected);
        QCOMPARE(kept, expected);
    }
};

QTEST_MAIN(tst_LabelCache)
#include "tst_label_cache.moc"
