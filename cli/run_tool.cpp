/*
 * Carries one command line from its words to an exit status: the words are read into a command and
 * its line, the command runs against the environment, and a usage error or run failure thrown on
 * the way becomes a message on err and its status.
 */
#include "run_tool.h"

#include "command_line.h"
#include "command_run.h"
#include "io_commands.h"
#include "usage_error.h"

#include <ostream>

namespace tarvel::io {

int runTool(const std::vector<std::string>& args, const ToolEnvironment& environment) {
    try {
        const ReadCommand read = readCommandLine(args);
        // The command's status is passed on unchanged, which is how the 3 of an unmet wait reaches
        // the caller.
        return read.command->run(read.line, environment);
    } catch (const UsageError& error) {
        environment.err << Tool << ": " << error.what() << "\nTry 'tarvel-io --help'.\n";
        return ExitUsage;
    } catch (const RunFailure& error) {
        environment.err << Tool << ": " << error.what() << '\n';
        return ExitFailure;
    }
}

} // namespace tarvel::io
