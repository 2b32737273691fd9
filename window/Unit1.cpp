#include "Unit1.h"

#include "board_selection.h"
#include "lamp_geometry.h"
#include "lamp_pixmap.h"
#include "layout_fonts.h"
#include "polling.h"
#include "toggle_accessible.h"
#include "window_accessible.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <numeric>

std::uint32_t CardIndex = tarvel::NoCard;
TForm1* Form1 = nullptr;

namespace {

// The layout's fonts are sized in pixels (8 points at 96 dpi), which Designer cannot store.
constexpr int FontPixelSize = 11;

// A colour given as the toolkit's 32-bit colour value: blue, green, red from the high byte
// down. The no-colour value has all three bytes at 255 and so fills white.
constexpr QRgb fromColourValue(std::uint32_t value) {
    const auto byte = [value](int shift) {
        return static_cast<int>((value >> shift) & 0xFF);
    };
    return qRgb(byte(0), byte(8), byte(16));
}
constexpr std::uint32_t NoColourValue = 0x1FFFFFFF;
constexpr QRgb LampOnColour = qRgb(0, 128, 0);

int tagOf(const QObject* control) {
    return control->property("Tag").toInt();
}

// Marks a panel's whole area for repainting but for its push buttons. In the design's toolkit
// they are windows of their own, which the parent clips, so invalidating the panel leaves
// them as they are; Qt would repaint every child in the area, so their rectangles are taken
// out of it. The toolkit still repaints a button whenever it is uncovered, hovered or pressed.
void invalidatePanel(QWidget* panel) {
    const QList<QPushButton*> buttons =
        panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    panel->update(std::accumulate(buttons.begin(), buttons.end(), QRegion(panel->rect()),
                                  [](const QRegion& area, const QPushButton* button) {
                                      return button->isHidden() ? area : area - button->geometry();
                                  }));
}

} // namespace

TForm1::TForm1(const tarvel::Driver& driver, MessageBox showMessage, QWidget* parent)
    : QWidget(parent)
    , driver_(driver)
    , showMessage_(std::move(showMessage))
    , InputReadTimer(new QTimer(this)) {
    // Before the toggles exist, so that assistive technology never gets Qt's own for them.
    installToggleAccessible();
    installWindowAccessible();
    setupUi(this);
    applyFonts();
    // The button face as a role, not a colour, so that it follows the desktop's scheme. The
    // controls take it up as theirs, but the captions stay in the window text.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    for (QLabel* label : findChildren<QLabel*>()) {
        // Labels size themselves to their caption; the height stays as laid out.
        label->resize(label->sizeHint().width(), label->height());
        label->setForegroundRole(QPalette::WindowText);
    }

    // Timers have no place in a Designer layout, so this one is made here, off as laid out.
    InputReadTimer->setObjectName("InputReadTimer");
    InputReadTimer->setInterval(tarvel::PollInterval);

    bindEvents();
    // Centred on the screen the window will open on, frame aside.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    FormCreate();
}

void TForm1::applyFonts() {
    // Every caption is plain Latin text that the chosen font covers, so there is no need for
    // Qt to prepare fallback fonts for other scripts, a costly fontconfig search per font.
    const auto layoutFont = [](QFont font) {
        font.setFamily(tarvel::drawnFamily(font.family()));
        font.setPixelSize(FontPixelSize);
        font.setStyleStrategy(QFont::NoFontMerging);
        return font;
    };
    setFont(layoutFont(font()));
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont)) {
            control->setFont(layoutFont(control->font()));
        }
    }
    // The indicator boxes' font is white; the canvas writes the lamp's text in it.
    for (IndicatorBox* box : findChildren<IndicatorBox*>()) {
        QPalette white = box->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        box->setPalette(white);
    }
}

std::array<IndicatorBox*, tarvel::IsoInputCount> TForm1::isolatedInputLamps() const {
    return {IIPaintBox0,  IIPaintBox1,  IIPaintBox2,  IIPaintBox3, IIPaintBox4,  IIPaintBox5,
            IIPaintBox6,  IIPaintBox7,  IIPaintBox8,  IIPaintBox9, IIPaintBox10, IIPaintBox11,
            IIPaintBox12, IIPaintBox13, IIPaintBox14, IIPaintBox15};
}

std::array<IndicatorBox*, tarvel::LvttlLineCount> TForm1::lvttlLamps() const {
    return {lvttlPaintBox0, lvttlPaintBox1, lvttlPaintBox2, lvttlPaintBox3};
}

void TForm1::bindEvents() {
    connect(InputReadTimer, &QTimer::timeout, this, &TForm1::InputReadTimerTimer);
    for (QPushButton* button :
         {lvttlSetButton0, lvttlSetButton1, lvttlSetButton2, lvttlSetButton3}) {
        connect(button, &QPushButton::clicked, this, &TForm1::lvttlSetButtonClick);
    }
    for (QPushButton* button :
         {lvttlClearButton0, lvttlClearButton1, lvttlClearButton2, lvttlClearButton3}) {
        connect(button, &QPushButton::clicked, this, &TForm1::lvttlClearButtonClick);
    }
    for (QToolButton* toggle :
         {IOGroupOutputButton0, IOGroupInputButton0, IOGroupOutputButton1, IOGroupInputButton1}) {
        connect(toggle, &QToolButton::clicked, this, &TForm1::IOGroupOutputButtonClick);
    }
    for (IndicatorBox* box : isolatedInputLamps()) {
        connect(box, &IndicatorBox::paint, this, &TForm1::IIPaintBoxPaint);
    }
    for (IndicatorBox* box : lvttlLamps()) {
        connect(box, &IndicatorBox::paint, this, &TForm1::lvttlPaintBoxPaint);
    }
}

void TForm1::showModalMessage(const QString& text) {
    // Without a parent the box centres itself on the screen.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok);
    box.exec();
}

void TForm1::FormCreate() {
    const tarvel::BoardSelection selection = tarvel::selectBoard(driver_);
    if (selection.message) {
        showMessage_(QString::fromStdString(*selection.message));
    }
    CardIndex = selection.cardIndex;
    InputReadTimer->start();
}

void TForm1::InputReadTimerTimer() {
    invalidatePanel(IOGroupPanel0);
    invalidatePanel(ioGroupPanel1);
    invalidatePanel(IsolatedInputPanel);
    const tarvel::PanelState before = state_;
    tarvel::pollInputs(driver_, CardIndex, state_);
    announceLampChanges(before);
}

// The hiding that follows a close may run the event loop for longer than a tick: Wine, with
// the window managed and no window manager running, waits for one to withdraw the window. So
// the polling ends as soon as the close begins, and no read follows it.
void TForm1::closeEvent(QCloseEvent* event) {
    InputReadTimer->stop();
    QWidget::closeEvent(event);
}

bool TForm1::lampShowsOne(const QWidget& box) const {
    return lampShowsOne(state_, box);
}

bool TForm1::lampShowsOne(const tarvel::PanelState& state, const QWidget& box) const {
    const auto lvttl = lvttlLamps();
    const bool isLvttl = std::find(lvttl.begin(), lvttl.end(), &box) != lvttl.end();
    return tarvel::lampLit(isLvttl ? state.LvttlBits : state.IsoInputs, tagOf(&box));
}

// A screen reader reads a lamp when asked, from the state; it is told of the lamps whose bit
// the state's last change turned, and of no other, so that it is not flooded once a second.
void TForm1::announceLampChanges(const tarvel::PanelState& before) {
    const auto announce = [&](IndicatorBox* box) {
        const bool showsOne = lampShowsOne(state_, *box);
        if (lampShowsOne(before, *box) != showsOne) {
            // A number, as the range is numeric: on Windows the bridge then reports the
            // RangeValue pattern's value as changed.
            QAccessibleValueChangeEvent event(box, int(showsOne));
            QAccessible::updateAccessibility(&event);
        }
    };
    std::ranges::for_each(isolatedInputLamps(), announce);
    std::ranges::for_each(lvttlLamps(), announce);
}

void TForm1::driveSendersLvttlLine(tarvel::LineLevel level) {
    const tarvel::PanelState before = state_;
    tarvel::driveLvttlLine(driver_, CardIndex, state_, tagOf(sender()), level);
    announceLampChanges(before);
}

void TForm1::lvttlSetButtonClick() {
    driveSendersLvttlLine(tarvel::LineLevel::High);
}

void TForm1::lvttlClearButtonClick() {
    driveSendersLvttlLine(tarvel::LineLevel::Low);
}

void TForm1::IOGroupOutputButtonClick() {
    tarvel::writeLvttlDirections(driver_, CardIndex, IOGroupOutputButton0->isChecked(),
                                 IOGroupOutputButton1->isChecked());
}

namespace {

// The lamp's rounded rectangle in the canvas's fill, outlined in the box's shadow. It is filled
// pixel by pixel from its worked-out bands, in the screen's own pixels, so its outline stays one
// pixel wide and its corners alike at any pixel ratio.
void fillLamp(QPainter& canvas, const QWidget& box, const tarvel::LampGeometry& lamp) {
    const qreal ratio = box.devicePixelRatioF();
    const auto device = [ratio](int logical) {
        return qRound(logical * ratio);
    };
    const int ellipse = device(tarvel::LampCornerEllipse);
    const QColor fill = canvas.brush().color();
    const QColor outline = box.palette().color(QPalette::Dark);
    canvas.save();
    canvas.scale(1 / ratio, 1 / ratio);
    for (const tarvel::LampBand& band :
         tarvel::lampBands(device(lamp.left), device(lamp.top), device(lamp.right),
                           device(lamp.bottom), ellipse, ellipse)) {
        const int rows = band.bottom - band.top;
        canvas.fillRect(QRect(band.left, band.top, band.right - band.left, rows), outline);
        canvas.fillRect(QRect(band.fillLeft, band.top, band.fillRight - band.fillLeft, rows), fill);
    }
    canvas.restore();
}

// The text in the box's font colour, its whole cell the fill colour behind it, over the outline
// where they meet.
void writeLampText(QPainter& canvas, const QWidget& box, const QRect& cell, const QString& text) {
    canvas.fillRect(cell, canvas.brush().color());
    canvas.save();
    canvas.setPen(box.palette().color(QPalette::WindowText));
    canvas.drawText(cell, Qt::AlignLeft | Qt::AlignTop, text);
    canvas.restore();
}

} // namespace

// Each paint tests the box's bit in the state as it is at that moment, taking the box's Tag as
// it is then, so any repaint shows the state as it is.
void TForm1::IIPaintBoxPaint(QPainter& canvas) {
    paintIndicator(canvas, state_.IsoInputs);
}

void TForm1::lvttlPaintBoxPaint(QPainter& canvas) {
    paintIndicator(canvas, state_.LvttlBits);
}

void TForm1::paintIndicator(QPainter& canvas, std::uint32_t word) {
    const auto* box = static_cast<const QWidget*>(sender());
    if (tarvel::lampLit(word, tagOf(box))) {
        DrawIndicatorOn(canvas, *box);
    } else {
        DrawIndicatorOff(canvas, *box);
    }
}

void TForm1::DrawIndicatorOn(QPainter& canvas, const QWidget& box) {
    canvas.setBrush(QColor(LampOnColour));
    DrawIndicator(canvas, box, QStringLiteral("1"));
}

void TForm1::DrawIndicatorOff(QPainter& canvas, const QWidget& box) {
    canvas.setBrush(QColor(fromColourValue(NoColourValue)));
    DrawIndicator(canvas, box, QStringLiteral("0"));
}

void TForm1::DrawIndicator(QPainter& canvas, const QWidget& box, const QString& text) {
    tarvel::drawThroughLampCache(canvas, box, text, [&box, &text](QPainter& lamp) {
        const QFontMetrics metrics(lamp.font());
        const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
        const tarvel::LampGeometry geometry =
            tarvel::lampGeometry(box.width(), box.height(), textSize.width(), textSize.height());
        fillLamp(lamp, box, geometry);
        writeLampText(lamp, box, QRect(QPoint(geometry.textX, geometry.textY), textSize), text);
    });
}
