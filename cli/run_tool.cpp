#include "run_tool.h"

#include "board_lines.h"
#include "change_template.h"
#include "command_line.h"
#include "duration.h"
#include "line_listing.h"
#include "output_format.h"
#include "parse_arguments.h"
#include "pulse_line.h"
#include "read_back.h"
#include "record_lines.h"
#include "replacing_file.h"
#include "usage_error.h"
#include "usage_text.h"
#include "wait_lines.h"
#include "watch.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>

namespace tarvel::io {

namespace {

constexpr const char* Version = TARVEL_IO_VERSION;

constexpr const char* Tool = "tarvel-io";

// Ends a watch whose output is lost, once finishOutput has said so.
class OutputLost : public std::exception {};

// Ends a watch whose reader has gone: what it was for is done, and there is no one to tell.
class ReaderGone : public std::exception {};

// Ends a wait whose conditions were not met, once it has said so.
class NotMet : public std::exception {};

std::string latePollsText(const PollSummary& summary, Duration interval) {
    return std::to_string(summary.late) + " of " + std::to_string(summary.polls) +
           " polls ran late, more than " + durationText(interval) + " after they were due";
}

void reportLatePolls(const PollSummary& summary, Duration interval, std::ostream& err) {
    if (summary.late > 0) {
        err << Tool << ": " << latePollsText(summary, interval) << '\n';
    }
}

// "IN 3=1, LVTTL 0=0", of the conditions or of what was read of their lines.
std::string conditionsText(const std::vector<LineSetting>& conditions,
                           const std::vector<bool>* values = nullptr) {
    std::string text;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const bool high = values != nullptr ? (*values)[i] : conditions[i].level == LineLevel::High;
        text += (i > 0 ? ", " : "") + lineName(conditions[i].line) + (high ? "=1" : "=0");
    }
    return text;
}

void watchCommand(const IoCommand& command, const Driver& driver, std::uint32_t board,
                  OutputStyle style, const ToolEnvironment& environment) {
    std::ostream& out = environment.out;
    const WatchSummary summary = watchLines(
        driver, board, command.lines, command.watch, environment.clock,
        [&](const std::vector<LineChange>& changes) {
            errno = 0;
            for (const LineChange& change : changes) {
                out << (command.watch.format ? formatChangeWith(*command.watch.format, change)
                                             : formatChange(change, style));
            }
            // Each poll's lines reach a pipe as they come, and a watch into output that is
            // gone ends rather than polling on unseen.
            out.flush();
            if (!out && errno == EPIPE) {
                throw ReaderGone();
            }
            if (finishOutput(out, environment.err, Tool, ExitSuccess) != ExitSuccess) {
                throw OutputLost();
            }
        },
        [&] { return !environment.outputGone(); });
    reportLatePolls(summary, command.watch.interval, environment.err);
}

void recordCommand(const IoCommand& command, const Driver& driver, std::uint32_t board,
                   const ToolEnvironment& environment) {
    ReplacingFile file(command.file);
    const std::unique_ptr<recording::RecordingFormat> format =
        recording::recordingFormatFor(command.file, Version);
    const RecordSummary summary =
        recordLines(driver, board, command.lines, command.watch.interval, command.watch.duration,
                    environment.clock, *format, file.stream());
    file.putInPlace();
    environment.err << Tool << ": recorded " << summary.changes << " changes of "
                    << command.lines.size() << " lines in " << secondsText(summary.length)
                    << " s to " << command.file << "; "
                    << latePollsText(summary.polls, command.watch.interval) << '\n';
}

void pulseCommand(const IoCommand& command, const Driver& driver, std::uint32_t board,
                  const ToolEnvironment& environment) {
    const PulseOutcome outcome =
        pulseLine(driver, board, command.lines.front(), command.pulse, environment.clock,
                  environment.lvttlDirection, environment.lockForWrite);
    if (outcome.stopped) {
        throw RunFailure("stopped after " + std::to_string(outcome.pulses) + " of " +
                         std::to_string(command.pulse.count) + " pulses; " +
                         lineName(command.lines.front()) + " is back at " +
                         (outcome.foundHigh ? "1" : "0"));
    }
}

void waitCommand(const IoCommand& command, const Driver& driver, std::uint32_t board,
                 const ToolEnvironment& environment) {
    const WaitOutcome outcome =
        waitForLines(driver, board, command.settings, command.watch.interval, command.timeout,
                     environment.clock);
    reportLatePolls(outcome.summary, command.watch.interval, environment.err);
    if (outcome.met) {
        return;
    }
    environment.err << Tool << ": "
                    << (outcome.stopped ? std::string("stopped")
                                        : "timed out after " + durationText(*command.timeout))
                    << " waiting for " << conditionsText(command.settings) << "; last read "
                    << (outcome.last.empty() ? std::string("nothing")
                                             : conditionsText(command.settings, &outcome.last))
                    << '\n';
    throw NotMet();
}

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
    // Every command but these asks something of one board, which ends it before anything is
    // read or written when the driver does not count it.
    const bool ofOneBoard = command.kind != IoCommand::Kind::Help &&
                            command.kind != IoCommand::Kind::Version &&
                            command.kind != IoCommand::Kind::Info;
    if (ofOneBoard) {
        checkBoard(driver, board);
    }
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
    case IoCommand::Kind::Get:
        out << formatLineValues(command.lines, readLineValues(driver, board, command.lines), style);
        break;
    case IoCommand::Kind::Set:
        writeLvttlLines(driver, board, command.settings);
        checkLinesRead(driver, board, command.settings, environment.lvttlDirection);
        break;
    case IoCommand::Kind::Direction:
        writeLvttlDirections(driver, board, command.groupOutput[0], command.groupOutput[1]);
        break;
    case IoCommand::Kind::Watch:
        watchCommand(command, driver, board, style, environment);
        break;
    case IoCommand::Kind::Wait:
        waitCommand(command, driver, board, environment);
        break;
    case IoCommand::Kind::Record:
        recordCommand(command, driver, board, environment);
        break;
    case IoCommand::Kind::Pulse:
        pulseCommand(command, driver, board, environment);
        break;
    case IoCommand::Kind::Lines:
        out << formatLineListing(
            listLines(driver, board, command.lines, environment.lvttlDirection), style);
        break;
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
    } catch (const ReaderGone&) {
        return ExitSuccess;
    } catch (const NotMet&) {
        return finishOutput(environment.out, environment.err, Tool, ExitNotMet);
    }
    return finishOutput(environment.out, environment.err, Tool, ExitSuccess);
}

} // namespace tarvel::io
