// The window's captioned controls that keep their pixels: each is repainted every tick but
// drawn once, and copied after for as long as nothing it is drawn from changes. Each gets a
// PixelCache keyed on what its class draws from that no change event announces; one whose
// drawing depends on more is drawn every time.
#pragma once

class QLabel;
class QToolButton;

// Keyed on the text, for a label that shows one line of plain text laid out as QLabel lays it
// out by default: left and centred, with no indent, margin, word wrap or frame, which no change
// event would announce. Rich text and selectable text are drawn every time (links under the
// mouse, the selection), and so is a mnemonic for a buddy (underlined while Alt is held, in
// some styles).
void cacheLabel(QLabel& label);

// Keyed on the caption and the state the button shows: down, checked, under the mouse, with
// the focus. Buttons with an icon, an arrow, a menu or a raised look are drawn every time.
void cacheToggle(QToolButton& toggle);
