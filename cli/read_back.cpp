/*
 * Checks that LVTTL lines took the levels just written, and turns a mismatch into an error that
 * carries its own remedy. The registers are read once and compared with the settings; each wrong
 * line adds to the message and marks its group as one to make an output. Only after a mismatch
 * does the undo run and the last written direction get asked for, from which the suggested command
 * is built. Lines that all match return quietly, with neither called.
 */
#include "read_back.h"

#include "board_lines.h"
#include "usage_error.h"

#include <array>
#include <string>

namespace tarvel::io {

namespace {

// Two neighbouring lines share a group: group 1 holds LVTTL 2 and LVTTL 3.
std::string groupLines(int group) {
    return "LVTTL " + std::to_string(2 * group) + " and LVTTL " + std::to_string(2 * group + 1);
}

// The direction command that makes the groups in toOutput outputs and keeps the others as
// written last, or says to give them where that cannot be told.
std::string directionCommand(std::uint32_t board, const std::array<bool, LvttlGroupCount>& toOutput,
                             const std::optional<std::uint8_t>& direction) {
    std::string command = "tarvel-io ";
    if (board != 0) {
        command += "--board " + std::to_string(board) + " ";
    }
    command += "direction";
    for (std::size_t group = 0; group < LvttlGroupCount; ++group) {
        // A group stays an output if it was last written as one, so that following the advice for
        // one group does not turn the other round.
        const bool output = toOutput[group] ||
                            (direction && lvttlGroupIsOutput(*direction, static_cast<int>(group)));
        command += ' ';
        command += std::to_string(group);
        command += '=';
        // The condition is true when the group's direction is settled, either way. With group 0
        // failing and the direction unknown this gives "0=out 1=in|out"; with group 1 known to be
        // an input, "0=out 1=in".
        command += toOutput[group] || direction ? (output ? "out" : "in") : "in|out";
    }
    return command;
}

} // namespace

void checkLinesRead(const Driver& driver, std::uint32_t board,
                    const std::vector<LineSetting>& settings,
                    const LvttlDirectionQuery& directionQuery, const std::function<void()>& undo) {
    const LineRegisters registers = readLineRegisters(driver, board, linesOf(settings));
    std::string wrong;
    std::array<bool, LvttlGroupCount> toOutput{};
    for (const LineSetting& setting : settings) {
        const bool high = setting.level == LineLevel::High;
        if (lineValue(registers, setting.line) == high) {
            continue;
        }
        const int group = lvttlGroupOfLine(setting.line.number);
        // Taken before the group is marked, so that the likely cause is given once even when both
        // lines of a group read wrong.
        const bool firstOfGroup = !toOutput.at(static_cast<std::size_t>(group));
        toOutput.at(static_cast<std::size_t>(group)) = true;
        if (!wrong.empty()) {
            wrong += "; ";
        }
        wrong += lineName(setting.line);
        wrong += high ? " reads 0 after being driven to 1" : " reads 1 after being driven to 0";
        if (firstOfGroup) {
            wrong += ": group " + std::to_string(group) + " (" + groupLines(group) +
                     ") is likely set as input";
        }
    }
    if (wrong.empty()) {
        return;
    }
    // Runs after the read, so the message tells what was seen before the line was put back. If
    // undo itself throws, that error replaces this one.
    if (undo) {
        undo();
    }
    const std::optional<std::uint8_t> direction = directionQuery(board);
    std::string fix = "'";
    fix += directionCommand(board, toOutput, direction);
    fix += '\'';
    // The hint is needed only when one group is left open as "in|out"; with both groups failing,
    // the command is already complete.
    if (!direction && !(toOutput[0] && toOutput[1])) {
        fix += " (the direction cannot be read back: give the other group as it should be)";
    }
    throw RunFailure(wrong + "; " + fix + " makes " +
                     (toOutput[0] && toOutput[1] ? "them outputs" : "it an output"));
}

} // namespace tarvel::io
