#include "play_command.h"

#include "command_line.h"
#include "player.h"
#include "recording.h"
#include "state_file.h"

#include <ostream>
#include <string>

namespace tarvel::zeltix_sim {

namespace {

// Seconds, exactly, as the recordings give them: "0 s", "0.0015 s".
std::string seconds(std::chrono::nanoseconds time) {
    std::string fraction = std::to_string(time.count() % 1'000'000'000 + 1'000'000'000).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return std::to_string(time.count() / 1'000'000'000) + (fraction.empty() ? "" : ".") + fraction +
           " s";
}

} // namespace

int playCommand(const Command& command, std::ostream& err, DeadlineClock& clock) {
    recording::Recording recording;
    try {
        recording = recording::readRecording(command.file);
    } catch (const recording::RecordingError& fault) {
        err << "zeltix-sim: " << fault.what() << "; nothing was played\n";
        return ExitFailure;
    }
    for (const std::string& note : recording.notes) {
        err << "zeltix-sim: " << note << '\n';
    }
    if (command.loop && recording.end.count() == 0) {
        err << "zeltix-sim: " << command.file
            << ": it ends where it starts, at 0 s, so --loop would play it without a pause\n";
        return ExitFailure;
    }
    const std::uint32_t board = command.board.value_or(0);
    stand_in::StateFile state = stand_in::StateFile::openFile(stand_in::defaultStatePath());
    checkCounted(command, state.load(board));

    const PlayResult result = playRecording(
        recording, {command.speed, command.loop}, clock, [&](const recording::RecordedStep& step) {
            state.updateLines(
                [&](stand_in::BoardState& lines) {
                    for (const recording::RecordedLevel& level : step.levels) {
                        stand_in::applyOutsideLevel(lines, level.line, level.high);
                    }
                },
                board);
        });
    if (result.late > 0) {
        err << "zeltix-sim: " << result.late << " of " << result.steps
            << " steps were driven more than " << LateBy.count() << " ms after their time\n";
    }
    if (!result.played && !command.loop) {
        err << "zeltix-sim: play was stopped after " << result.steps << " of "
            << recording.steps.size() << " steps, at " << seconds(result.reached) << " of "
            << seconds(recording.end) << "; the lines stay as they were then\n";
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace tarvel::zeltix_sim
