/*
 * One walker parses the --format template for both public functions, so checking and formatting
 * accept the same grammar. The check runs it with callbacks that do nothing, which lets a bad
 * template be refused before there is any change to print. Formatting runs it again for each
 * change, appending plain text and field values in template order.
 */
#include "change_template.h"

#include "output_format.h"
#include "usage_error.h"

#include <algorithm>
#include <functional>

namespace tarvel::io {

namespace {

struct Field {
    std::string_view name;
    std::string (*text)(const LineChange& change);
};

// walk finds fields by searching this table. The message in refuse lists the names by hand, so a
// new field has to be added there too.
const Field Fields[] = {
    {"line",
     [](const LineChange& c) {
         return lineName(c.line);
     }},
    {"name",
     [](const LineChange& c) {
         return signalName(c.line);
     }},
    {"value",
     [](const LineChange& c) {
         return std::string(c.value ? "1" : "0");
     }},
    {"edge",
     [](const LineChange& c) {
         return std::string(edgeName(c.edge));
     }},
    {"elapsed",
     [](const LineChange& c) {
         return secondsText(c.elapsed);
     }},
    {"utc",
     [](const LineChange& c) {
         return isoTime(c.time);
     }},
    {"local",
     [](const LineChange& c) {
         return localIsoTime(c.time);
     }},
};

[[noreturn]] void refuse(std::string_view pattern, const std::string& why) {
    throw UsageError("--format " + jsonString(pattern) + ": " + why +
                     "; the fields are {line}, {name}, {value}, {edge}, {elapsed}, {utc} and "
                     "{local}, and {{ and }} stand for a brace");
}

// Walks the template: each piece of plain text to literal, each field to field.
void walk(std::string_view pattern, const std::function<void(std::string_view)>& literal,
          const std::function<void(const Field&)>& field) {
    // Each turn handles one piece and moves i past it. "{{{line}}}" gives a literal "{" with i at
    // 2, the field line with i at 8, then a literal "}" with i at 10, the end.
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // Doubled braces are tested first; otherwise "{{" would be taken for the start of a field.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            literal(pattern.substr(i, 1));
            i += 2;
        } else if (c == '{') {
            const auto close = pattern.find('}', i);
            if (close == std::string_view::npos) {
                refuse(pattern, "a { without its }");
            }
            // The name is matched exactly, spaces and case included. "{}" gives an empty name,
            // which no field has, so it is refused.
            const std::string_view name = pattern.substr(i + 1, close - i - 1);
            const auto* known = std::find_if(std::begin(Fields), std::end(Fields),
                                             [&](const Field& f) { return f.name == name; });
            if (known == std::end(Fields)) {
                refuse(pattern, "no field {" + std::string(name) + "}");
            }
            field(*known);
            i = close + 1;
        } else if (c == '}') {
            refuse(pattern, "a } without its {");
        } else {
            // The current character is no brace, so the piece holds at least one character and the
            // loop always advances.
            const auto next = pattern.find_first_of("{}", i);
            const auto end = next == std::string_view::npos ? pattern.size() : next;
            literal(pattern.substr(i, end - i));
            i = end;
        }
    }
}

} // namespace

void checkChangeTemplate(std::string_view pattern) {
    walk(
        pattern, [](std::string_view) {}, [](const Field&) {});
}

// A malformed pattern throws UsageError here as well. The closing newline is added here, so the
// template need not carry one.
std::string formatChangeWith(std::string_view pattern, const LineChange& change) {
    std::string text;
    walk(
        pattern, [&](std::string_view piece) { text += piece; },
        [&](const Field& field) { text += field.text(change); });
    return text + "\n";
}

} // namespace tarvel::io
