// --board, declared once for both tools: the board a command is for.
#pragma once

#include "command_options.h"

#include <cstdint>
#include <string_view>

namespace tarvel {

// The board a command is for, as both tools take it: "--board N", decimal or 0x hexadecimal, 0
// to 4294967295. Board 0 where it is not given, which a command may tell from a board given.
inline constexpr OptionShape BoardOptionShape{"--board", OptionTakes::Number};

// Throws UsageError: "--board must be a number, decimal or 0x hexadecimal, not "x"", "--board
// must be between 0 and 4294967295, not -1".
std::uint32_t boardNumber(std::string_view text);

template <class Fields> constexpr Option<Fields> boardOption() {
    return {BoardOptionShape, [](Fields& fields, std::string_view text) {
                fields.board = boardNumber(text);
            }};
}

} // namespace tarvel
