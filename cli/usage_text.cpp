/*
 * Holds the whole help text as one constant string, wrapped by hand and printed without any
 * formatting step. Its ranges, defaults and exit statuses are plain words that repeat what the
 * option rules and commands enforce, so a change to one of those has to be made here too.
 */
#include "usage_text.h"

namespace tarvel::io {

// The header's extern declaration gives this const pointer external linkage; without that include
// it would be local to this source and its users would not link. The text is a raw literal: quotes
// and line breaks print as they stand, {{ stays two braces, and a closing parenthesis directly
// before a double quote would end it early. It starts right after the opening parenthesis, so no
// blank line comes first. Figures to keep in step include the range of --changes, 1 to 4294967295,
// parsed in the watch options, a bare --timeout 5 meaning 5 seconds by wait's rule, and status 3,
// which is ExitNotMet.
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
                    cleared, and all eight bits written back, the others as read;
                    then read back: a line that does not read what was set, as on a
                    group set as input, fails the run, saying how to fix it
  direction 0=in|out 1=in|out
                    set LVTTL groups 0 and 1 as inputs or outputs; the direction
                    register cannot be read back, so both groups must be given
  watch [LINE...]   poll the lines, all twenty when none is named: first one line
                    per line with its value, then one per change with its edge, as
                    "1.250 IN 3: 1 rising", the seconds since the start before it;
                    ends with --for, --changes, whichever comes first, or Ctrl-C,
                    or within an interval once the reader of its output has gone
  wait LINE=1|0...  poll until every line reads its value at one poll; exit status
                    0 when they do, 3 at --timeout, saying what was last read
  pulse LINE        drive an LVTTL line away from its level for --width, --count
                    times (default 1) every --period (default twice the width), on
                    deadlines from the start, and leave it at the level found
  lines [LINE...]   one line per line: its name and pins as the panel shows them,
                    its group, its level, and its direction as last written where
                    the driver can tell it (the simulated board can), else unknown
  record FILE [LINE...]
                    poll the lines, all twenty when none is named, and write each
                    change to FILE: a Value Change Dump that signal viewers open, or
                    CSV for a name ending in .csv; ends with --for or Ctrl-C, with
                    the file whole either way, and says how many polls ran late

Lines, as the panel names them: IN 0 to IN 15, the isolated inputs, and LVTTL 0 to
LVTTL 3. IN3, in_3, LVTTL2 and two words, IN 3, in any case, are taken too, as
zeltix-sim takes them. A level is 1, on or high, or 0, off or low; a direction in
or out; in any case.

Options:
  --board N         the board to use, 0 (the default) to 4294967295; a board the
                    driver does not see fails the run with status 1 (info checks it
                    only when given)
  --json            one JSON object per line: {"line":"IN 3","value":1}; watch adds
                    "edge", "elapsed", "time", the wall-clock time in ISO 8601 (UTC),
                    and "local", the same in local time with its offset; lines
                    gives "caption", "pins", "group" and "direction" as well
  --interval TIME   watch, wait, record: poll every TIME, 100us to 1m (default
                    10ms)
  --for TIME        watch, record: end after TIME, 1ms to 4294967295s
  --changes N       watch: end after N changes, 1 to 4294967295; with --for,
                    whichever comes first
  --edge EDGE       watch: report changes of one edge, rising or falling, or both
                    (the default)
  --no-initial      watch: leave out each line's first value
  --format TEMPLATE
                    watch: print each change as TEMPLATE, with the fields {line}
                    (IN 3), {name} (IN_3), {value}, {edge} (rising, falling or
                    initial), {elapsed} (seconds since the start), {utc} and
                    {local} (the wall-clock time, ISO 8601); {{ and }} are braces
  --timeout TIME    wait: give up after TIME, 0s to 4294967295s; with 0s, one poll
  --width TIME      pulse: how long each pulse lasts, 100us to 1m
  --count N         pulse: how many pulses, 1 to 4294967295 (default 1)
  --period TIME     pulse: from one pulse to the next, 100us to 1m, longer than
                    the width (default twice the width)
  -h, --help        show this text
  --version         show the version

watch, wait and record poll the board once an interval, so a pulse shorter than the
interval can be missed. Polls are due every interval from the first; a poll that
starts more than one interval after it was due is late. Times due that a poll starts
more than an interval after are not made up, but count as late polls. At the end
watch and wait say on standard error how many polls ran late, if any; record always
says.

Options may stand before or after the command, each at most once; after --, every
word is the command or an argument, even one that begins with a dash.

Numbers are decimal, or hexadecimal with 0x. A TIME is a number with a unit, us, ms,
s or m, such as 500us, 10ms, 1.5s or 2m; a bare number counts milliseconds for
--interval, --width and --period, and seconds for --for and --timeout.

On success nothing is printed but what was asked for; set, direction, wait and
pulse print nothing; record says what it recorded on standard error. Errors go to
standard error as "tarvel-io: REASON".

Exit status:
  0  success
  1  failed at run time: the driver does not see the board, the simulated board's
     file cannot be used, another tarvel-io holds the board, a line set or pulsed
     does not read what was driven, a pulse was stopped by Ctrl-C, a recording
     could not be written, or standard output could not be written
  2  usage error; nothing was written to the board
  3  wait: the lines did not read their values by --timeout, or Ctrl-C
     stopped the wait first
)";

} // namespace tarvel::io
