// A StaticTextLabel must look exactly like the QLabel it stands for: same glyphs, same place,
// same colour, in every font and caption the window uses, and again after its caption or
// font changes.
#include "Unit1.h"

#include "fake_board.h"
#include "static_text_label.h"

#include <QLabel>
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

} // namespace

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

private slots:
    void initTestCase() {
        form_ = std::make_unique<TForm1>(board_.driver(), [](const QString&) {});
    }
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
