// A label whose caption is laid out once and redrawn from that layout, for labels that are
// repainted often but whose text rarely changes. It draws what QLabel draws: the same glyphs
// at the same place in the same colour; where QLabel would do more than one left-aligned,
// vertically centred line of plain text, it leaves the painting to QLabel.
//
// No Q_OBJECT: it adds no signals, slots or properties, so to the meta-object system, to
// Designer's property editor and to assistive technology it is a QLabel.
#pragma once

#include <QLabel>
#include <QStaticText>

class StaticTextLabel : public QLabel {
public:
    explicit StaticTextLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsPlainLine() const;

    QStaticText layout_;
    // The caption layout_ was made for; QLabel::setText cannot be overridden, so a new
    // caption shows as a difference at the next paint.
    QString laidOutText_;
};
