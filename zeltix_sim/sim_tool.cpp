#include "sim_tool.h"

#include "command_line.h"
#include "sim_commands.h"
#include "sim_run.h"

#include <exception>
#include <ostream>

namespace tarvel::zeltix_sim {

int runSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               DeadlineClock& clock) {
    try {
        const ReadSimCommand read = readSimCommandLine(args);
        return read.command->run(read.line, {out, err, clock});
    } catch (const UsageError& error) {
        err << SimTool << ": " << error.what() << "\nTry 'zeltix-sim --help'.\n";
        return ExitUsage;
    } catch (const std::exception& error) {
        // A refused state file, and anything else in the way of the state: a name that cannot
        // be converted, memory running out.
        err << SimTool << ": " << error.what() << '\n';
        return ExitFailure;
    }
}

} // namespace tarvel::zeltix_sim
