// What tarvel-io --help prints.
#pragma once

namespace tarvel::io {

extern const char* const UsageText;

} // namespace tarvel::io
