#include "static_text_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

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
    painter.setPen(palette().color(foregroundRole()));
    // Where QLabel's one line of text goes: its cell, ascent plus descent high, centred
    // in the label's height without rounding.
    const QFontMetricsF metrics(font());
    const qreal top = (height() - (metrics.ascent() + metrics.descent())) / 2;
    painter.drawStaticText(QPointF(0, top), layout_);
}
