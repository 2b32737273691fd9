/*
 * Sets one line of a given kind from outside the board, for two commands that differ only in the
 * kind they accept. setOutsideLevel takes the options, then turns the first operand into a line
 * and the second into a level. A fault in either is thrown as UsageError, and the state file is
 * opened once both are good.
 */
#include "outside_level_command.h"

#include "board_option.h"
#include "registers.h"
#include "sim_run.h"

#include <optional>

namespace tarvel::zeltix_sim {

namespace {

struct OutsideLevelRequest {
    std::optional<std::uint32_t> board;
};

constexpr Option<OutsideLevelRequest> OutsideLevelOptions[] = {boardOption<OutsideLevelRequest>()};

// The line of kind that text names, by its number alone ("3") or by its name ("IN3", "in_3",
// "IN 3"), as its number.
int lineNumberArgument(const std::string& text, Line::Kind kind) {
    const bool isIsoInput = kind == Line::Kind::IsoInput;
    const int count = isIsoInput ? IsoInputCount : LvttlLineCount;
    const char* const what = isIsoInput ? "the input's number" : "the LVTTL line's number";
    // A number, a sign or nothing is judged as a number; any other word as a name.
    const bool looksNumeric =
        text.empty() || text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9');
    if (looksNumeric) {
        // The largest number accepted is one below the count, so for the isolated inputs 15 passes
        // and 16 is refused.
        return static_cast<int>(
            number32Argument(text, static_cast<std::uint64_t>(count - 1), what));
    }
    std::string error;
    const std::optional<Line> line = lineArgument(text, error);
    if (!line) {
        throw UsageError(error);
    }
    // lineArgument reads names of both kinds, so "lvttl IN3 on" gets this far with an isolated
    // input. Without this check its number 3 would silently set LVTTL 3; instead the message gives
    // the command that does set IN 3.
    if (line->kind != kind) {
        const std::string number = std::to_string(line->number);
        throw UsageError(isIsoInput ? lineName(*line) +
                                          " is an LVTTL line, which \"zeltix-sim "
                                          "lvttl " +
                                          number + " on|off\" sets; input takes IN 0 to IN 15"
                                    : lineName(*line) +
                                          " is an isolated input, which "
                                          "\"zeltix-sim input " +
                                          number +
                                          " on|off\" sets; lvttl takes LVTTL 0 to "
                                          "LVTTL 3");
    }
    return line->number;
}

} // namespace

const OptionShape* outsideLevelOption(std::string_view name) {
    return optionIn<OutsideLevelOptions>(name);
}

int setOutsideLevel(const CommandLine& line, const CommandEntry& command, Line::Kind kind,
                    const SimEnvironment& environment) {
    OutsideLevelRequest request;
    takeOptions(line, OutsideLevelOptions, request);
    const std::vector<std::string> words = commandArguments(line, command, 2);
    // The kind comes from the command and the number from the operand, so a bare "3" means IN 3
    // for input and LVTTL 3 for lvttl.
    const Line chosen{kind, lineNumberArgument(words[0], kind)};
    std::string error;
    const std::optional<bool> on = levelArgument(words[1], "the level", error);
    if (!on) {
        throw UsageError(error);
    }

    stand_in::StateFile state = stand_in::StateFile::openFile(stand_in::defaultStatePath());
    changeBoard(state, request.board, [&](stand_in::BoardState& lines) {
        stand_in::applyOutsideLevel(lines, chosen, *on);
    });
    return finished(environment, ExitSuccess);
}

} // namespace tarvel::zeltix_sim
