/*
 * Backs a fake driver table whose entries recover the fake from the context pointer, log the call,
 * and only then produce an answer. Word and byte reads share one lookup, so a hook or a register
 * entry serves both alike. The log is built with the same helper functions a test can call to
 * state what it expects, so the two compare field by field.
 */
#include "fake_board.h"

namespace tarvel::testing {

namespace {

FakeBoard& board(void* context) {
    return *static_cast<FakeBoard*>(context);
}

// The table ignores card, so every card number reads the same values. Nothing is masked to the
// access width: an entry of 0x1FF comes back as 0x1FF from a byte read too.
std::uint32_t readRegister(FakeBoard& fake, std::uint32_t card, std::uint32_t offset) {
    if (fake.onRead) {
        return fake.onRead(card, offset);
    }
    // find, unlike operator[], adds no entry for an offset that is merely read.
    const auto found = fake.registers.find(offset);
    return found == fake.registers.end() ? 0 : found->second;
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
        // Only the value is in hex, 17 showing as 0x11; std::dec keeps the base from leaking into
        // later output.
        return out << "RelOutPortB(" << call.card << ", " << call.offset << ", 0x" << std::hex
                   << call.value << std::dec << ")";
    }
    return out;
}

Driver FakeBoard::driver() {
    // The table holds a bare pointer to this fake, which must outlive it.
    return Driver{
        this,
        [](void* context) {
            FakeBoard& fake = board(context);
            fake.calls.push_back(getNumCardsCall());
            return fake.boardCount;
        },
        [](void* context, std::uint32_t card, std::uint32_t offset) {
            FakeBoard& fake = board(context);
            // Logged first, so an onRead hook already finds its own call last in calls.
            fake.calls.push_back(readWordCall(card, offset));
            return readRegister(fake, card, offset);
        },
        [](void* context, std::uint32_t card, std::uint32_t offset) {
            FakeBoard& fake = board(context);
            fake.calls.push_back(readByteCall(card, offset));
            return readRegister(fake, card, offset);
        },
        [](void* context, std::uint32_t card, std::uint32_t offset, std::uint32_t value) {
            FakeBoard& fake = board(context);
            fake.calls.push_back(writeByteCall(card, offset, value));
            // Without a hook a write is only logged: registers stays as it was, and a later read
            // does not return the written value.
            if (fake.onWrite) {
                fake.onWrite(card, offset, value);
            }
        },
    };
}

} // namespace tarvel::testing
