/*
 * Turns an empty result from the argument parsers into a UsageError that carries the error text
 * they were given to fill.
 */
#include "line_names.h"

#include "usage_error.h"

namespace tarvel::io {

Line parseLine(std::string_view text) {
    std::string error;
    if (const std::optional<Line> line = lineArgument(text, error)) {
        return *line;
    }
    throw UsageError(error);
}

bool parseLevel(std::string_view text, std::string_view what) {
    std::string error;
    if (const std::optional<bool> level = levelArgument(text, what, error)) {
        return *level;
    }
    throw UsageError(error);
}

} // namespace tarvel::io
