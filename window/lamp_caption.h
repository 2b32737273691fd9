// The two texts a lamp shows, "0" and "1", measured and laid out once for the font they are
// drawn in rather than on every paint. Drawn from here a caption looks exactly as
// QPainter::drawText(cell, Qt::AlignLeft | Qt::AlignTop, text) draws it in its measured cell.
#pragma once

#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>

#include <deque>

class QPainter;

class LampCaptions {
public:
    struct Caption {
        QString text;
        // As QFontMetrics measures the text: advance width and font height.
        int width = 0;
        int height = 0;
        QStaticText layout;
        // drawText clips to the cell where the laid-out line does not fit in it.
        bool clipped = false;
    };

    // text measured and laid out in font; the same object until the font changes.
    const Caption& caption(const QFont& font, const QString& text);

    // Draws the caption with its top-left corner at the cell's, in the painter's font and pen.
    static void draw(QPainter& canvas, const QRect& cell, const Caption& caption);

private:
    QFont font_;
    std::deque<Caption> captions_; // a deque, so that a caption stays where it was made
};
