// The Value Change Dump writer: the header, the first values in $dumpvars at #0, then the time
// and the changed lines of each poll that saw a change, and last the time of the end.
#include "file_formats.h"
#include "time_text.h"
#include "writers.h"

#include <string>

namespace tarvel::recording {

namespace {

// One printable character a line, from '!', as VCD's identifier codes are.
char identifierOf(std::size_t index) {
    return static_cast<char>('!' + index);
}

class VcdWriter final : public RecordingFormat {
public:
    explicit VcdWriter(std::string_view version)
        : version_(version) {}

    void begin(std::ostream& out, const std::vector<Line>& lines, const std::vector<bool>& values,
               std::chrono::system_clock::time_point wallStart) override {
        out << "$date " << isoTime(wallStart) << " $end\n"
            << "$version tarvel-io " << version_ << " $end\n"
            << "$timescale 1 " << recordTimeUnit() << " $end\n"
            << "$scope module tarvel $end\n";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out << "$var wire 1 " << identifierOf(i) << ' ' << signalName(lines[i]) << " $end\n";
        }
        out << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
        for (std::size_t i = 0; i < values.size(); ++i) {
            out << (values[i] ? '1' : '0') << identifierOf(i) << '\n';
        }
        out << "$end\n";
    }

    void change(std::ostream& out, RecordTime time, const std::vector<bool>& values,
                const std::vector<bool>& changed) override {
        out << '#' << time.count() << '\n';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (changed[i]) {
                out << (values[i] ? '1' : '0') << identifierOf(i) << '\n';
            }
        }
        last_ = time;
    }

    void end(std::ostream& out, RecordTime time, const std::vector<bool>& /*values*/) override {
        // A time already written is not written again: times only grow.
        if (time > last_) {
            out << '#' << time.count() << '\n';
        }
    }

private:
    std::string version_;
    RecordTime last_{0};
};

} // namespace

std::unique_ptr<RecordingFormat> vcdWriter(std::string_view version) {
    return std::make_unique<VcdWriter>(version);
}

} // namespace tarvel::recording
