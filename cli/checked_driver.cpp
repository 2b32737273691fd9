/*
 * Builds a driver table whose functions forward each call to the original and then ask the trouble
 * query about it. Original and query sit in one file-wide optional, filled by the constructor and
 * emptied by the destructor, so the table works only between the two.
 */
#include "checked_driver.h"

#include "usage_error.h"

#include <optional>
#include <utility>

namespace tarvel::io {

namespace {

// The table holds plain function pointers, which carry nothing of their own: what they check
// with is the one checked driver alive.
struct Checking {
    Driver driver;
    BoardTrouble trouble;
};
std::optional<Checking> checking;

void check() {
    if (const std::optional<std::string> why = checking->trouble()) {
        throw RunFailure(*why);
    }
}

template <typename Call> auto checked(Call call) {
    // Held until check passes, so a doubtful answer never reaches the caller.
    const auto answer = call(checking->driver);
    check();
    return answer;
}

} // namespace

CheckedDriver::CheckedDriver(const Driver& driver, BoardTrouble trouble)
    : checked_{
          [] { return checked([](const Driver& d) { return d.getNumCards(); }); },
          [](std::uint32_t card, std::uint32_t offset) {
              return checked([&](const Driver& d) { return d.relInPort(card, offset); });
          },
          [](std::uint32_t card, std::uint32_t offset) {
              return checked([&](const Driver& d) { return d.relInPortB(card, offset); });
          },
          [](std::uint32_t card, std::uint32_t offset, std::uint32_t value) {
              // Nothing to return here; the write has already been made when check throws.
              checking->driver.relOutPortB(card, offset, value);
              check();
          },
      } {
    checking.emplace(Checking{driver, std::move(trouble)});
}

CheckedDriver::~CheckedDriver() {
    checking.reset();
}

} // namespace tarvel::io
