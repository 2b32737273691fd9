// The Value Change Dump reader: declarations, then times and value changes, as IEEE 1364
// lays them out, read as blank-separated words that each know the number of their file's line.
#include "file_formats.h"
#include "reader_parts.h"
#include "recording.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

namespace tarvel::recording {

namespace {

struct Word {
    std::string text;
    std::size_t lineNumber; // in the file
};

class Words {
public:
    explicit Words(std::istream& in)
        : text_(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) {}

    std::optional<Word> next() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
            // Newlines are counted only here, while skipping blanks. A word cannot contain one, so
            // lineNumber_ is right for the word that follows.
            lineNumber_ += text_[at_] == '\n' ? 1 : 0;
            ++at_;
        }
        if (at_ == text_.size()) {
            return std::nullopt;
        }
        // The character here is not blank, so a word has at least one character. readChanges and
        // change rely on that when they look at the first one without a test.
        const std::size_t start = at_;
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) == 0) {
            ++at_;
        }
        return Word{text_.substr(start, at_ - start), lineNumber_};
    }

private:
    std::string text_;
    std::size_t at_ = 0;
    std::size_t lineNumber_ = 1;
};

// A variable's identifier code and what it names: a line, or nothing of the board's.
using Codes = std::map<std::string, std::optional<Line>, std::less<>>;

// Reads a dump in a single forward pass: the declarations fill codes_, and the value changes then
// look their codes up there and pass what concerns a line to steps_. Both phases draw from the
// same words_, so each command must consume exactly its own words.
class VcdReader {
public:
    VcdReader(std::istream& in, std::string name)
        : words_(in)
        , name_(std::move(name))
        , names_(name_)
        , steps_(name_) {}

    Recording read() {
        // This must come before readChanges, which needs both the declared codes and the length of
        // a tick.
        readDeclarations();
        std::vector<std::string> notes = names_.finish();
        if (!timescaleGiven_) {
            notes.insert(notes.begin(), name_ + ": it gives no $timescale; its times are taken "
                                                "as nanoseconds");
        }
        readChanges();
        // The steps are moved out, so read can be called only once on a reader.
        return std::move(steps_).finish(std::move(notes));
    }

private:
    RecordingError fault(std::size_t lineNumber, const std::string& reason) const {
        return faultAt(name_, lineNumber, reason);
    }

    // The words after the command opened, up to the $end that closes it.
    std::vector<Word> body(const Word& opened) {
        std::vector<Word> words;
        for (std::optional<Word> word = words_.next(); word; word = words_.next()) {
            // Only a separate word closes a command; an $end joined to other text counts as
            // content.
            if (word->text == "$end") {
                return words;
            }
            words.push_back(*word);
        }
        // The fault points at the line where the command opened, since the search for its $end has
        // run to the end of the file.
        throw fault(opened.lineNumber, opened.text + " is not closed by $end");
    }

    void readDeclarations() {
        for (std::optional<Word> word = words_.next(); word; word = words_.next()) {
            const std::string& command = word->text;
            if (command == "$enddefinitions") {
                // Consumes the closing $end too, so that readChanges starts at the first word
                // after the declarations.
                body(*word);
                return;
            }
            if (command == "$var") {
                declare(*word, body(*word));
            } else if (command == "$timescale") {
                timescale(*word, body(*word));
            } else if (command == "$comment" || command == "$date" || command == "$version" ||
                       command == "$scope" || command == "$upscope") {
                // The contents are dropped, scopes included, so a variable is known by its own
                // name and not by the scope around it.
                body(*word);
            } else {
                throw fault(word->lineNumber,
                            "\"" + command +
                                "\" is no declaration; a declaration is $var, "
                                "$scope, $upscope, $timescale, $date, $version or "
                                "$comment, and $enddefinitions ends them");
            }
        }
        throw RecordingError(name_ + ": it has no $enddefinitions, so it is no value change dump");
    }

    // $var TYPE SIZE CODE REFERENCE [BIT-SELECT] $end
    void declare(const Word& opened, const std::vector<Word>& words) {
        // words holds neither $var nor $end: "wire 1 ! IN_3" makes four. A fifth, the bit select,
        // is accepted but not used.
        if (words.size() < 4 || words.size() > 5) {
            throw fault(opened.lineNumber, "a $var gives its type, size, identifier code and name");
        }
        std::string_view reference = words[3].text;
        if (!reference.empty() && reference.front() == '\\') {
            reference.remove_prefix(1); // an escaped name
        }
        const auto known = codes_.find(words[2].text);
        if (known != codes_.end()) {
            // The same code again is the same value under another name, as in another scope:
            // of the same line, or of none.
            std::string error;
            const std::optional<Line> alias = lineArgument(reference, error);
            // Two lines must be equal, and two names of no line also compare equal. The second
            // test then still refuses a name that has a line's form but that lineArgument does not
            // accept.
            if (alias != known->second || (!alias && hasLineForm(reference))) {
                throw fault(opened.lineNumber, "the identifier code " + words[2].text + " of " +
                                                   std::string(reference) +
                                                   " was declared before for another line");
            }
            return;
        }
        const std::optional<Line> line = names_.declare(reference, opened.lineNumber);
        // The size is compared as text, so only "1" will do for a line. A variable that is no line
        // may have any width.
        if (line && words[1].text != "1") {
            throw fault(opened.lineNumber, lineName(*line) + " is declared " + words[1].text +
                                               " bits wide; a line is 1 bit");
        }
        // A code of no line is stored as well, so that change can pass over its values and still
        // refuse a code that was never declared.
        codes_.emplace(words[2].text, line);
    }

    void timescale(const Word& opened, const std::vector<Word>& words) {
        std::string text;
        for (const Word& word : words) {
            // Joining the words makes "1 ns" and "1ns" the same text.
            text += word.text;
        }
        const std::size_t digits = text.find_first_not_of("0123456789");
        const std::string_view number = std::string_view(text).substr(0, digits);
        const std::string_view unit = digits == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(text).substr(digits);
        const auto* found = std::find_if(std::begin(VcdUnits), std::end(VcdUnits),
                                         [&](const VcdUnit& known) { return known.name == unit; });
        // Stays 0 unless the number is one of the three allowed, so 0 below means a refused
        // number.
        std::int64_t factor = 0;
        if (number == "1" || number == "10" || number == "100") {
            std::from_chars(number.data(), number.data() + number.size(), factor);
        }
        if (found == std::end(VcdUnits) || factor == 0) {
            throw fault(opened.lineNumber,
                        "the $timescale must be 1, 10 or 100 of s, ms, us, ns, ps "
                        "or fs, not \"" +
                            text + "\"");
        }
        // For 10 us this is 10 times 10^9, or 10^10 femtoseconds. The largest, 100 s, is 10^17 and
        // still fits in 64 signed bits.
        tickFemtoseconds_ = factor * found->femtoseconds;
        timescaleGiven_ = true;
    }

    std::optional<std::chrono::nanoseconds> ticks(std::string_view digits) const {
        constexpr std::int64_t FemtosecondsPerNanosecond = 1'000'000;
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt; // whole numbers only
        }
        // Ticks are powers of ten femtoseconds, so this division, and the reverse one below, leave
        // no remainder. A tick of 1 us passes 1000 to decimalTime.
        if (tickFemtoseconds_ >= FemtosecondsPerNanosecond) {
            return decimalTime(digits, tickFemtoseconds_ / FemtosecondsPerNanosecond);
        }
        // A tick shorter than a nanosecond: whole nanoseconds of the count, the rest dropped.
        const std::int64_t perNanosecond = FemtosecondsPerNanosecond / tickFemtoseconds_;
        std::uint64_t count = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        // A count too large for 64 bits sets ec and is refused like any other bad time.
        if (digits.empty() || parsed.ec != std::errc{} ||
            parsed.ptr != digits.data() + digits.size()) {
            return std::nullopt;
        }
        // With ticks of 10 ps there are 100 to a nanosecond, so a count of 250 gives 2 ns.
        // perNanosecond is at least 10 here, which brings even the largest unsigned count within
        // the signed range.
        return std::chrono::nanoseconds(
            static_cast<std::int64_t>(count / static_cast<std::uint64_t>(perNanosecond)));
    }

    void readChanges() {
        // True between $dumpoff and the $end that closes it, the one place where a line may be
        // given x or z.
        bool dumpOff = false;
        for (std::optional<Word> word = words_.next(); word; word = words_.next()) {
            const std::string& text = word->text;
            if (text.front() == '#') {
                const std::optional<std::chrono::nanoseconds> time = ticks(text.substr(1));
                if (!time) {
                    throw fault(word->lineNumber,
                                "\"" + text + "\" is no time; a time is # and a whole number");
                }
                steps_.advanceTo(*time, text, word->lineNumber);
            } else if (text == "$dumpvars" || text == "$dumpall" || text == "$dumpon" ||
                       text == "$end") {
                // The values in a $dumpvars, $dumpall or $dumpon block are read as ordinary
                // changes, not through body, so their $end arrives here as a word of its own.
                dumpOff = false; // $end closes whichever of them was open
            } else if (text == "$dumpoff") {
                dumpOff = true;
            } else if (text == "$comment") {
                body(*word);
            } else {
                change(*word, dumpOff);
            }
        }
    }

    // 0!, 1!, x!, z!; b1 !, b0 !; r0.5 !
    void change(const Word& word, bool dumpOff) {
        // Lower case lets B, R, X and Z through as well. Only the kind is lowered: the digits of a
        // vector keep their case, which is why X and Z are tested again below.
        const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(word.text[0])));
        std::string value;
        std::string code;
        if (kind == 'b' || kind == 'r') {
            // The code of a vector or real is the next word. It is taken before anything is known
            // of the variable, or it would be read as a change of its own.
            const std::optional<Word> next = words_.next();
            if (!next) {
                throw fault(word.lineNumber, "the value " + word.text + " has no identifier code");
            }
            value = word.text.substr(1);
            code = next->text;
        } else if (kind == '0' || kind == '1' || kind == 'x' || kind == 'z') {
            // "1!" splits into the value "1" and the code "!"; a lone "1" leaves the code empty
            // and is refused below.
            value = std::string(1, kind);
            code = word.text.substr(1);
        } else {
            throw fault(word.lineNumber, "\"" + word.text +
                                             "\" is neither a time (#N), a value change (1!, b1 !) "
                                             "nor a $dumpvars, $dumpall, $dumpon, $dumpoff or "
                                             "$comment");
        }
        if (code.empty()) {
            throw fault(word.lineNumber, "the value " + word.text + " has no identifier code");
        }
        const auto known = codes_.find(code);
        if (known == codes_.end()) {
            throw fault(word.lineNumber, "no $var declares the identifier code " + code);
        }
        // Leaving before the value is checked lets other variables hold reals, wide vectors or x
        // at any time.
        if (!known->second) {
            return; // a variable of no line
        }
        const Line& line = *known->second;
        if (kind == 'r') {
            throw fault(word.lineNumber, lineName(line) + " is given the real number " + value +
                                             "; a line is 0 or 1");
        }
        // A vector's leading zeros say nothing of its width-1 value.
        const std::size_t first = value.find_first_not_of('0');
        // "b0001" comes down to "1" and "b000" to "0", while "b10" stays "10" and is refused.
        const std::string bit = first == std::string::npos ? "0" : value.substr(first);
        if (bit == "0" || bit == "1") {
            steps_.add(line, bit == "1");
        } else if (!(dumpOff && (bit == "x" || bit == "X" || bit == "z" || bit == "Z"))) {
            throw fault(word.lineNumber, lineName(line) + " is given " + value +
                                             ", not 0 or 1; the board drives a line to 0 or 1");
        }
    }

    Words words_;
    // Must stay declared before names_ and steps_: members are initialised in the order of
    // declaration, and both are built from name_.
    std::string name_;
    LineNames names_;
    StepBuilder steps_;
    Codes codes_;
    // Used when the file gives no $timescale. It must never be 0, as ticks may divide by it;
    // timescale stores only positive values.
    std::int64_t tickFemtoseconds_ = 1'000'000; // 1 ns
    bool timescaleGiven_ = false;
};

} // namespace

// Makes a new reader for each call, so no codes or timescale carry over from one file to the next.
// It reads to the end of the stream, and faults leave it as exceptions.
Recording parseVcd(std::istream& in, const std::string& name) {
    return VcdReader(in, name).read();
}

} // namespace tarvel::recording
