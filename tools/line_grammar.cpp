/*
 * Reads command-line words as lines, levels and directions, and writes line names and error texts.
 * One table, Families, gives the prefix, count and wording for both reading and writing lines, so
 * what is accepted and what the messages say stay in step. lineForm() judges only the shape of a
 * word; hasLineForm() stops there, while lineArgument() goes on to check the number against the
 * family's count. Names split in two must pass through joinSplitLineNames() first, as lineForm()
 * sees one word at a time.
 */
#include "line_grammar.h"

#include "command_line.h"
#include "registers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <iterator>

namespace tarvel {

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

// The search result is dereferenced unchecked, so every Line::Kind needs its row in Families.
const LineFamily& familyOf(Line::Kind kind) {
    return *std::find_if(std::begin(Families), std::end(Families),
                         [&](const LineFamily& family) { return family.kind == kind; });
}

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameCaseless(text.substr(0, prefix.size()), prefix);
}

bool isAnyOf(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return sameCaseless(text, word); });
}

std::string range(const LineFamily& family) {
    return std::string(family.prefix) + " 0 to " + std::string(family.prefix) + " " +
           std::to_string(family.count - 1);
}

// A line's form split into its family and its digits: none when text has no such form.
struct LineForm {
    // Points into Families, which lasts for the whole run, while digits views the caller's text
    // and is good only as long as that text is.
    const LineFamily* family;
    std::string_view digits;
};

std::optional<LineForm> lineForm(std::string_view text) {
    const auto* family =
        std::find_if(std::begin(Families), std::end(Families), [&](const LineFamily& known) {
            return startsWithCaseless(text, known.prefix);
        });
    if (family == std::end(Families)) {
        return std::nullopt;
    }
    std::string_view digits = text.substr(family->prefix.size());
    // At most one separator is dropped. A second stays in digits and fails the test below, so "IN_
    // 3" has no line's form.
    if (!digits.empty() && (digits.front() == ' ' || digits.front() == '_')) {
        digits.remove_prefix(1);
    }
    // all_of() is true of an empty range, so a bare "IN" needs the empty test. Letting only digits
    // through also keeps out a minus sign, which from_chars() would take, so no line number comes
    // out negative.
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!allDigits) {
        return std::nullopt;
    }
    return LineForm{family, digits};
}

} // namespace

std::string lineName(const Line& line) {
    return std::string(familyOf(line.kind).prefix) + " " + std::to_string(line.number);
}

std::string signalName(const Line& line) {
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

bool hasLineForm(std::string_view text) {
    return lineForm(text).has_value();
}

std::optional<Line> lineArgument(std::string_view text, std::string& error) {
    const std::optional<LineForm> form = lineForm(text);
    if (!form) {
        error = "unknown line " + quotedText(text) + ": the lines are " +
                range(familyOf(Line::Kind::IsoInput)) + " and " +
                range(familyOf(Line::Kind::Lvttl));
        return std::nullopt;
    }
    const LineFamily& family = *form->family;
    int number = 0;
    // The end pointer goes unchecked because lineForm() passed nothing but digits. Leading zeros
    // do no harm: "IN 007" is IN 7.
    const std::errc parsed =
        std::from_chars(form->digits.data(), form->digits.data() + form->digits.size(), number).ec;
    // A number too big for int leaves number at 0, so without the test of the error code "IN
    // 99999999999" would pass as IN 0.
    if (parsed != std::errc{} || number >= family.count) {
        error = "there is no line " + std::string(family.prefix) + " " + std::string(form->digits) +
                ": " + std::string(family.what) + " are " + range(family);
        return std::nullopt;
    }
    return Line{family.kind, number};
}

// Low comes back as an optional holding false, a refusal as an empty one, so callers must ask
// whether there is a value before reading it.
std::optional<bool> levelArgument(std::string_view text, std::string_view what,
                                  std::string& error) {
    if (isAnyOf(text, {"1", "on", "high"})) {
        return true;
    }
    if (isAnyOf(text, {"0", "off", "low"})) {
        return false;
    }
    error = std::string(what) + " must be 1 or 0, on or off, high or low, not " + quotedText(text);
    return std::nullopt;
}

std::optional<Direction> directionArgument(std::string_view text, std::string_view what,
                                           std::string& error) {
    if (isAnyOf(text, {"out", "output"})) {
        return Direction::Output;
    }
    if (isAnyOf(text, {"in", "input"})) {
        return Direction::Input;
    }
    error = std::string(what) + " must be in or out, not " + quotedText(text);
    return std::nullopt;
}

// Goes by the word alone, not its meaning: "in" typed as a direction is joined too if a word
// follows it, but kept when last, so "LVTTL" "0" "in" becomes "LVTTL 0" "in".
std::vector<std::string> joinSplitLineNames(const std::vector<std::string>& words) {
    std::vector<std::string> joined;
    joined.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool lineWord =
            std::any_of(std::begin(Families), std::end(Families), [&](const LineFamily& family) {
                return sameCaseless(words[i], family.prefix);
            });
        if (lineWord && i + 1 < words.size()) {
            joined.push_back(words[i] + " " + words[i + 1]);
            ++i;
        } else {
            joined.push_back(words[i]);
        }
    }
    return joined;
}

std::string noSuchBoard(std::uint32_t board, std::uint32_t boardCount) {
    std::string sees;
    // Zero is taken first, as boardCount - 1 is unsigned and would wrap round to 4294967295.
    if (boardCount == 0) {
        sees = "no board";
    } else if (boardCount == 1) {
        sees = "one board, board 0";
    } else {
        sees = std::to_string(boardCount) + " boards, 0 to " + std::to_string(boardCount - 1);
    }
    return "there is no board " + std::to_string(board) + ": the driver sees " + sees;
}

} // namespace tarvel
