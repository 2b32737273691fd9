// A recording's format by its file's name: one look at the ending, for the writer that record
// chooses and for the reader that play and the benchmarks open the file with.
#include "file_formats.h"

#include "command_line.h"
#include "recording.h"
#include "writers.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>

namespace tarvel::recording {

std::optional<RecordingKind> recordingKindOf(std::string_view fileName) {
    const auto endsIn = [&](std::string_view ending) {
        return fileName.size() >= ending.size() &&
               sameCaseless(fileName.substr(fileName.size() - ending.size()), ending);
    };
    if (endsIn(".vcd")) {
        return RecordingKind::Vcd;
    }
    if (endsIn(".csv")) {
        return RecordingKind::Csv;
    }
    return std::nullopt;
}

std::unique_ptr<RecordingFormat> recordingFormatFor(std::string_view fileName,
                                                    std::string_view version) {
    if (recordingKindOf(fileName) == RecordingKind::Csv) {
        return csvWriter();
    }
    return vcdWriter(version);
}

// The extension and not the whole name: a file named ".vcd" alone has none, and is not read.
bool isRecordingName(const std::filesystem::path& path) {
    return recordingKindOf(path.extension().string()).has_value();
}

Recording readRecording(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw RecordingError("cannot read the recording " + quotedText(name) +
                             ": it is a directory");
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int reason = errno;
        throw RecordingError("cannot open the recording " + quotedText(name) +
                             (reason != 0 ? ": " + std::string(std::strerror(reason)) : ""));
    }
    // A read that fails on the way (an I/O error of the disk or of a network share) leaves the
    // stream bad; the library may also throw it out of the read, in its own words.
    const auto cannotRead = [&] {
        const int reason = errno;
        return RecordingError("cannot read the recording " + quotedText(name) +
                              (reason != 0 ? ": " + std::string(std::strerror(reason)) : ""));
    };
    try {
        errno = 0;
        Recording recording = recordingKindOf(path.extension().string()) == RecordingKind::Csv
                                  ? parseCsv(in, name)
                                  : parseVcd(in, name);
        if (in.bad()) {
            throw cannotRead();
        }
        return recording;
    } catch (const std::ios_base::failure&) {
        throw cannotRead();
    }
}

} // namespace tarvel::recording
