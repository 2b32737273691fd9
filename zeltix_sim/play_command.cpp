// zeltix-sim play [--speed X] [--loop] FILE: a recording read whole, then played on the
// simulated board's inputs in real time.
#include "board_option.h"
#include "command_line.h"
#include "player.h"
#include "recording.h"
#include "sim_run.h"
#include "state_file.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string>

namespace tarvel::zeltix_sim {

namespace {

struct PlayRequest {
    std::optional<std::uint32_t> board;
    std::string file;
    PlayOptions play;
};

constexpr double SlowestSpeed = 0.001;
constexpr double FastestSpeed = 1000;

// "2", "0.5": how many times as fast as recorded.
double speedArgument(std::string_view text) {
    double speed = 0;
    const auto parsed =
        std::from_chars(text.data(), text.data() + text.size(), speed, std::chars_format::fixed);
    if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() ||
        !(speed >= SlowestSpeed && speed <= FastestSpeed)) {
        throw UsageError("--speed must be a number from 0.001 to 1000, such as 2 or 0.5, not " +
                         quotedText(text));
    }
    return speed;
}

constexpr Option<PlayRequest> PlayCommandOptions[] = {
    boardOption<PlayRequest>(),
    {{"--speed", OptionTakes::Number},
     [](PlayRequest& request, std::string_view text) {
         request.play.speed = speedArgument(text);
     }},
    {{"--loop", OptionTakes::Nothing},
     [](PlayRequest& request, std::string_view) {
         request.play.loop = true;
     }},
};

// Seconds, exactly, as the recordings give them: "0 s", "0.0015 s".
std::string seconds(std::chrono::nanoseconds time) {
    std::string fraction = std::to_string(time.count() % 1'000'000'000 + 1'000'000'000).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return std::to_string(time.count() / 1'000'000'000) + (fraction.empty() ? "" : ".") + fraction +
           " s";
}

// Plays request.file, only when all of it is sound, on the board it names in the state file,
// telling err what it passed over and how many steps ran late. ExitFailure, having said why,
// for a file with a fault (the board unchanged), a board that cannot be used, or a play
// stopped before its end. Throws for a state file that cannot be used.
int play(const PlayRequest& request, std::ostream& err, DeadlineClock& clock) {
    recording::Recording recording;
    try {
        recording = recording::readRecording(request.file);
    } catch (const recording::RecordingError& fault) {
        err << "zeltix-sim: " << fault.what() << "; nothing was played\n";
        return ExitFailure;
    }
    for (const std::string& note : recording.notes) {
        err << "zeltix-sim: " << note << '\n';
    }
    if (request.play.loop && recording.end.count() == 0) {
        err << "zeltix-sim: " << request.file
            << ": it ends where it starts, at 0 s, so --loop would play it without a pause\n";
        return ExitFailure;
    }
    const std::uint32_t board = request.board.value_or(0);
    stand_in::StateFile state = stand_in::StateFile::openFile(stand_in::defaultStatePath());
    checkCounted(request.board, state.load(board));

    const PlayResult result =
        playRecording(recording, request.play, clock, [&](const recording::RecordedStep& step) {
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
    if (!result.played && !request.play.loop) {
        err << "zeltix-sim: play was stopped after " << result.steps << " of "
            << recording.steps.size() << " steps, at " << seconds(result.reached) << " of "
            << seconds(recording.end) << "; the lines stay as they were then\n";
        return ExitFailure;
    }
    return ExitSuccess;
}

int runPlay(const CommandLine& line, const SimEnvironment& environment) {
    PlayRequest request;
    takeOptions(line, PlayCommandOptions, request);
    request.file = commandArguments(line, PlayCommand, 1).front();
    if (!recording::isRecordingName(request.file)) {
        throw UsageError("play takes a recording, a .vcd or .csv file, not " +
                         quotedText(request.file));
    }
    return finished(environment, play(request, environment.err, environment.clock));
}

} // namespace

const CommandEntry PlayCommand{.word = {.name = "play", .option = &optionIn<PlayCommandOptions>},
                               .arguments = " [--speed X] [--loop] FILE",
                               .run = &runPlay};

} // namespace tarvel::zeltix_sim
