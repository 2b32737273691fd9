/*
 * Turns a run of timed line states into text in one of two layouts, picked from the ending of the
 * file's name. A caller takes one format object through begin, then change for each poll that saw
 * a change, then end, passing the stream each time. Both layouts keep the last time written, which
 * is how end knows whether a closing time is still to be added. One object serves one recording,
 * as begin in the dump does not reset that time.
 */
#include "recording_format.h"

#include "command_line.h"
#include "time_text.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tarvel::recording {

namespace {

// One printable character a line, from '!', as VCD's identifier codes are.
char identifierOf(std::size_t index) {
    // Index 0 gives '!', 1 gives '"' and 2 gives '#'. The code depends on position alone, so
    // lines, values and changed must keep one order throughout a recording.
    return static_cast<char>('!' + index);
}

class ValueChangeDump final : public RecordingFormat {
public:
    explicit ValueChangeDump(std::string_view version)
        : version_(version) {}

    void begin(std::ostream& out, const std::vector<Line>& lines, const std::vector<bool>& values,
               std::chrono::system_clock::time_point wallStart) override {
        out << "$date " << isoTime(wallStart) << " $end\n"
            << "$version tarvel-io " << version_ << " $end\n"
            << "$timescale 1 us $end\n"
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
            // changed is read at every index of values, so it must be at least as long.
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
    // Starts at the #0 that begin writes, so a recording that ends at time 0 without a change gets
    // no second #0.
    RecordTime last_{0};
};

class CommaSeparated final : public RecordingFormat {
public:
    void begin(std::ostream& out, const std::vector<Line>& lines, const std::vector<bool>& values,
               std::chrono::system_clock::time_point /*wallStart*/) override {
        out << "time";
        for (const Line& line : lines) {
            out << ',' << signalName(line);
        }
        out << '\n';
        // Going through row also sets last_ to 0, so an end at time 0 adds no duplicate row.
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
        const auto micros = time.count();
        // 1'050'000 microseconds leave a remainder of 50000, five digits, so one zero is put in
        // front and the row starts with 1.050000. Without the padding it would read 1.50000. The
        // time must not be negative, or the remainder would carry a minus sign.
        std::string fraction = std::to_string(micros % 1'000'000);
        fraction.insert(0, 6 - fraction.size(), '0');
        out << micros / 1'000'000 << '.' << fraction;
        for (const bool value : values) {
            out << ',' << (value ? '1' : '0');
        }
        out << '\n';
        last_ = time;
    }

    RecordTime last_{0};
};

bool endsWithCaseless(std::string_view text, std::string_view suffix) {
    // The length is compared first because stepping back further than the start of text would be
    // undefined.
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) {
                          // tolower is defined only for EOF and the values of an unsigned char,
                          // and a plain char may be negative.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::unique_ptr<RecordingFormat> recordingFormatFor(std::string_view fileName,
                                                    std::string_view version) {
    if (endsWithCaseless(fileName, ".csv")) {
        return std::make_unique<CommaSeparated>();
    }
    // A name with another ending, or with none, comes here; no name is refused.
    return std::make_unique<ValueChangeDump>(version);
}

} // namespace tarvel::recording
