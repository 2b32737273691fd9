// tarvel-io --help and -h: the usage, answered wherever on the line it is asked, before
// anything else on it is judged.
#include "command_run.h"
#include "io_commands.h"
#include "usage_text.h"

#include <ostream>

namespace tarvel::io {

namespace {

int runHelp(const CommandLine& /*line*/, const ToolEnvironment& environment) {
    environment.out << UsageText;
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry HelpCommand{
    .word = {.name = "--help", .alsoCalled = {"-h"}, .answersAnywhere = true}, .run = &runHelp};

} // namespace tarvel::io
