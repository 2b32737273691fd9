// The command line of tarvel-io, read into a command value.
#pragma once

#include "io_command.h"

#include <string>
#include <vector>

namespace tarvel::io {

// args excludes the program's name. Options may stand anywhere, as "--board 1" or
// "--board=1"; "-h", "--help" and "--version" end the reading where they stand. A line's name
// may come in two words ("IN" "3"), as an unquoted "IN 3" reaches the program. Throws
// UsageError for anything it cannot take.
IoCommand parseArguments(const std::vector<std::string>& args);

} // namespace tarvel::io
