#include "pixel_cache.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t KeptLooks = 2;

// Whether a widget that does not fill its background paints nothing of its own over the part
// `area` of it: a bare widget paints nothing, a frame of the plain shapes only its line.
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

// Whether a sibling stacked below `widget` reaches into `area`, in their parent's coordinates:
// it would show through.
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

std::optional<QColor> plainColour(const QBrush& brush) {
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) {
        return std::nullopt;
    }
    return brush.color();
}

// The one plain colour that lies under the whole control, if that is all that does: the
// control's own fill or the first fill among the widgets it sits in, with nothing between that
// paints there. A widget that fills its background is taken to paint nothing more under its
// children.
std::optional<QColor> background(const QWidget& control) {
    if (!qApp->styleSheet().isEmpty()) {
        return std::nullopt;
    }
    QRect area = control.rect();
    for (const QWidget* widget = &control;; widget = widget->parentWidget()) {
        if (!widget->styleSheet().isEmpty() || widget->graphicsEffect() != nullptr ||
            widget->testAttribute(Qt::WA_NoSystemBackground)) {
            return std::nullopt;
        }
        if (widget->isWindow()) {
            // Filled with its window colour, or with its background where it fills that.
            if (widget->testAttribute(Qt::WA_TranslucentBackground)) {
                return std::nullopt;
            }
            return plainColour(widget->palette().brush(
                widget->autoFillBackground() ? widget->backgroundRole() : QPalette::Window));
        }
        if (widget->autoFillBackground()) {
            return plainColour(widget->palette().brush(widget->backgroundRole()));
        }
        if (widget != &control && !paintsNothingOver(*widget, area)) {
            return std::nullopt;
        }
        area.translate(widget->pos());
        if (coveredBelow(*widget, area)) {
            return std::nullopt;
        }
    }
}

// Whether pixels copied through this painter come out as drawing straight would. Only on
// pixels: a printer, a PDF or anything else that records shapes and text keeps them. And only
// where they line up with the device's: drawing places glyphs and shapes on whole device pixels
// from the control's corner, and where that corner is not on a whole pixel (a control at an odd
// position at a ratio of 1.5) the two can round apart.
bool copiesExactly(const QPainter& painter, qreal ratio) {
    if (painter.paintEngine()->type() != QPaintEngine::Raster) {
        return false;
    }
    const QTransform toDevice = painter.deviceTransform();
    return toDevice.type() <= QTransform::TxScale && toDevice.m11() == ratio &&
           toDevice.m22() == ratio && toDevice.dx() == std::floor(toDevice.dx()) &&
           toDevice.dy() == std::floor(toDevice.dy());
}

// Whether every pixel is either left alone or painted over whole. Copied over what lies under
// the control, such pixels come out as painting straight onto it would; a pixel painted only in
// part would be blended twice.
bool paintedWhole(const QImage& pixels) {
    const auto* first = reinterpret_cast<const QRgb*>(pixels.constBits());
    return std::all_of(first, first + pixels.sizeInBytes() / sizeof(QRgb),
                       [](QRgb pixel) { return qAlpha(pixel) == 0 || qAlpha(pixel) == 255; });
}

} // namespace

PixelCache::PixelCache(QWidget* control, KeyOf keyOf)
    : QObject(control)
    , control_(control)
    , keyOf_(std::move(keyOf)) {
    control->installEventFilter(this);
}

bool PixelCache::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        return !rendering_ && paintKept();
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
    case QEvent::StyleAnimationUpdate:
        kept_.clear();
        break;
    default:
        break;
    }
    return false;
}

const PixelCache::Kept* PixelCache::find(const Key& key, const std::optional<QColor>& ground,
                                         qreal ratio) const {
    const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& kept) {
        return kept.key == key && kept.ratio == ratio && kept.size == control_->size() &&
               (!kept.background || kept.background == ground);
    });
    return found == kept_.end() ? nullptr : &*found;
}

// Copies the pixels kept for the control as it is now, if there are any; otherwise leaves the
// paint to the control and keeps what it draws once the paint is over, as a control cannot be
// rendered while it is being painted.
bool PixelCache::paintKept() {
    QPainter painter(control_);
    const std::optional<Key> now = keyOf_();
    const qreal ratio = control_->devicePixelRatioF();
    if (!now || !copiesExactly(painter, ratio)) {
        return false;
    }
    // Only what blends into its background is kept drawn on it.
    const std::optional<QColor> ground = blends_ ? background(*control_) : std::nullopt;
    if (const Kept* kept = find(*now, ground, ratio); kept != nullptr) {
        painter.drawImage(QPointF(0, 0), kept->pixels);
        return true;
    }
    if (!keepQueued_ && (ground || !blends_)) {
        keepQueued_ = true;
        QMetaObject::invokeMethod(this, &PixelCache::keep, Qt::QueuedConnection);
    }
    return false;
}

void PixelCache::keep() {
    keepQueued_ = false;
    const std::optional<Key> now = keyOf_();
    const qreal ratio = control_->devicePixelRatioF();
    if (!now || control_->size().isEmpty() ||
        find(*now, blends_ ? background(*control_) : std::nullopt, ratio) != nullptr) {
        return;
    }
    Kept made{*now, std::nullopt, control_->size(), ratio, QImage()};
    const auto render = [&](const QColor& ground) {
        // Whole pixels enough to cover the control where its size in pixels is not whole.
        made.pixels = QImage(
            int(std::ceil(made.size.width() * ratio)), int(std::ceil(made.size.height() * ratio)),
            ground.alpha() == 0 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        made.pixels.setDevicePixelRatio(ratio);
        made.pixels.fill(ground);
        rendering_ = true;
        control_->render(&made.pixels, QPoint(), QRegion(), QWidget::RenderFlags());
        rendering_ = false;
    };
    if (!blends_) {
        render(Qt::transparent);
        blends_ = !paintedWhole(made.pixels);
    }
    if (blends_) {
        made.background = background(*control_);
        if (!made.background) {
            return;
        }
        render(*made.background);
    }
    kept_.insert(kept_.begin(), std::move(made));
    if (kept_.size() > KeptLooks) {
        kept_.pop_back();
    }
}
