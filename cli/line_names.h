// The twenty lines of the board as the window names them, IN 0 to IN 15 and LVTTL 0 to
// LVTTL 3, in the words both tools take (line_grammar.h).
#pragma once

#include "line_grammar.h"

#include <string_view>

namespace tarvel::io {

// A line in any of the forms the tools take: "IN 3", "IN3", "in_3", "LVTTL2". Throws
// UsageError, saying which lines there are.
Line parseLine(std::string_view text);

// 1, on or high; 0, off or low; in any case. Throws UsageError naming the argument as what.
bool parseLevel(std::string_view text, std::string_view what);

} // namespace tarvel::io
