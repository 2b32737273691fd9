// The driver with the board checked after every call: a call whose answer was not the board's
// asked for ends the command, so that nothing is printed or written on the strength of it.
#pragma once

#include "driver.h"

#include <functional>
#include <optional>
#include <string>

namespace tarvel::io {

// Why the answer of the last call was not the board's, if it was not: the stand-in's answer
// from a private board, or from the state it last read while another program held the board's
// file.
using BoardTrouble = std::function<std::optional<std::string>()>;

// driver() makes the calls of the driver given and throws RunFailure, saying why, after a call
// that trouble finds wanting. The table it hands out points at this checked driver.
class CheckedDriver {
public:
    CheckedDriver(const Driver& driver, BoardTrouble trouble);
    CheckedDriver(const CheckedDriver&) = delete;
    CheckedDriver& operator=(const CheckedDriver&) = delete;

    const Driver& driver() const { return checked_; }

private:
    // Throws RunFailure when trouble finds the last call to the driver given wanting.
    void check() const;
    // The answer of a call to the driver given, once check has found nothing wrong with it.
    template <typename Answer> Answer checked(Answer answer) const {
        check();
        return answer;
    }

    Driver inner_;
    BoardTrouble trouble_;
    Driver checked_;
};

} // namespace tarvel::io
