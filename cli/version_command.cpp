// tarvel-io --version, answered wherever on the line it is asked.
#include "command_run.h"
#include "io_commands.h"

#include <ostream>

namespace tarvel::io {

namespace {

int runVersion(const CommandLine& /*line*/, const ToolEnvironment& environment) {
    environment.out << Tool << ' ' << IoVersion << '\n';
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry VersionCommand{.word = {.name = "--version", .answersAnywhere = true},
                                  .run = &runVersion};

} // namespace tarvel::io
