// A board for tests: answers the four driver functions from a table of register values and
// records every call, in order. The driver table it hands out reaches it through the table's
// context, so that any number of fakes can live side by side.
#pragma once

#include "driver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace tarvel::testing {

struct DriverCall {
    enum class Function { GetNumCards, RelInPort, RelInPortB, RelOutPortB };
    Function function;
    std::uint32_t card = 0;
    std::uint32_t offset = 0;
    std::uint32_t value = 0; // the value written, for RelOutPortB
    friend bool operator==(const DriverCall&, const DriverCall&) = default;
};

DriverCall getNumCardsCall();
DriverCall readWordCall(std::uint32_t card, std::uint32_t offset);
DriverCall readByteCall(std::uint32_t card, std::uint32_t offset);
DriverCall writeByteCall(std::uint32_t card, std::uint32_t offset, std::uint32_t value);

std::ostream& operator<<(std::ostream& out, const DriverCall& call);

class FakeBoard {
public:
    FakeBoard() = default;
    // The tables handed out point at this fake.
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;

    Driver driver();

    std::uint32_t boardCount = 1;
    // What a read of each offset returns, raw: upper bits included.
    std::map<std::uint32_t, std::uint32_t> registers;
    // When set, reads and writes go here instead, to a board with rules of its own.
    std::function<std::uint32_t(std::uint32_t card, std::uint32_t offset)> onRead;
    std::function<void(std::uint32_t card, std::uint32_t offset, std::uint32_t value)> onWrite;
    std::vector<DriverCall> calls;
};

} // namespace tarvel::testing
