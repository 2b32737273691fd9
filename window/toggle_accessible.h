// What assistive technology gets for a toggle: a check box, checked while the toggle is down,
// whose toggle action clicks it as the pointer would. Qt's own toggle action only flips the
// checked state and emits no click, so a screen reader user's toggle would reach no handler
// and the board would never hear of it.
#pragma once

// Makes every checkable tool button in the program accessible this way.
void installToggleAccessible();
