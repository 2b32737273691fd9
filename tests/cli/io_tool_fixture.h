// tarvel-io run in-process on the fake board, with a watch clock of the test's own.
#pragma once

#include "fake_watch_clock.h"
#include "registers.h"
#include "run_tool.h"
#include "watch.h"

#include "fake_board.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel::io {

inline void PrintTo(const LineChange& change, std::ostream* out) {
    *out << lineName(change.line) << '=' << change.value << ' ' << edgeName(change.edge) << " at "
         << change.elapsed.count() << " ns";
}

// The local time zone, as a POSIX TZ string such as "EST5", for as long as it lives.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) {
            was_ = was;
        }
        set(zone);
    }
    ~ScopedTimeZone() {
        if (was_) {
            set(*was_);
        } else {
            testing::unsetEnv("TZ");
            applyTimeZone();
        }
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    static void set(const std::string& zone) {
        testing::setEnv("TZ", zone);
        applyTimeZone();
    }
    static void applyTimeZone() {
#ifdef _WIN32
        _tzset();
#else
        tzset();
#endif
    }
    std::optional<std::string> was_;
};

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class IoToolTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) {
        std::ostringstream out;
        ToolRun result = runWith(args, out);
        result.out = out.str();
        return result;
    }

    // With standard output going to out; the result's out stays empty.
    ToolRun runWith(const std::vector<std::string>& args, std::ostream& out) {
        std::ostringstream err;
        const ToolEnvironment environment{board_.driver(),
                                          [this] { return library_; },
                                          clock_,
                                          out,
                                          err,
                                          trouble_,
                                          lockForWrite_,
                                          outputGone_,
                                          [this](std::uint32_t) {
                                              return direction_;
                                          }};
        const int status = runTool(args, environment);
        return {status, {}, err.str()};
    }

    // The isolated inputs read inputs[n] at the board's n-th read of them, the LVTTL lines
    // lvttl[n] at its n-th read of those; the last value stays.
    void scriptReads(std::vector<std::uint32_t> inputs, std::vector<std::uint32_t> lvttl) {
        struct Script {
            std::vector<std::uint32_t> values;
            std::size_t reads = 0;
            std::uint32_t next() { return values.at(std::min(reads++, values.size() - 1)); }
        };
        auto inputScript = std::make_shared<Script>(Script{std::move(inputs)});
        auto lvttlScript = std::make_shared<Script>(Script{std::move(lvttl)});
        board_.onRead = [=](std::uint32_t, std::uint32_t offset) {
            return offset == IsoInputReg ? inputScript->next() : lvttlScript->next();
        };
    }

    testing::FakeBoard board_;
    std::function<bool()> outputGone_ = [] {
        return false;
    };
    FakeWatchClock clock_;
    // The direction the driver tells, if any.
    std::optional<std::uint8_t> direction_;
    BoundLibrary library_{"/opt/maker/lib/libZELTIX.so", false};
    BoardTrouble trouble_;
    std::function<std::unique_ptr<BoardWriteLock>()> lockForWrite_;
};

} // namespace tarvel::io
