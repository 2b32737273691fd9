// Reads that follow one another at once, as a poll reads both of a board's registers, are
// answered from one reading of the state file: the poll sees the board at one moment, and
// pays for one use of the file rather than one for each register.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace tarvel::stand_in {

class OneReading {
public:
    using Clock = std::chrono::steady_clock;

    // How soon after a reading began a read of the same board is still answered from it: kept
    // shorter than the shortest interval any program here polls at, so that every poll reads
    // the file afresh, and far longer than the moment between two calls of one poll.
    static constexpr std::chrono::microseconds Within{50};

    // Whether a read of board board that begins at now may be answered from the reading kept.
    bool answers(std::uint32_t board, Clock::time_point now) const {
        return kept_ && kept_->board == board && now >= kept_->began && now - kept_->began < Within;
    }
    // A reading of board board, begun at began, came whole from the file.
    void keep(std::uint32_t board, Clock::time_point began) { kept_ = Kept{board, began}; }
    // What was kept no longer stands for the file: this program wrote to it, or could not use
    // it.
    void forget() { kept_.reset(); }

private:
    struct Kept {
        std::uint32_t board;
        Clock::time_point began;
    };
    std::optional<Kept> kept_;
};

} // namespace tarvel::stand_in
