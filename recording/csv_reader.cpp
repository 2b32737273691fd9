// The CSV reader: a header of the time and the lines, then a row of levels for each time, each
// row a line of the file's text, known in messages by its line number.
#include "command_line.h"
#include "file_formats.h"
#include "reader_parts.h"
#include "recording.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <optional>
#include <string_view>

namespace tarvel::recording {

namespace {

// Blanks go first and one pair of quotes after, so blanks inside the quotes stay. A lone quote is
// kept, since a pair needs two characters.
std::string_view trimmed(std::string_view field) {
    const std::size_t first = field.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    field = field.substr(first, field.find_last_not_of(" \t") - first + 1);
    // A spreadsheet may quote every field.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = field.substr(1, field.size() - 2);
    }
    return field;
}

// Cuts at every comma, quoted or not, and gives at least one field, which parseCsv relies on for
// split.front(). The fields are views into row, so they hold only until the next line is read into
// it.
std::vector<std::string_view> fields(std::string_view row) {
    std::vector<std::string_view> split;
    for (std::size_t start = 0;;) {
        const std::size_t comma = row.find(',', start);
        // Without a further comma the count exceeds what is left, and substr takes the rest. A row
        // that ends in a comma gets an empty last field: "0.5,1," has three.
        split.push_back(trimmed(row.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            return split;
        }
        start = comma + 1;
    }
}

} // namespace

Recording parseCsv(std::istream& in, const std::string& name) {
    LineNames names(name);
    StepBuilder steps(name);
    // Null until the header is found, which is how the loop tells the header from a row of levels.
    const CsvTimeColumn* time = nullptr;
    std::vector<std::optional<Line>> columns; // after the time; none for a column of no line
    std::vector<std::optional<bool>> levels;  // as last given
    std::string row;
    // A read error ends the loop as the end of the file does; readRecording checks in.bad()
    // afterwards.
    for (std::size_t lineNumber = 1; std::getline(in, row); ++lineNumber) {
        if (!row.empty() && row.back() == '\r') {
            row.pop_back();
        }
        if (trimmed(row).empty()) {
            continue;
        }
        const std::vector<std::string_view> split = fields(row);
        if (time == nullptr) {
            time = std::find_if(std::begin(CsvTimeColumns), std::end(CsvTimeColumns),
                                [&](const CsvTimeColumn& known) {
                                    return sameCaseless(split.front(), known.name);
                                });
            if (time == std::end(CsvTimeColumns)) {
                throw faultAt(name, lineNumber,
                              "the first column must be the time, \"time\" in seconds or "
                              "\"time_ms\", \"time_us\" or \"time_ns\", not \"" +
                                  std::string(split.front()) + "\"");
            }
            for (std::size_t i = 1; i < split.size(); ++i) {
                columns.push_back(names.declare(split[i], lineNumber));
            }
            // All empty, so the first row differs in every column of a line and sets its starting
            // level.
            levels.resize(columns.size());
            continue;
        }
        // This also keeps split[i + 1] below within the row.
        if (split.size() != columns.size() + 1) {
            throw faultAt(name, lineNumber,
                          "it has " + std::to_string(split.size()) + " fields, and the header " +
                              std::to_string(columns.size() + 1));
        }
        const std::optional<std::chrono::nanoseconds> when = decimalTime(split[0], time->unitNs);
        if (!when) {
            throw faultAt(name, lineNumber,
                          "the time must be a number of " + std::string(time->unit) +
                              ", such as 0.25, not \"" + std::string(split[0]) + "\"");
        }
        // Comes before any add, which files levels under this time. A row without a change still
        // moves the recording's end.
        steps.advanceTo(*when, split[0], lineNumber);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i]) {
                continue;
            }
            std::string error;
            const std::optional<bool> level =
                levelArgument(split[i + 1], "the level of " + lineName(*columns[i]), error);
            if (!level) {
                throw faultAt(name, lineNumber, error);
            }
            // Levels 0, 0, 1 at times 0, 1, 2 give steps at 0 and 2 only.
            if (levels[i] != level) {
                steps.add(*columns[i], *level);
                levels[i] = level;
            }
        }
    }
    if (time == nullptr) {
        throw RecordingError(name + ": it is empty; a recording starts with a header such as "
                                    "time,IN_3,LVTTL_0");
    }
    return std::move(steps).finish(names.finish());
}

} // namespace tarvel::recording
