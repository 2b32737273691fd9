// A StaticTextLabel must look exactly like the QLabel it stands for: same glyphs, same place,
// same colour, in every font and caption the window uses, and again after its caption or
// font changes. In the window it keeps its finished pixels; they must follow every change
// of what they were drawn from, and of what lies under the label.
#include "Unit1.h"

#include "fake_board.h"
#include "static_text_label.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QTest>

namespace {

// What a label of this text, font, palette and size looks like on screen.
template <typename Label>
QImage lookOf(const QLabel& model, const QString& text, const QFont& font) {
    Label label;
    label.setText(text);
    label.setFont(font);
    label.setPalette(model.palette());
    label.setAutoFillBackground(true);
    label.resize(label.sizeHint().width() + 4, model.height());
    return label.grab().toImage();
}

// What is changed in the window, after it has been shown as laid out.
enum class Change {
    Caption,
    Font,
    Height,
    WindowColour, // the form's, which it fills under its panels
    TextColour,
    LabelWindowColour, // the label's own, which it does not fill
    PanelFill,         // the panel fills itself in a colour of its own
    PanelGradient,
    PanelStyleSheet,
    BoxBelow,  // a control stacked below the label is moved under it
    WiderEdge, // the panel's raised edge is made wide enough to reach under the label
};

void apply(Change change, TForm1& form, QLabel& label) {
    const auto recolour = [](QWidget& widget, QPalette::ColorRole role, const QBrush& brush) {
        QPalette palette = widget.palette();
        palette.setBrush(role, brush);
        widget.setPalette(palette);
    };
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
    case Change::WindowColour:
        recolour(form, QPalette::Window, QColor(0x30, 0x60, 0x90));
        break;
    case Change::TextColour:
        recolour(form, QPalette::WindowText, QColor(0xc0, 0x20, 0x20));
        break;
    case Change::LabelWindowColour:
        recolour(label, QPalette::Window, QColor(0x20, 0xa0, 0x40));
        break;
    case Change::PanelFill:
        recolour(panel, QPalette::Window, QColor(0xff, 0xf0, 0xa0));
        panel.setAutoFillBackground(true);
        break;
    case Change::PanelGradient: {
        QLinearGradient gradient(0, 0, panel.width(), panel.height());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::darkBlue);
        recolour(panel, QPalette::Window, gradient);
        panel.setAutoFillBackground(true);
        break;
    }
    case Change::PanelStyleSheet:
        panel.setStyleSheet(QString("#%1 { background-color: #c8e6ff; }").arg(panel.objectName()));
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

} // namespace

Q_DECLARE_METATYPE(Change)

class tst_StaticTextLabel : public QObject {
    Q_OBJECT

    tarvel::testing::FakeBoard board_;
    std::unique_ptr<TForm1> form_;

    const QLabel& windowLabel(const QString& name) {
        const auto* label = form_->findChild<QLabel*>(name);
        if (label == nullptr) {
            qFatal("no label %s", qPrintable(name));
        }
        return *label;
    }

    void openWindow() {
        form_.reset();
        form_ = std::make_unique<TForm1>(board_.driver(), [](const QString&) {});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    // The part of the window the label covers, the window drawn whole, so that the label
    // sits at its own place in the window's pixels.
    QImage inWindowUnder(const QLabel& label) {
        const QImage window = form_->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const QRectF area(label.mapTo(form_.get(), QPoint(0, 0)), label.size());
        const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toRect();
        if (!window.rect().contains(pixels)) {
            qFatal("%s lies outside the window", qPrintable(label.objectName()));
        }
        return window.copy(pixels);
    }

private slots:
    void initTestCase() { openWindow(); }
    void cleanupTestCase() { form_.reset(); }

    void theWindowsLabelsAreStaticTextLabels() {
        const QList<QLabel*> labels = form_->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 23);
        for (QLabel* label : labels) {
            QVERIFY2(dynamic_cast<StaticTextLabel*>(label) != nullptr,
                     qPrintable(label->objectName()));
        }
    }

    void drawsWhatQLabelDraws_data() {
        QTest::addColumn<QString>("name");
        for (const QLabel* label : form_->findChildren<QLabel*>()) {
            QTest::newRow(qPrintable(label->objectName())) << label->objectName();
        }
    }
    void drawsWhatQLabelDraws() {
        QFETCH(QString, name);
        const QLabel& model = windowLabel(name);
        const QImage expected = lookOf<QLabel>(model, model.text(), model.font());
        QCOMPARE(lookOf<StaticTextLabel>(model, model.text(), model.font()), expected);
    }

    // The same comparison after the caption and then the font of a shown label change.
    void followsANewCaptionAndFont() {
        const QLabel& model = windowLabel("IsoInABPin0");
        StaticTextLabel label;
        label.setText(model.text());
        label.setFont(model.font());
        label.setPalette(model.palette());
        label.setAutoFillBackground(true);
        label.resize(160, model.height());
        label.grab(); // lays out the first caption

        label.setText("IN 99 [pins 8 & 27]");
        QLabel twin;
        twin.setText(label.text());
        twin.setFont(label.font());
        twin.setPalette(label.palette());
        twin.setAutoFillBackground(true);
        twin.resize(label.size());
        QCOMPARE(label.grab().toImage(), twin.grab().toImage());

        QFont bold = label.font();
        bold.setBold(true);
        label.setFont(bold);
        twin.setFont(bold);
        QCOMPARE(label.grab().toImage(), twin.grab().toImage());
    }

    // Where QLabel does more than one plain line, it paints as QLabel.
    void leavesOtherLabelsToQLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("alignment");
        QTest::newRow("rich text")
            << "<b>IN</b> 0" << true << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("two lines")
            << "IN 0\npins 8" << true << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("disabled") << "IN 0 [pins 8 & 27]" << false
                                  << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("centred") << "IN 0 [pins 8 & 27]" << true << int(Qt::AlignCenter);
    }
    void aPictureIsLeftToQLabel() {
        QPixmap picture(20, 10);
        picture.fill(Qt::red);
        const auto look = [&](QLabel& label) {
            label.setText("IN 0");
            label.setPixmap(picture);
            label.resize(40, 20);
            return label.grab().toImage();
        };
        QLabel plain;
        StaticTextLabel fast;
        QCOMPARE(look(fast), look(plain));
        QCOMPARE(look(fast).pixelColor(5, 10), QColor(Qt::red));
    }

    // In the window as shown, then after each list of changes: what the label shows is what a
    // QLabel of the same caption and font in its place shows.
    void showsWhatAQLabelInItsPlaceShows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<Change>>("changes");
        openWindow();
        for (const QLabel* label : form_->findChildren<QLabel*>()) {
            QTest::newRow(qPrintable(label->objectName()))
                << label->objectName() << QList<Change>{};
        }
        const std::pair<const char*, QList<Change>> changes[] = {
            {"caption", {Change::Caption}},
            {"font", {Change::Font}},
            {"height", {Change::Height}},
            {"window colour", {Change::WindowColour}},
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
                QTest::addRow("%s, %s", name, what) << QString(name) << steps;
            }
        }
        QTest::addRow("ioGroupCaption0, caption") << "ioGroupCaption0" << QList{Change::Caption};
        QTest::addRow("IsoInCaption, font") << "IsoInCaption" << QList{Change::Font};
    }
    void showsWhatAQLabelInItsPlaceShows() {
        QFETCH(QString, name);
        QFETCH(QList<Change>, changes);
        openWindow();
        auto* label = form_->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        inWindowUnder(*label); // drawn once as laid out

        for (const Change change : changes) {
            apply(change, *form_, *label);
        }
        const QImage shown = inWindowUnder(*label);

        auto* plain = new QLabel(label->text(), label->parentWidget());
        plain->setFont(label->font());
        plain->setPalette(label->palette());
        plain->setGeometry(label->geometry());
        label->hide();
        plain->show();
        QCOMPARE(shown, inWindowUnder(*plain));
    }

    void leavesOtherLabelsToQLabel() {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(int, alignment);
        const QLabel& model = windowLabel("IsoInABPin0");
        const auto look = [&](QLabel& label) {
            label.setText(text);
            label.setFont(model.font());
            label.setEnabled(enabled);
            label.setAlignment(Qt::Alignment(alignment));
            label.setAutoFillBackground(true);
            label.resize(160, 40);
            return label.grab().toImage();
        };
        QLabel plain;
        StaticTextLabel fast;
        QCOMPARE(look(fast), look(plain));
    }
};

QTEST_MAIN(tst_StaticTextLabel)
#include "tst_static_text_label.moc"
