// watch --format: a line of the user's own for each change, from a template of fields in
// braces. {line} "IN 3", {name} "IN_3", {value} 1 or 0, {edge} rising, falling or initial,
// {elapsed} the seconds since the start ("1.250"), {utc} the wall-clock time in ISO 8601 UTC
// ("2026-12-24T06:14:05.123Z"), {local} the same in local time with its offset
// ("2026-12-24T07:14:05.123+01:00"). "{{" and "}}" stand for a brace. Each line ends with a
// newline of its own.
#pragma once

#include "watch.h"

#include <string>
#include <string_view>

namespace tarvel::io {

// Throws UsageError for an unknown field or a lone brace, naming the fields there are.
void checkChangeTemplate(std::string_view pattern);

// The change's line under a template that checkChangeTemplate took, newline included.
std::string formatChangeWith(std::string_view pattern, const LineChange& change);

} // namespace tarvel::io
