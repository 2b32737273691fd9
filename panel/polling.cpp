/*
 * Refreshes the panel state with two register reads, each narrowed to its register's width so that
 * higher bits are dropped.
 */
#include "polling.h"

#include "registers.h"

namespace tarvel {

void pollInputs(const Driver& driver, std::uint32_t cardIndex, PanelState& state) {
    if (cardIndex == NoCard) {
        return;
    }
    state.IsoInputs = static_cast<std::uint16_t>(driver.relInPort(cardIndex, IsoInputReg));
    state.LvttlBits = static_cast<std::uint8_t>(driver.relInPortB(cardIndex, LvttlDataReg));
}

} // namespace tarvel
