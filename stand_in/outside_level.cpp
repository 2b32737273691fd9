// applyOutsideLevel (board_rules.h), apart from the board's other rules: it takes a line as the
// tools name it, which zeltix-sim alone has, so the stand-in library needs none of the tools'
// rules.
#include "board_rules.h"

#include "line_grammar.h"
#include "registers.h"

#include <type_traits>

namespace tarvel::stand_in {

void applyOutsideLevel(BoardState& state, const Line& line, bool high) {
    const auto set = [&](auto& word, unsigned bit) {
        using Word = std::remove_reference_t<decltype(word)>;
        const auto mask = static_cast<Word>(1u << bit);
        word = static_cast<Word>(high ? word | mask : word & ~mask);
    };
    if (line.kind == Line::Kind::IsoInput) {
        set(state.isoInputs, static_cast<unsigned>(line.number));
    } else {
        set(state.lvttlOutside, static_cast<unsigned>(LvttlLineBit[line.number]));
    }
}

} // namespace tarvel::stand_in
