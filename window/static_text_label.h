// A label whose caption is laid out once and redrawn from that layout, for labels that are
// repainted often but whose text rarely changes. It draws what QLabel draws: the same glyphs
// at the same place in the same colour; where QLabel would do more than one left-aligned,
// vertically centred line of plain text, it leaves the painting to QLabel.
//
// Where one plain colour lies under the whole label, it goes further and keeps the finished
// pixels: that colour with the caption drawn on it, redrawn only when something they were
// drawn from changes. A repaint then copies them.
//
// No Q_OBJECT: it adds no signals, slots or properties, so to the meta-object system, to
// Designer's property editor and to assistive technology it is a QLabel.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QStaticText>

#include <optional>

class StaticTextLabel : public QLabel {
public:
    explicit StaticTextLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsPlainLine() const;
    std::optional<QColor> plainGround() const;
    void drawCaption(QPainter& painter) const;

    QStaticText layout_;
    // The caption layout_ was made for; QLabel::setText cannot be overridden, so a new
    // caption shows as a difference at the next paint.
    QString laidOutText_;

    // Everything the kept pixels depend on.
    struct Look {
        QString text;
        QFont font;
        int dpi = 0;
        QSize size;
        qreal ratio = 0;
        QColor ink;
        QColor ground;
        Qt::Alignment alignment;
        bool operator==(const Look&) const = default;
    };
    QImage pixels_;
    Look pixelsLook_;
};
