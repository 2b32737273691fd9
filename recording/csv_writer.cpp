// The CSV writer: the header of the time column and the lines, then a row of every value at 0,
// at each poll that saw a change, and at the end.
#include "file_formats.h"
#include "writers.h"

#include <string>

namespace tarvel::recording {

namespace {

// The time column's unit in ticks, and the digits past its point that a tick needs.
constexpr std::int64_t TicksPerUnit =
    WrittenTimeColumn.unitNs /
    std::chrono::duration_cast<std::chrono::nanoseconds>(RecordTime{1}).count();

constexpr std::size_t digitsOf(std::int64_t ticks) {
    std::size_t digits = 0;
    for (; ticks > 1; ticks /= 10) {
        ++digits;
    }
    return digits;
}
constexpr std::size_t FractionDigits = digitsOf(TicksPerUnit);

class CsvWriter final : public RecordingFormat {
public:
    void begin(std::ostream& out, const std::vector<Line>& lines, const std::vector<bool>& values,
               std::chrono::system_clock::time_point /*wallStart*/) override {
        out << WrittenTimeColumn.name;
        for (const Line& line : lines) {
            out << ',' << signalName(line);
        }
        out << '\n';
        row(out, RecordTime{0}, values);
    }

    void change(std::ostream& out, RecordTime time, const std::vector<bool>& values,
                const std::vector<bool>& /*changed*/) override {
        row(out, time, values);
    }

    void end(std::ostream& out, RecordTime time, const std::vector<bool>& values) override {
        if (time > last_) {
            row(out, time, values);
        }
    }

private:
    void row(std::ostream& out, RecordTime time, const std::vector<bool>& values) {
        const auto ticks = time.count();
        std::string fraction = std::to_string(ticks % TicksPerUnit);
        fraction.insert(0, FractionDigits - fraction.size(), '0');
        out << ticks / TicksPerUnit << '.' << fraction;
        for (const bool value : values) {
            out << ',' << (value ? '1' : '0');
        }
        out << '\n';
        last_ = time;
    }

    RecordTime last_{0};
};

} // namespace

std::unique_ptr<RecordingFormat> csvWriter() {
    return std::make_unique<CsvWriter>();
}

} // namespace tarvel::recording
