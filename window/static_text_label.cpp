#include "static_text_label.h"

#include "kept_pixels.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

StaticTextLabel::StaticTextLabel(QWidget* parent)
    : QLabel(parent) {
    layout_.setTextFormat(Qt::PlainText);
}

bool StaticTextLabel::drawsPlainLine() const {
    const bool plain = textFormat() == Qt::PlainText ||
                       (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    // A buddy makes "&" a mnemonic; a frame, margin or indent moves the text.
    return plain && isEnabled() && buddy() == nullptr && !wordWrap() && frameWidth() == 0 &&
           margin() == 0 && indent() <= 0 && alignment() == (Qt::AlignLeft | Qt::AlignVCenter) &&
           layoutDirection() == Qt::LeftToRight && !text().contains(QLatin1Char('\n'));
}

namespace {

// Whether a widget that does not fill its background paints nothing of its own over the
// part `area` of it: a bare widget paints nothing, a frame of the plain shapes only its line.
bool paintsNothingOver(const QWidget& widget, const QRect& area) {
    const QMetaObject* type = widget.metaObject();
    if (type == &QWidget::staticMetaObject) {
        return true;
    }
    if (type != &QFrame::staticMetaObject) {
        return false;
    }
    const auto& frame = static_cast<const QFrame&>(widget);
    switch (frame.frameShape()) {
    case QFrame::NoFrame:
    case QFrame::Box:
    case QFrame::Panel:
    case QFrame::WinPanel:
        break;
    default: // the style's panels may fill, and lines are drawn across the middle
        return false;
    }
    const int line = frame.frameWidth();
    return frame.frameRect().adjusted(line, line, -line, -line).contains(area);
}

// Whether a sibling stacked below `widget` reaches into `area`, in their parent's
// coordinates: it would show through.
bool coveredBelow(const QWidget& widget, const QRect& area) {
    for (const QObject* child : widget.parentWidget()->children()) {
        if (child == &widget) {
            return false;
        }
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling != nullptr && !sibling->isWindow() && !sibling->isHidden() &&
            sibling->geometry().intersects(area)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The one colour that lies under the whole label, if that is all that does: the label's own
// fill or the first fill among the widgets it sits in, with nothing between that paints.
// The filling widget is taken to paint nothing more under its children; the form does not.
std::optional<QColor> StaticTextLabel::plainGround() const {
    if (!qApp->styleSheet().isEmpty()) {
        return std::nullopt;
    }
    QRect area = rect();
    for (const QWidget* widget = this;; widget = widget->parentWidget()) {
        if (!widget->styleSheet().isEmpty() || widget->graphicsEffect() != nullptr) {
            return std::nullopt;
        }
        const bool window = widget->isWindow();
        if (window && widget->testAttribute(Qt::WA_TranslucentBackground)) {
            return std::nullopt;
        }
        // A window is filled with its background unless it asks not to be.
        if (widget->autoFillBackground() ||
            (window && !widget->testAttribute(Qt::WA_NoSystemBackground))) {
            const QBrush& brush = widget->palette().brush(widget->backgroundRole());
            if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) {
                return std::nullopt;
            }
            return brush.color();
        }
        if (window || (widget != this && !paintsNothingOver(*widget, area))) {
            return std::nullopt;
        }
        area.translate(widget->pos());
        if (coveredBelow(*widget, area)) {
            return std::nullopt;
        }
    }
}

void StaticTextLabel::drawCaption(QPainter& painter) const {
    painter.setPen(palette().color(foregroundRole()));
    // Where QLabel's one line of text goes: its cell, ascent plus descent high, centred
    // in the label's height without rounding.
    const QFontMetricsF metrics(font());
    const qreal top = (height() - (metrics.ascent() + metrics.descent())) / 2;
    painter.drawStaticText(QPointF(0, top), layout_);
}

void StaticTextLabel::paintEvent(QPaintEvent* event) {
    // A label shows a text or a picture, pixmap or movie, never two: setting one clears the
    // others. So a label with a text has nothing else to draw.
    if (text().isEmpty() || !drawsPlainLine()) {
        QLabel::paintEvent(event);
        return;
    }
    if (text() != laidOutText_) {
        laidOutText_ = text();
        layout_.setText(laidOutText_);
    }
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const std::optional<QColor> ground =
        tarvel::copiesExactly(painter, ratio) ? plainGround() : std::nullopt;
    if (!ground) {
        drawCaption(painter);
        return;
    }
    const Look look{.text = laidOutText_,
                    .font = font(),
                    .dpi = logicalDpiY(),
                    .size = size(),
                    .ratio = ratio,
                    .ink = palette().color(foregroundRole()),
                    .ground = *ground,
                    .alignment = alignment()};
    if (pixels_.isNull() || look != pixelsLook_) {
        // Whole pixels enough to cover the label where its size in pixels is not whole.
        const QSize pixelSize(int(std::ceil(look.size.width() * ratio)),
                              int(std::ceil(look.size.height() * ratio)));
        pixels_ = QImage(pixelSize, QImage::Format_RGB32);
        pixels_.setDevicePixelRatio(look.ratio);
        // A font sized in points takes its size in pixels from the device.
        const int dotsPerMetre = qRound(look.dpi / 0.0254);
        pixels_.setDotsPerMeterX(dotsPerMetre);
        pixels_.setDotsPerMeterY(dotsPerMetre);
        pixels_.fill(look.ground);
        QPainter onPixels(&pixels_);
        onPixels.setFont(look.font);
        drawCaption(onPixels);
        pixelsLook_ = look;
    }
    painter.drawImage(QPointF(0, 0), pixels_);
}
