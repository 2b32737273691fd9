/*
 * Finds characters that a window's controls draw but that leave no visible mark. captionsOf
 * renders each captioned control into a device that stores its text runs, giving text, font and
 * baseline in window coordinates. charactersWithoutInk scales those runs to an image of the
 * window, takes the commonest colour of each run as its background, and looks for a clearly
 * different pixel in the part of each character's box that its neighbours leave free. The image
 * and the runs must come from the same layout, since the recorded positions are looked up directly
 * in the image.
 */
#include "caption_ink.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvel::testing {

namespace {

// Paints nothing; keeps each run of text with where the painter's transform puts it.
class TextRecorder : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating missing ones, which could turn text
    // into paths or pixmaps that are dropped here.
    TextRecorder()
        : QPaintEngine(AllFeatures) {}

    std::vector<DrawnText> runs;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override {
        // Only what is flagged as changed is read; the last transform stays in force for the runs
        // that follow.
        if ((state.state() & DirtyTransform) != 0) {
            transform_ = state.transform();
        }
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
        // The control's name stays empty until captionsOf fills it in.
        runs.push_back({{}, item.text(), item.font(), transform_.map(origin)});
    }

private:
    QTransform transform_;
};

// A device the size and resolution of the window, so that fonts resolve as they do on it.
class TextRecordingDevice : public QPaintDevice {
public:
    explicit TextRecordingDevice(const QWidget& window)
        : window_(window) {}

    QPaintEngine* paintEngine() const override { return &recorder; }

    // Mutable because paintEngine is const but has to hand out a pointer that can be written
    // through.
    mutable TextRecorder recorder;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return window_.width();
        case PdmHeight:
            return window_.height();
        case PdmWidthMM:
            return window_.widthMM();
        case PdmHeightMM:
            return window_.heightMM();
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
            return window_.logicalDpiX();
        case PdmDpiY:
            return window_.logicalDpiY();
        case PdmPhysicalDpiX:
            return window_.physicalDpiX();
        case PdmPhysicalDpiY:
            return window_.physicalDpiY();
        // A ratio of 1 keeps recorded positions in device-independent pixels; charactersWithoutInk
        // applies the image's ratio later.
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget& window_;
};

bool hasCaption(const QWidget* control) {
    return qobject_cast<const QLabel*>(control) != nullptr ||
           qobject_cast<const QAbstractButton*>(control) != nullptr ||
           qobject_cast<const QGroupBox*>(control) != nullptr;
}

// Runs from 0 for equal colours to 765 between black and white; alpha is left out.
int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// An ink pixel differs from the colour behind the text by more than antialiasing's faintest
// fringe.
constexpr int InkDistance = 96;

// Rounds outwards, so a pixel that is only partly covered still counts. QRect's corners are
// inclusive, hence the minus 1: from 1.2 to 3.4 at a ratio of 2 gives 2.4 to 6.8, which is columns
// 2 to 6.
QRect devicePixels(const QRectF& box, qreal ratio) {
    const int left = static_cast<int>(std::floor(box.left() * ratio));
    const int top = static_cast<int>(std::floor(box.top() * ratio));
    const int right = static_cast<int>(std::ceil(box.right() * ratio));
    const int bottom = static_cast<int>(std::ceil(box.bottom() * ratio));
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

// The colour most of a run's box shows: what the text is drawn on.
QRgb backgroundOf(const QImage& image, const QRect& box) {
    std::map<QRgb, int> counts;
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // A box wholly outside the image has no pixels to count, so black stands in.
    return most == counts.end() ? qRgb(0, 0, 0) : most->first;
}

// One pixel is enough. A box outside the image leaves nothing to loop over and so has no ink.
bool hasInk(const QImage& image, const QRect& box, QRgb background) {
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (distance(image.pixel(x, y), background) > InkDistance) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::vector<DrawnText> captionsOf(QWidget& window) {
    std::vector<DrawnText> captions;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!hasCaption(control) || !control->isVisibleTo(&window)) {
            continue;
        }
        TextRecordingDevice device(window);
        // The offset puts the control where it sits in the window, so its runs are recorded in
        // window coordinates.
        control->render(&device, control->mapTo(&window, QPoint(0, 0)));
        for (DrawnText& run : device.recorder.runs) {
            run.control = control->objectName();
            captions.push_back(std::move(run));
        }
    }
    return captions;
}

QStringList charactersWithoutInk(const QImage& window, const std::vector<DrawnText>& captions) {
    // One format without alpha, so that equal colours compare and count as equal.
    const QImage image = window.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = window.devicePixelRatio();
    QStringList missing;
    for (const DrawnText& run : captions) {
        const QFontMetricsF metrics(run.font);
        // The origin lies on the baseline, so the box starts one ascent above it.
        const QRectF runBox(run.origin.x(), run.origin.y() - metrics.ascent(),
                            metrics.horizontalAdvance(run.text), metrics.height());
        const QRgb background = backgroundOf(image, devicePixels(runBox, ratio));

        // Each character's ink box, from its pen position in the run.
        std::vector<QRectF> boxes;
        // All boxes are worked out first, because trimming one needs the box of the character
        // after it.
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            const qreal pen = run.origin.x() + metrics.horizontalAdvance(run.text.left(i));
            boxes.push_back(metrics.boundingRect(run.text[i]).translated(pen, run.origin.y()));
        }
        for (qsizetype i = 0; i < run.text.size(); ++i) {
            if (run.text[i].isSpace()) {
                continue;
            }
            // Only the part of the box that no neighbour's box reaches into is its own.
            QRectF own = boxes[i];
            // With boxes from 10 to 17 and 15 to 22, the first keeps 10 to 15 and the second 17 to
            // 22; ink between 15 and 17 could be either's. Spaces draw nothing, so they take
            // nothing away.
            if (i > 0 && !run.text[i - 1].isSpace()) {
                own.setLeft(std::max(own.left(), boxes[i - 1].right()));
            }
            if (i + 1 < run.text.size() && !run.text[i + 1].isSpace()) {
                own.setRight(std::min(own.right(), boxes[i + 1].left()));
            }
            // Where the neighbours cover the whole box, nothing is left to test, so the full box
            // is used and their ink may count.
            if (own.width() <= 0) {
                own = boxes[i];
            }
            if (!hasInk(image, devicePixels(own, ratio), background)) {
                missing << QStringLiteral(
                               "%1: '%2', character %3 of \"%4\" (%5 %6 px), left no ink")
                               .arg(run.control, run.text[i])
                               .arg(i + 1)
                               .arg(run.text, QFontInfo(run.font).family())
                               .arg(run.font.pixelSize());
            }
        }
    }
    return missing;
}

} // namespace tarvel::testing
