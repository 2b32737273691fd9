#include "usage_text.h"

namespace tarvel::io {

const char* const UsageText =
    R"(Usage: tarvel-io [OPTION...] COMMAND [ARGUMENT...]

Reads, drives and watches the lines of a Tarvel Family digital I/O board through the
ZELTIX driver library that the panel uses: the board maker's, or this tree's simulated
board where that is the library found.

Commands:
  info              the ZELTIX library bound, as the loader found it; whether it is
                    the simulated board; how many boards the driver sees; the version
  get [LINE...]     the values of the lines, of all twenty when none is named; a line
                    alone prints just 1 or 0, others "IN 3: 1", one a line
  set LINE=1|0...   drive LVTTL lines to 1 or 0, any number of them in one write of
                    the LVTTL data register: the register is read, their bits set or
                    cleared, and all eight bits written back, the others as read
  direction 0=in|out 1=in|out
                    set LVTTL groups 0 and 1 as inputs or outputs; the direction
                    register cannot be read back, so both groups must be given
  watch [LINE...]   poll the lines, all twenty when none is named: first one line
                    per line with its value, then one per change, as "1.250 IN 3: 1",
                    the seconds since the start before it; ends with --for,
                    --changes or Ctrl-C

Lines, as the panel names them: IN 0 to IN 15, the isolated inputs, and LVTTL 0 to
LVTTL 3. IN3, in3, LVTTL2 and two words, IN 3, are taken too.

Options:
  --board N         the board to use, 0 (the default) to 4294967295; a board the
                    driver does not see is refused (info checks it only when given)
  --json            one JSON object per line: {"line":"IN 3","value":1}; watch adds
                    "time", the wall-clock time in ISO 8601 (UTC), and "elapsed"
  --interval MS     watch: poll every MS milliseconds, 1 to 60000 (default 10)
  --for SECONDS     watch: end after SECONDS seconds, 1 to 4294967295
  --changes N       watch: end after N changes, 1 to 4294967295; not with --for
  -h, --help        show this text
  --version         show the version

watch polls the board once an interval, so a pulse shorter than the interval can be
missed. Polls are due every interval from the first; a poll that starts more than one
interval after it was due is late. Times due that a poll starts more than an interval
after are not made up, but count as late polls. At the end watch says on standard
error how many polls ran late, if any.

Numbers are decimal, or hexadecimal with 0x.

On success nothing is printed but what was asked for; set and direction print
nothing. Errors go to standard error as "tarvel-io: REASON".

Exit status:
  0  success
  1  failed at run time: the driver sees no board, the simulated board's file cannot
     be used, another tarvel-io holds the board, or standard output could not be
     written
  2  usage error; nothing was written to the board
)";

} // namespace tarvel::io
