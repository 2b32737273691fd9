#!/usr/bin/env bash
# Run by hand, not by the test command: the attacks on the simulated board's state file and
# trace, in bounded loops, each ending in a line of figures. Nothing here may end in a signal,
# a hang, or a write into a file that was refused.
#   tests/stand_in/attack_the_state_file.sh BIN_DIR [ASAN_BIN_DIR]
# BIN_DIR holds zeltix-sim, zeltix-probe, tarvel-panel and libZELTIX.so (build-test/bin/Release
# and its lib folder); ASAN_BIN_DIR, if given, the sanitized build's zeltix-sim. The counts can
# be changed through the environment (TOOL_RUNS, LIBRARY_RUNS, ...).
set -uo pipefail
bin=$(realpath "$1")
asan_bin=${2:+$(realpath "$2")}
here=$(dirname "$(realpath "$0")")
lib=$(realpath "$bin/../../lib/Release" 2>/dev/null || dirname "$(find "$bin/.." -name libZELTIX.so | head -n 1)")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export ZELTIX_SIM_STATE=$work/board.state
sim=$bin/zeltix-sim
probe=$bin/zeltix-probe

# Exit statuses of a run: 0, 1 (a refusal, said), or a signal (128 + its number).
declare -A tally
signalled=0
count() {
    tally[$1]=$((${tally[$1]:-0} + 1))
    [ "$1" -lt 128 ] || signalled=$((signalled + 1))
}
report() {
    local line="$1:" key
    for key in "${!tally[@]}"; do line+=" status $key: ${tally[$key]};"; done
    echo "$line"
    tally=()
}

# A library client that writes the LVTTL data register many times and then prints it.
cat >"$work/hammer.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
unsigned GetNumCards(void);
void RelOutPortB(unsigned, unsigned, unsigned);
unsigned RelInPortB(unsigned, unsigned);
unsigned RelInPort(unsigned, unsigned);
int main(int argc, char** argv) {
    long n = atol(argv[1]);
    GetNumCards();
    RelOutPortB(0, 17, 0x03);
    for (long i = 0; i < n; ++i) {
        RelOutPortB(0, 16, (unsigned)(i & 0x33));
        RelInPort(0, 0);
    }
    printf("%02X\n", RelInPortB(0, 16));
    return 0;
}
C
cc -O2 -o "$work/hammer" "$work/hammer.c" -L"$lib" -lZELTIX -Wl,-rpath,"$lib" || exit 1

valid=$work/valid.state
rm -f "$ZELTIX_SIM_STATE" && "$sim" reset && cp "$ZELTIX_SIM_STATE" "$valid"

# SHARED_ONLY=1 runs only the attacks on the board shared between programs (2.x); HANG, the
# seconds after which a run that waits is called hung, is 20 unless set.
if [ -z "${SHARED_ONLY:-}" ]; then

cut_loop() { while :; do cp "$valid" "$ZELTIX_SIM_STATE"; truncate -s 0 "$ZELTIX_SIM_STATE"; done; }

echo "== 1.1 a truncate loop against the tool (${TOOL_RUNS:=5000} runs)"
cut_loop &
looping=$!
for ((i = 0; i < TOOL_RUNS; ++i)); do
    "$sim" input $((i % 16)) on >/dev/null 2>"$work/err"
    count $?
done
kill $looping; wait $looping 2>/dev/null
report "tool runs"

echo "== 1.1 a truncate loop against the library (${LIBRARY_RUNS:=300} runs of 2000 writes)"
cut_loop &
looping=$!
warned=0
for ((i = 0; i < LIBRARY_RUNS; ++i)); do
    "$work/hammer" 2000 >/dev/null 2>"$work/err"
    count $?
    grep -q "using a private simulated board" "$work/err" && warned=$((warned + 1))
done
kill $looping; wait $looping 2>/dev/null
report "library runs"
echo "runs that gave up the file with a warning: $warned"

echo "== 1.1 the tool stopped by gdb in StateFile::updateLines while the file is cut short"
cp "$valid" "$ZELTIX_SIM_STATE"
gdb -q -batch -ex "break tarvel::stand_in::StateFile::updateLines" -ex run \
    -ex "shell truncate -s 0 '$ZELTIX_SIM_STATE'" -ex continue --args "$sim" input 3 on \
    >"$work/gdb" 2>&1
grep -E "exited|signal" "$work/gdb" | tail -n 2
grep -E "^zeltix-sim:" "$work/gdb"

echo "== 1.2 a foreign file copied over the open file (${FOREIGN_RUNS:=200} runs)"
head -c 4096 /dev/urandom >"$work/foreign"
written=0
for ((i = 0; i < FOREIGN_RUNS; ++i)); do
    cp "$valid" "$ZELTIX_SIM_STATE"
    "$probe" --then "cp '$work/foreign' '$ZELTIX_SIM_STATE'" >/dev/null 2>"$work/err"
    count $?
    cmp -s "$work/foreign" "$ZELTIX_SIM_STATE" || written=$((written + 1))
done
report "probe runs"
echo "refused files written into: $written; said: $(head -n 1 "$work/err")"

echo "== 1.3 removed, and replaced by mv, while in use (${REPLACE_RUNS:=200} runs each)"
followed=0
for ((i = 0; i < REPLACE_RUNS; ++i)); do
    cp "$valid" "$ZELTIX_SIM_STATE"
    out=$("$probe" --then "rm '$ZELTIX_SIM_STATE' && '$sim' inputs 0x8001" 2>"$work/err")
    count $?
    [ "$out" = "cards=1 inputs=0x8001 lvttl=0x11" ] && "$sim" show | grep -q "LVTTL data written: 0x11" &&
        followed=$((followed + 1))
    cp "$valid" "$ZELTIX_SIM_STATE"
    cp "$valid" "$work/other.state"
    out=$("$probe" --then "ZELTIX_SIM_STATE='$work/other.state' '$sim' inputs 0x8001 && mv '$work/other.state' '$ZELTIX_SIM_STATE'" 2>"$work/err")
    count $?
    [ "$out" = "cards=1 inputs=0x8001 lvttl=0x11" ] && "$sim" show | grep -q "LVTTL data written: 0x11" &&
        followed=$((followed + 1))
done
report "probe runs"
echo "followed the new file, reading it and writing into it: $followed of $((2 * REPLACE_RUNS))"

echo "== 1.3 the panel itself: the state file removed and made again by zeltix-sim"
cp "$valid" "$ZELTIX_SIM_STATE"
ZELTIX_SIM_TRACE=$work/panel.trace timeout 60 xvfb-run -a bash -c '
    "$1" &
    sleep 3
    rm "$ZELTIX_SIM_STATE" && "$2" inputs 0x8001
    sleep 3
    kill %1
    wait' _ "$bin/tarvel-panel" "$sim" 2>"$work/panel.err"
echo "last inputs the panel read: $(grep RelInPort\( "$work/panel.trace" | tail -n 1);" \
    "said: $(grep ZELTIX "$work/panel.err")"

echo "== 1.4 a FIFO, another user's world-writable file and a link named as the trace"
mkfifo "$work/trace.fifo"
ZELTIX_SIM_TRACE=$work/trace.fifo timeout 30 xvfb-run -a bash -c '
    "$1" &
    if timeout 15 xdotool search --sync --onlyvisible --name "^Tarvel Family Sample Program$" >/dev/null; then
        echo "the window opened with a FIFO as the trace"
    else
        echo "no window with a FIFO as the trace"
    fi
    kill %1' _ "$bin/tarvel-panel" 2>"$work/panel.err"
echo "said: $(grep ZELTIX "$work/panel.err")"
echo theirs >"$work/theirs.trace"
chown 65534:65534 "$work/theirs.trace" && chmod 0666 "$work/theirs.trace"
ZELTIX_SIM_TRACE=$work/theirs.trace "$probe" >/dev/null 2>"$work/err"
echo "another user's world-writable trace: $(wc -c <"$work/theirs.trace") bytes after (7 before); said: $(cat "$work/err")"
ln -s "$work/theirs.trace" "$work/link.trace"
ZELTIX_SIM_TRACE=$work/link.trace "$probe" >/dev/null 2>"$work/err"
echo "a planted link: said: $(cat "$work/err")"

echo "== 1.5 creation killed at random moments (${KILL_RUNS:=1200} runs)"
stray=0
for ((i = 0; i < KILL_RUNS; ++i)); do
    rm -f "$ZELTIX_SIM_STATE"
    "$sim" show >/dev/null &
    sleep 0.00$((RANDOM % 9))
    kill -9 $! 2>/dev/null
    wait $! 2>/dev/null
    n=$(find "$work" -maxdepth 1 -name '.zeltix-sim.*' | wc -l)
    stray=$((stray + n))
    find "$work" -maxdepth 1 -name '.zeltix-sim.*' -delete
    if [ -e "$ZELTIX_SIM_STATE" ]; then "$sim" show >/dev/null 2>&1; count $?; fi
done
report "files left: zeltix-sim show"
echo "stray temporaries: $stray"

echo "== what held: ${ROUNDS:=975} rounds of 16 concurrent zeltix-sim processes, a bit each"
lost=0
for ((round = 0; round < ROUNDS; ++round)); do
    "$sim" inputs 0
    for n in $(seq 0 15); do "$sim" input $n on & done
    wait
    "$sim" show | grep -q "Isolated inputs: 0xFFFF" || lost=$((lost + 1))
done
echo "rounds with an update lost: $lost of $ROUNDS ($((16 * ROUNDS)) processes)"

echo "== what held: ${HAMMER_WRITES:=1000000} LVTTL writes from the library raced against the tool"
"$sim" reset
"$work/hammer" "$HAMMER_WRITES" >"$work/hammer.out" &
hammer=$!
tool_runs=0
while kill -0 $hammer 2>/dev/null; do
    "$sim" input $((tool_runs % 16)) on
    tool_runs=$((tool_runs + 1))
done
wait $hammer
last=$(printf '%02X' $(((HAMMER_WRITES - 1) & 0x33)))
echo "library read back $(cat "$work/hammer.out") (last written $last); $tool_runs tool runs;" \
    "$("$sim" show | grep "Isolated inputs")"

echo "== what held: ${KILLS:=1200} kill -9 during writes"
invalid=0
"$sim" reset
for ((i = 0; i < KILLS; ++i)); do
    "$work/hammer" 100000 >/dev/null &
    sleep 0.0$((RANDOM % 5 + 1))
    kill -9 $! 2>/dev/null
    wait $! 2>/dev/null
    "$sim" show >/dev/null 2>&1 || invalid=$((invalid + 1))
done
echo "files left invalid: $invalid of $KILLS"

fi

io=$bin/tarvel-io
export XDG_RUNTIME_DIR=$work # where tarvel-io keeps its write lock
ms() { echo $(($(date +%s%N) / 1000000)); }
cat >"$work/reader.c" <<'C'
#include <stdlib.h>
unsigned RelInPort(unsigned, unsigned);
int main(int argc, char** argv) {
    for (long i = 0, n = atol(argv[1]); i < n; ++i) RelInPort(0, 0);
    return 0;
}
C
cc -O2 -o "$work/reader" "$work/reader.c" -L"$lib" -lZELTIX -Wl,-rpath,"$lib" || exit 1
# flock -o keeps the lock to itself, so that ending it frees the file; its sleep goes with it.
hold() {
    flock -o "$ZELTIX_SIM_STATE" sleep 600 >/dev/null 2>&1 &
    holder=$!
    while flock -n "$ZELTIX_SIM_STATE" true; do sleep 0.01; done
}
unhold() {
    pkill -P $holder
    wait $holder 2>/dev/null
}

echo "== 2.1 the state file's lock held by another program (flock STATE sleep 600)"
"$sim" reset
hold
for what in "zeltix-sim:input 3 on" "tarvel-io:get IN3" "tarvel-io:set LVTTL0=1" \
    "tarvel-io:watch IN3 --for 2" "zeltix-probe:"; do
    tool=${what%%:*}
    start=$(ms)
    # shellcheck disable=SC2086
    timeout "${HANG:=20}" "$bin/$tool" ${what#*:} >"$work/out" 2>"$work/err"
    status=$?
    echo "$tool ${what#*:}: status $status after $(($(ms) - start)) ms; out: $(head -c 60 "$work/out" | tr '\n' ' ');" \
        "said: $(tail -n 1 "$work/err" | cut -c 1-150)"
done
unhold
if [ -n "${DISPLAY_TEST:-1}" ]; then
    echo "the panel: $(sh "$here/../support/virtual_display.sh" /usr/bin/python3 \
        "$here/../e2e/panel_while_the_board_is_held.py" --panel "$bin/tarvel-panel" \
        --sim "$sim" --xdotool "$(command -v xdotool)" 2>&1 | tail -n 1)"
fi

echo "== 2.2 zeltix-sim stopped (SIGSTOP) at random moments (${STOP_RUNS:=1000} runs)"
"$sim" reset
stopped_holding=0 hung=0 told=0
for ((i = 0; i < STOP_RUNS; ++i)); do
    "$sim" input $((i % 16)) on &
    p=$!
    sleep 0.00$((RANDOM % 10))
    kill -STOP $p 2>/dev/null
    if ! flock -n "$ZELTIX_SIM_STATE" true; then
        stopped_holding=$((stopped_holding + 1))
        timeout "${HANG:=20}" "$sim" show >/dev/null 2>"$work/err"
        [ $? -eq 124 ] && hung=$((hung + 1))
        grep -q "stopped with Ctrl-Z" "$work/err" && told=$((told + 1))
    fi
    kill -CONT $p 2>/dev/null
    wait $p 2>/dev/null
done
echo "stops that left the lock held: $stopped_holding of $STOP_RUNS; zeltix-sim show then hung: $hung; said why: $told"

echo "== 2.3 a valid file copied over the state file while ten tarvel-io watch run (${CP_ROUNDS:=10} rounds)"
went_private=0 reported=0
for ((round = 0; round < CP_ROUNDS; ++round)); do
    "$sim" reset
    for w in $(seq 1 10); do
        timeout 30 "$io" watch IN3 --for 3 --interval 5 >"$work/watch$w" 2>"$work/watcherr$w" &
    done
    sleep 1
    cp "$valid" "$ZELTIX_SIM_STATE"
    sleep 0.5
    "$sim" input 3 on
    wait
    for w in $(seq 1 10); do
        grep -q "IN 3: 1" "$work/watch$w" && reported=$((reported + 1))
        grep -q "private" "$work/watcherr$w" && went_private=$((went_private + 1))
    done
done
echo "watchers gone private: $went_private of $((10 * CP_ROUNDS)); reported the change made after: $reported"

echo "== 2.4 one state file read made to fail (strace -e inject), and a disk full at the write"
for fault in pread64:error=EIO:when=1 pread64:error=EAGAIN:when=1 pread64:error=ESTALE:when=1 \
    pwrite64:error=ENOSPC:when=1+; do
    "$sim" reset
    strace -f -o /dev/null -P "$ZELTIX_SIM_STATE" -e trace=pread64,pwrite64 -e inject=$fault \
        "$sim" input 3 on 2>"$work/err"
    echo "$fault: status $?; said: $(cut -c 1-170 "$work/err")"
done

echo "== 2.5 two tarvel-io set at once (${SET_ROUNDS:=500} rounds)"
"$sim" reset
"$io" direction 0=out 1=out
undone=0
for ((round = 0; round < SET_ROUNDS; ++round)); do
    "$io" set LVTTL0=0 LVTTL1=0
    "$io" set LVTTL0=1 &
    "$io" set LVTTL1=1 &
    wait
    [ "$("$io" get LVTTL0 LVTTL1)" = $'LVTTL 0: 1\nLVTTL 1: 1' ] || undone=$((undone + 1))
done
echo "rounds with one set undone: $undone of $SET_ROUNDS"

echo "== 2.6 a library client that forks, as multiprocessing does, against zeltix-sim input N on (${FORK_ROUNDS:=300} rounds)"
"$sim" reset
/usr/bin/python3 - "$lib/libZELTIX.so" "$sim" "$FORK_ROUNDS" <<'PY'
import ctypes, os, subprocess, sys
board = ctypes.CDLL(sys.argv[1])
sim, rounds = sys.argv[2], int(sys.argv[3])
board.GetNumCards()
lost = 0
for r in range(rounds):
    subprocess.run([sim, "inputs", "0"], check=True)
    child = os.fork()
    if child == 0:
        for i in range(300):
            board.RelOutPortB(0, 16, i & 0x33)
        os._exit(0)
    tool = subprocess.Popen([sim, "input", str(r % 16), "on"])
    for i in range(300):
        board.RelOutPortB(0, 16, i & 0x33)
    tool.wait()
    os.waitpid(child, 0)
    shown = subprocess.run([sim, "show"], capture_output=True, text=True).stdout
    lost += "Isolated inputs: 0x0000" in shown
print(f"rounds with the tool's input lost: {lost} of {rounds}")
PY

echo "== 2.7 careless use: flock on a missing state file, and the trace named as the state file"
rm -f "$ZELTIX_SIM_STATE"
flock "$ZELTIX_SIM_STATE" true
"$sim" reset 2>"$work/err"
echo "zeltix-sim reset after flock on a missing file: status $?; said: $(cut -c 1-150 "$work/err")"
out=$("$io" get IN3 2>"$work/err")
echo "tarvel-io get IN3: status $? printing '$out'; said: $(tail -n 1 "$work/err" | cut -c 1-150)"
rm -f "$ZELTIX_SIM_STATE" && "$sim" reset
ZELTIX_SIM_TRACE=$ZELTIX_SIM_STATE "$probe" >/dev/null 2>"$work/err"
"$sim" show >/dev/null 2>&1
echo "ZELTIX_SIM_TRACE naming the state file: the file then $([ $? -eq 0 ] && echo valid || echo ruined);" \
    "said: $(cut -c 1-150 "$work/err")"
head -c 4096 /dev/urandom >"$ZELTIX_SIM_STATE"
"$sim" reset 2>"$work/err"
echo "zeltix-sim reset on a foreign file: status $?; said: $(cut -c 1-200 "$work/err")"

echo "== 2.8 zeltix-sim writes while three library clients poll in tight loops (${TIMED_WRITES:=100} writes)"
rm -f "$ZELTIX_SIM_STATE" && "$sim" reset
for r in 1 2 3; do "$work/reader" 1000000000 & done
slowest=0 failed=0
for ((i = 0; i < TIMED_WRITES; ++i)); do
    start=$(ms)
    "$sim" input $((i % 16)) on 2>/dev/null || failed=$((failed + 1))
    took=$(($(ms) - start))
    [ $took -gt $slowest ] && slowest=$took
done
kill $(jobs -p) 2>/dev/null; wait 2>/dev/null
echo "slowest write: $slowest ms; writes that failed: $failed of $TIMED_WRITES"

if [ -n "$asan_bin" ]; then
    echo "== what held: ${DAMAGED:=2000} damaged files opened by the sanitized zeltix-sim"
    mismatched=0
    for ((i = 0; i < DAMAGED; ++i)); do
        cp "$valid" "$ZELTIX_SIM_STATE"
        case $((RANDOM % 3)) in
        0) truncate -s $((RANDOM % 200)) "$ZELTIX_SIM_STATE" ;;
        1) printf "\\x$(printf %02x $((RANDOM % 256)))" |
            dd of="$ZELTIX_SIM_STATE" bs=1 seek=$((RANDOM % 152)) conv=notrunc 2>/dev/null ;;
        2) head -c $((RANDOM % 200)) /dev/urandom >"$ZELTIX_SIM_STATE" ;;
        esac
        "$asan_bin/zeltix-sim" show >/dev/null 2>"$work/err"
        status=$?
        count $status
        # A file is valid exactly when the unsanitized tool takes it as well.
        "$sim" show >/dev/null 2>&1
        [ $? -eq $status ] || mismatched=$((mismatched + 1))
        grep -q "ERROR: AddressSanitizer\|runtime error" "$work/err" && echo "sanitizer: $(cat "$work/err")"
    done
    report "sanitized zeltix-sim show"
    echo "verdicts unlike the plain build's: $mismatched"
fi
echo "runs ended by a signal, in all: $signalled"
