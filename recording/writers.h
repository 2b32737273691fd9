// The two writers that recordingFormatFor chooses between by the file's name.
#pragma once

#include "recording_format.h"

#include <memory>
#include <string_view>

namespace tarvel::recording {

// version is tarvel-io's, which the dump's $version names.
std::unique_ptr<RecordingFormat> vcdWriter(std::string_view version);
std::unique_ptr<RecordingFormat> csvWriter();

} // namespace tarvel::recording
