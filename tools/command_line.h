// What the project's command-line tools share, so that a script meets them alike: how a number
// on the command line is judged, the exit statuses, the words of their messages, and that
// output which cannot be written is a failure. Messages go to standard error as "TOOL: REASON".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

inline constexpr int ExitSuccess = 0;
// Failed while running, as when its standard output cannot be written.
inline constexpr int ExitFailure = 1;
// The command line was wrong; nothing was done.
inline constexpr int ExitUsage = 2;

// The number text gives, decimal or 0x hexadecimal, when it is between 0 and max. Otherwise
// sets error, naming the number by what ("the board count"): "... must be a number, decimal or
// 0x hexadecimal, not "TEXT"" for text that is no number, and "... must be between 0 and MAX,
// not TEXT" for every number out of range, negative or however large.
std::optional<std::uint64_t> numberArgument(std::string_view text, std::uint64_t max,
                                            std::string_view what, std::string& error);

// Whether text is written as a number, decimal or 0x hexadecimal, with or without a minus:
// what numberArgument takes for a number, whether or not it is in range.
bool writtenAsANumber(std::string_view text);

// text in double quotes, for messages.
std::string quotedText(std::string_view text);

// Whether a and b are the same text but for the case of ASCII letters.
bool sameCaseless(std::string_view a, std::string_view b);

// Ends a run whose status so far is status: flushes out, the tool's standard output, and should
// anything written to it have been lost, says so on err and gives ExitFailure instead.
int finishOutput(std::ostream& out, std::ostream& err, std::string_view tool, int status);

} // namespace tarvel
