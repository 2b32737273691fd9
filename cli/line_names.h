// The twenty lines of the board as the window names them: IN 0 to IN 15, LVTTL 0 to LVTTL 3.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvel::io {

struct Line {
    enum class Kind { IsoInput, Lvttl };
    Kind kind = Kind::IsoInput;
    int number = 0; // n of IN n or of LVTTL n
    friend bool operator==(const Line&, const Line&) = default;
};

// "IN 3", "LVTTL 2".
std::string lineName(const Line& line);

// "IN_3", "LVTTL_2": the name without its blank, for files whose names cannot hold one.
std::string lineIdentifier(const Line& line);

// Every line, in the order the window shows them: IN 0 to IN 15, then LVTTL 0 to LVTTL 3.
std::vector<Line> allLines();

// A line named as the window names it, or without the blank, in either case: "IN 3", "IN3",
// "in3", "LVTTL2". Throws UsageError, saying which lines there are.
Line parseLine(std::string_view text);

} // namespace tarvel::io
