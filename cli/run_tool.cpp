#include "run_tool.h"

#include "board_lines.h"
#include "command_line.h"
#include "output_format.h"
#include "parse_arguments.h"
#include "usage_error.h"
#include "usage_text.h"
#include "watch.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>

namespace tarvel::io {

namespace {

constexpr const char* Version = TARVEL_IO_VERSION;

constexpr const char* Tool = "tarvel-io";

// Ends a watch whose output is lost, once finishOutput has said so.
class OutputLost : public std::exception {};

void carryOut(const IoCommand& command, const ToolEnvironment& environment) {
    std::optional<CheckedDriver> checked;
    if (environment.boardTrouble) {
        checked.emplace(environment.driver, environment.boardTrouble);
    }
    const Driver& driver = checked ? checked->driver() : environment.driver;
    // A command that reads and then writes holds the lock across both.
    std::unique_ptr<BoardWriteLock> writing;
    if (environment.lockForWrite &&
        (command.kind == IoCommand::Kind::Set || command.kind == IoCommand::Kind::Direction)) {
        writing = environment.lockForWrite();
    }
    const std::uint32_t board = command.board.value_or(0);
    const OutputStyle style = command.json ? OutputStyle::Json : OutputStyle::Text;
    std::ostream& out = environment.out;
    switch (command.kind) {
    case IoCommand::Kind::Help:
        out << UsageText;
        break;
    case IoCommand::Kind::Version:
        out << "tarvel-io " << Version << '\n';
        break;
    case IoCommand::Kind::Info: {
        // Counting the boards is all info asks of the driver; with no --board, no count is
        // wrong, not even none.
        const std::uint32_t boards =
            command.board ? checkBoard(driver, board) : driver.getNumCards();
        out << formatInfo({environment.boundLibrary(), boards, Version}, style);
        break;
    }
    case IoCommand::Kind::Get: {
        checkBoard(driver, board);
        const PanelState registers = readLineRegisters(driver, board, command.lines);
        std::vector<bool> values(command.lines.size());
        std::transform(command.lines.begin(), command.lines.end(), values.begin(),
                       [&](const Line& line) { return lineValue(registers, line); });
        out << formatLineValues(command.lines, values, style);
        break;
    }
    case IoCommand::Kind::Set:
        checkBoard(driver, board);
        writeLvttlLines(driver, board, command.settings);
        break;
    case IoCommand::Kind::Direction:
        checkBoard(driver, board);
        writeLvttlDirections(driver, board, command.groupOutput[0], command.groupOutput[1]);
        break;
    case IoCommand::Kind::Watch: {
        checkBoard(driver, board);
        const WatchSummary summary = watchLines(
            driver, board, command.lines, command.watch, environment.clock,
            [&](const std::vector<LineChange>& changes) {
                for (const LineChange& change : changes) {
                    out << formatChange(change, style);
                }
                // Each poll's lines reach a pipe as they come, and a watch into
                // output that is gone ends rather than polling on unseen.
                if (finishOutput(out, environment.err, Tool, ExitSuccess) != ExitSuccess) {
                    throw OutputLost();
                }
            });
        if (summary.late > 0) {
            environment.err << "tarvel-io: " << summary.late << " of " << summary.polls
                            << " polls ran late, more than " << command.watch.interval.count()
                            << " ms after they were due\n";
        }
        break;
    }
    }
}

} // namespace

int runTool(const std::vector<std::string>& args, const ToolEnvironment& environment) {
    try {
        carryOut(parseArguments(args), environment);
    } catch (const UsageError& error) {
        environment.err << Tool << ": " << error.what() << "\nTry 'tarvel-io --help'.\n";
        return ExitUsage;
    } catch (const RunFailure& error) {
        environment.err << Tool << ": " << error.what() << '\n';
        return ExitFailure;
    } catch (const OutputLost&) {
        return ExitFailure;
    }
    return finishOutput(environment.out, environment.err, Tool, ExitSuccess);
}

} // namespace tarvel::io
