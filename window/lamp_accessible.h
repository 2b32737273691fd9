// What assistive technology gets for a lamp: an object named after its line ("IN 3", "LVTTL 2")
// whose text is what the lamp shows, "1" or "0", and whose value is that number on a range
// from 0 to 1; read-only, as the lamp shows the board.
//
// Its role is a paragraph, a piece of text, chosen by what Orca says of it: a paragraph's name
// and text ("IN 3 read only 1."), and in flat review its text ("1"). A progress bar, the role
// that carries a value, is spoken as a percentage of its range ("IN 3 100 percent."); a label
// speaks its name alone, and Qt's indicator role reaches the bus as "unknown". The Orca this
// was chosen by, and what it says of the whole panel, are in docs/accessibility.md.
#pragma once

// Makes every indicator box in the program accessible this way.
void installLampAccessible();
