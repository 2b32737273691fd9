#include "run_tool.h"

#include "board_lines.h"
#include "output_format.h"
#include "parse_arguments.h"
#include "usage_error.h"
#include "usage_text.h"
#include "watch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

namespace tarvel::io {

namespace {

constexpr const char* Version = TARVEL_IO_VERSION;

// Pushes what was printed out to the system, so that a failed write (a full disk; on Windows
// also a closed pipe, which on POSIX systems ends the program by SIGPIPE) fails the run
// rather than being lost quietly.
void flush(std::ostream& out) {
    errno = 0;
    out.flush();
    if (!out) {
        const int error = errno;
        throw RunFailure(std::string("cannot write to standard output") +
                         (error != 0 ? std::string(": ") + std::strerror(error) : ""));
    }
}

void carryOut(const IoCommand& command, const ToolEnvironment& environment) {
    const Driver& driver = environment.driver;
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
        const WatchSummary summary =
            watchLines(driver, board, command.lines, command.watch, environment.clock,
                       [&](const std::vector<LineChange>& changes) {
                           for (const LineChange& change : changes) {
                               out << formatChange(change, style);
                           }
                           flush(out);
                       });
        if (summary.late > 0) {
            environment.err << "tarvel-io: " << summary.late << " of " << summary.polls
                            << " polls ran late, more than " << command.watch.interval.count()
                            << " ms after they were due\n";
        }
        break;
    }
    }
    flush(out);
}

} // namespace

int runTool(const std::vector<std::string>& args, const ToolEnvironment& environment) {
    try {
        carryOut(parseArguments(args), environment);
        return 0;
    } catch (const UsageError& error) {
        environment.err << "tarvel-io: " << error.what() << "\nTry 'tarvel-io --help'.\n";
        return 2;
    } catch (const RunFailure& error) {
        environment.err << "tarvel-io: " << error.what() << '\n';
        return 1;
    }
}

} // namespace tarvel::io
