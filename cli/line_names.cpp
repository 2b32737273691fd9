#include "line_names.h"

#include "registers.h"
#include "usage_error.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tarvel::io {

namespace {

struct LineFamily {
    Line::Kind kind;
    std::string_view prefix;
    int count;
    std::string_view what; // for messages
};

// LVTTL before IN, so that the longer name is tried first.
constexpr LineFamily Families[] = {
    {Line::Kind::Lvttl, "LVTTL", LvttlLineCount, "the LVTTL lines"},
    {Line::Kind::IsoInput, "IN", IsoInputCount, "the isolated inputs"},
};

const LineFamily& familyOf(Line::Kind kind) {
    return *std::find_if(std::begin(Families), std::end(Families),
                         [&](const LineFamily& family) { return family.kind == kind; });
}

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char given) {
               return expected == std::toupper(static_cast<unsigned char>(given));
           });
}

std::string range(const LineFamily& family) {
    return std::string(family.prefix) + " 0 to " + std::string(family.prefix) + " " +
           std::to_string(family.count - 1);
}

} // namespace

std::string lineName(const Line& line) {
    return std::string(familyOf(line.kind).prefix) + " " + std::to_string(line.number);
}

std::string lineIdentifier(const Line& line) {
    return std::string(familyOf(line.kind).prefix) + "_" + std::to_string(line.number);
}

std::vector<Line> allLines() {
    std::vector<Line> lines;
    lines.reserve(IsoInputCount + LvttlLineCount);
    for (int n = 0; n < IsoInputCount; ++n) {
        lines.push_back({Line::Kind::IsoInput, n});
    }
    for (int n = 0; n < LvttlLineCount; ++n) {
        lines.push_back({Line::Kind::Lvttl, n});
    }
    return lines;
}

Line parseLine(std::string_view text) {
    const auto* family =
        std::find_if(std::begin(Families), std::end(Families), [&](const LineFamily& known) {
            return startsWithCaseless(text, known.prefix);
        });
    if (family == std::end(Families)) {
        throw UsageError("unknown line \"" + std::string(text) + "\": the lines are " +
                         range(Families[1]) + " and " + range(Families[0]));
    }
    std::string_view digits = text.substr(family->prefix.size());
    if (!digits.empty() && digits.front() == ' ') {
        digits.remove_prefix(1);
    }
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!allDigits) {
        throw UsageError("unknown line \"" + std::string(text) +
                         "\": " + std::string(family->what) + " are " + range(*family));
    }
    int number = 0;
    const std::errc error =
        std::from_chars(digits.data(), digits.data() + digits.size(), number).ec;
    if (error != std::errc{} || number >= family->count) {
        throw UsageError("there is no line " + std::string(family->prefix) + " " +
                         std::string(digits) + ": " + std::string(family->what) + " are " +
                         range(*family));
    }
    return {family->kind, number};
}

} // namespace tarvel::io
