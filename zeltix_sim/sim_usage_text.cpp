/*
 * Holds the whole help text as one constant string, laid out just as it is to appear on the
 * terminal. Nothing in it is computed: the ranges, defaults, option names and exit statuses are
 * typed in by hand, so a change to a command's arguments or limits has to be repeated here. The
 * exit statuses it lists are the ones runSimTool gives: 2 for a UsageError, 1 for other
 * exceptions. The header has to stay included, since its extern declaration gives the constant
 * external linkage; a const at namespace scope would otherwise be visible in this source alone.
 */
#include "sim_usage_text.h"

namespace tarvel::zeltix_sim {

// A raw string: line breaks, indentation and quotes are printed as typed, and a backslash would be
// too. The text starts right after the opening parenthesis, so no blank line comes first, and its
// last line break ends the output. A closing parenthesis directly followed by a double quote would
// end the string early, so wording such as a quoted phrase ending in a parenthesis needs a
// delimiter added to the literal.
const char* const UsageText =
    R"(Usage: zeltix-sim [--board N] [COMMAND]

Shows and steers the simulated Tarvel Family board that the stand-in ZELTIX library
gives the panel. Changes show on a running panel at its next tick.

Commands:
  show              show the number of boards and the state of one (the default)
  boards N          set the number of boards the driver reports, 0 to 16; each
                    has lines of its own
  inputs V          set the levels of the sixteen isolated inputs, a 16-bit value
                    (bit n is IN n), for example 0x0002 for IN 1 alone
  input N|LINE LEVEL
                    set isolated input IN N (0 to 15) to 1 or 0
  lvttl N|LINE LEVEL
                    set the level applied from outside to LVTTL line N (0 to 3); the
                    panel reads it while the line's group is set as input
  play [--speed X] [--loop] FILE
                    drive the inputs from a recording, FILE.vcd or FILE.csv, in real
                    time: each change at its time after the start, then wait to the
                    recording's end; the whole file is read first, and one with a
                    fault changes nothing
  reset             one board, every line of every board 0, nothing written
  --help, -h        show this text
  --version         show the version of zeltix-sim

Options:
  --board N         the board that show, inputs, input, lvttl and play show or set,
                    one that the driver counts; board 0 without it, counted or not
  --speed X         play X times as fast, 0.001 to 1000: 2, 0.5
  --loop            play from the start again at each end, until Ctrl-C

Options may stand anywhere, each at most once; after --, every word is the command or
an argument, even one that begins with a dash.

Commands that set something print nothing when they succeed; zeltix-sim show then
shows what they did. Errors go to standard error as "zeltix-sim: REASON".

A LINE is named as the window names it, in any case, with a blank, an underscore or
nothing before its number: IN3, in_3, "IN 3", LVTTL0, lvttl_0. A LEVEL is 1, on or
high, or 0, off or low, in any case: "input 3 1", "input IN3 on" and "input in_3 HIGH"
all set IN 3.

play drives IN 0 to IN 15, and the levels applied to the LVTTL lines from outside,
from the variables of a VCD file that name lines (IN_3, in3; in any scope; others
are passed over with a note), or from a CSV file with a header such as
time,IN_3,LVTTL_0 (time in seconds, or a column time_ms, time_us or time_ns) and a
row of levels for each time. It ends at the recording's last time; Ctrl-C stops it,
with exit status 1.

Numbers are decimal, or hexadecimal with 0x. The state lives in the file named by
ZELTIX_SIM_STATE, else in $XDG_RUNTIME_DIR/zeltix-sim.state, else in a private
directory of yours under the system's temporary directory.

Exit status:
  0  done
  1  failed: the state could not be used, the board given with --board is not
     counted, a recording has a fault or play was stopped, or standard output
     could not be written
  2  bad arguments; nothing was done
)";

} // namespace tarvel::zeltix_sim
