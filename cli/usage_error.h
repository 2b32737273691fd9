// The two ways a run of tarvel-io fails, told apart by its exit status.
#pragma once

#include "command_options.h"

#include <stdexcept>

namespace tarvel::io {

// What was asked cannot be done as asked: exit status 2. Thrown before anything is written to
// the board, in the words both tools share.
using UsageError = tarvel::UsageError;

// What was asked failed while it ran, such as a driver that sees no board or output that
// cannot be written: exit status 1.
class RunFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tarvel::io
