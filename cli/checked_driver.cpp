/*
 * Builds a driver table whose entries forward to inner_ and then put the question to trouble_. The
 * table's context pointer is the object itself, which is how its captureless functions reach both
 * members. The object must therefore stay where it is for as long as the table, or a copy of it,
 * is in use.
 */
#include "checked_driver.h"

#include "usage_error.h"

#include <utility>

namespace tarvel::io {

namespace {

const CheckedDriver& checkedDriver(void* context) {
    return *static_cast<const CheckedDriver*>(context);
}

} // namespace

void CheckedDriver::check() const {
    if (const std::optional<std::string> why = trouble_()) {
        throw RunFailure(*why);
    }
}

CheckedDriver::CheckedDriver(const Driver& driver, BoardTrouble trouble)
    : inner_(driver)
    , trouble_(std::move(trouble))
    , checked_{
          this,
          [](void* context) {
              const CheckedDriver& self = checkedDriver(context);
              return self.checked(self.inner_.getNumCards());
          },
          [](void* context, std::uint32_t card, std::uint32_t offset) {
              const CheckedDriver& self = checkedDriver(context);
              return self.checked(self.inner_.relInPort(card, offset));
          },
          [](void* context, std::uint32_t card, std::uint32_t offset) {
              const CheckedDriver& self = checkedDriver(context);
              return self.checked(self.inner_.relInPortB(card, offset));
          },
          [](void* context, std::uint32_t card, std::uint32_t offset, std::uint32_t value) {
              const CheckedDriver& self = checkedDriver(context);
              // The write has already been sent when check throws: the failure reports trouble, it
              // does not undo the output.
              self.inner_.relOutPortB(card, offset, value);
              self.check();
          },
      } {}

} // namespace tarvel::io
