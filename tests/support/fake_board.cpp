/*
 * Each driver entry finds the current fake, appends the call to its log, then answers from its
 * hook or its register table. Constructing a FakeBoard makes it current and destroying it clears
 * that, so a driver table may be called only while a fake is alive. The call builders make the
 * entries for the log, and tests can build expected ones with them to compare.
 */
#include "fake_board.h"

#include <cassert>

namespace tarvel::testing {

namespace {

FakeBoard* current = nullptr;

FakeBoard& board() {
    assert(current != nullptr && "a driver call with no FakeBoard alive");
    return *current;
}

// The table ignores card, so every board reads alike unless onRead tells them apart. An offset not
// in the table reads as 0 and is not added.
std::uint32_t readRegister(std::uint32_t card, std::uint32_t offset) {
    if (board().onRead) {
        return board().onRead(card, offset);
    }
    const auto found = board().registers.find(offset);
    return found == board().registers.end() ? 0 : found->second;
}

} // namespace

DriverCall getNumCardsCall() {
    return {DriverCall::Function::GetNumCards};
}
DriverCall readWordCall(std::uint32_t card, std::uint32_t offset) {
    return {DriverCall::Function::RelInPort, card, offset};
}
DriverCall readByteCall(std::uint32_t card, std::uint32_t offset) {
    return {DriverCall::Function::RelInPortB, card, offset};
}
DriverCall writeByteCall(std::uint32_t card, std::uint32_t offset, std::uint32_t value) {
    return {DriverCall::Function::RelOutPortB, card, offset, value};
}

std::ostream& operator<<(std::ostream& out, const DriverCall& call) {
    switch (call.function) {
    case DriverCall::Function::GetNumCards:
        return out << "GetNumCards()";
    case DriverCall::Function::RelInPort:
        return out << "RelInPort(" << call.card << ", " << call.offset << ")";
    case DriverCall::Function::RelInPortB:
        return out << "RelInPortB(" << call.card << ", " << call.offset << ")";
    case DriverCall::Function::RelOutPortB:
        // Hex stays set on a stream, so dec is restored for later numbers; a value of 17 prints as
        // 0x11.
        return out << "RelOutPortB(" << call.card << ", " << call.offset << ", 0x" << std::hex
                   << call.value << std::dec << ")";
    }
    return out;
}

FakeBoard::FakeBoard() {
    assert(current == nullptr && "only one FakeBoard at a time");
    current = this;
}

FakeBoard::~FakeBoard() {
    // With asserts compiled out a newer fake may have taken over, and it must stay current.
    if (current == this) {
        current = nullptr;
    }
}

Driver FakeBoard::driver() const {
    // The lambdas capture nothing, so that they convert to function pointers.
    return Driver{
        [] {
            board().calls.push_back(getNumCardsCall());
            return board().boardCount;
        },
        [](std::uint32_t card, std::uint32_t offset) {
            board().calls.push_back(readWordCall(card, offset));
            return readRegister(card, offset);
        },
        [](std::uint32_t card, std::uint32_t offset) {
            board().calls.push_back(readByteCall(card, offset));
            // Not cut to a byte: a register of 0x1FF reads as 0x1FF.
            return readRegister(card, offset);
        },
        [](std::uint32_t card, std::uint32_t offset, std::uint32_t value) {
            board().calls.push_back(writeByteCall(card, offset, value));
            // Without onWrite a write is only logged; registers keeps its old value.
            if (board().onWrite) {
                board().onWrite(card, offset, value);
            }
        },
    };
}

} // namespace tarvel::testing
