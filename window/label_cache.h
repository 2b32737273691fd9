// Labels that keep their pixels: a label repainted every tick draws its caption once and
// copies it after, for as long as nothing it is drawn from changes.
#pragma once

class QLabel;

// Gives label a PixelCache keyed on what QLabel draws from that no change event announces:
// its text, alignment, indent, margin, word wrap and frame. A label whose drawing depends on
// more is drawn every time: rich text and selectable text (links under the mouse, the
// selection), and a mnemonic for a buddy (underlined while Alt is held, in some styles).
void cacheLabel(QLabel& label);
