// What zeltix-sim --help prints.
#pragma once

namespace tarvel::zeltix_sim {

extern const char* const UsageText;

} // namespace tarvel::zeltix_sim
