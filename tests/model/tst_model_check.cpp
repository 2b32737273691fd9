// Random event sequences through the real window and panel logic, held after every event
// against the reference model: the driver calls made (function, board, offset, value, in
// order), the panel state and the toggles. The stand-in's own register rules play the board.
//
// MODEL_SEED=n replays a run; MODEL_SEQUENCES=n sets how many sequences it tries.
#include "board_rules.h"
#include "panel_model.h"
#include "registers.h"
#include "shown_form.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <random>
#include <sstream>

using tarvel::model::Event;
using tarvel::model::PanelModel;
using tarvel::testing::DriverCall;
using tarvel::testing::ShownForm;

namespace {

// Longest sequence randomSequence may draw, itself included: lengths run from 1 to 200.
constexpr int MaxEvents = 200;

std::string describe(const std::vector<DriverCall>& calls) {
    std::ostringstream text;
    text << '[';
    for (std::size_t i = 0; i < calls.size(); ++i) {
        text << (i > 0 ? ", " : "") << calls[i];
    }
    text << ']';
    return text.str();
}

// The real panel: TForm1 on a fake driver whose board is the stand-in's register rules.
class RealPanel {
public:
    // shown_ is built first, since the rest of the constructor sets hooks on its board and looks
    // up buttons in its form. The hooks capture this, so a RealPanel must stay where it was built.
    explicit RealPanel(std::uint32_t boardCount)
        : shown_(boardCount) {
        sim_.boardCount = boardCount;
        // Once the board has vanished a read gives 0xFFFFFFFF whatever the register, and a write
        // is dropped, so sim_ keeps what it held at that moment.
        shown_.board.onRead = [this](std::uint32_t card, std::uint32_t offset) {
            return vanished_ ? 0xFFFFFFFFu : tarvel::stand_in::readRegister(sim_, card, offset);
        };
        shown_.board.onWrite = [this](std::uint32_t card, std::uint32_t offset,
                                      std::uint32_t value) {
            if (!vanished_) {
                tarvel::stand_in::writeRegister(sim_, card, offset, value);
            }
        };
        TForm1* form = shown_.form();
        // The object names tie this test to the form. findChild gives null for a name it does not
        // find, and apply and differenceFrom use the pointers without asking, so a button renamed
        // there must be renamed here.
        for (int line = 0; line < 4; ++line) {
            set_[line] = form->findChild<QPushButton*>(QString("lvttlSetButton%1").arg(line));
            clear_[line] = form->findChild<QPushButton*>(QString("lvttlClearButton%1").arg(line));
        }
        for (int group = 0; group < 2; ++group) {
            output_[group] =
                form->findChild<QToolButton*>(QString("IOGroupOutputButton%1").arg(group));
            input_[group] =
                form->findChild<QToolButton*>(QString("IOGroupInputButton%1").arg(group));
        }
    }

    // Hands over the calls recorded and leaves the log empty, so each take holds only what came
    // since the last one. The first take after construction gives the calls made on opening.
    std::vector<DriverCall> takeCalls() { return std::exchange(shown_.board.calls, {}); }

    // Panel events run their handlers before this returns, a tick by calling the timer's handler
    // directly, so no real time has to pass. Board events change only sim_ or vanished_ and make
    // no driver call themselves.
    void apply(const Event& event) {
        switch (event.kind) {
        case Event::Kind::Tick:
            shown_.form()->InputReadTimerTimer();
            break;
        case Event::Kind::SetLine:
            set_[event.a]->click();
            break;
        case Event::Kind::ClearLine:
            clear_[event.a]->click();
            break;
        case Event::Kind::ClickOutput:
            output_[event.a]->click();
            break;
        case Event::Kind::ClickInput:
            input_[event.a]->click();
            break;
        case Event::Kind::SetInputs:
            sim_.isoInputs = static_cast<std::uint16_t>(event.a);
            break;
        case Event::Kind::SetOutside: {
            // The table, not the line number, gives the bit. For bit 4 the mask is 0x10: outside
            // levels 0x03 become 0x13 when b is not 0, and 0x13 goes back to 0x03 when it is.
            const auto bit = static_cast<std::uint8_t>(1u << tarvel::LvttlLineBit[event.a]);
            sim_.lvttlOutside = static_cast<std::uint8_t>(event.b != 0 ? sim_.lvttlOutside | bit
                                                                       : sim_.lvttlOutside & ~bit);
            break;
        }
        case Event::Kind::Vanish:
            vanished_ = true;
            break;
        }
    }

    // Empty when the panel agrees with the model; otherwise what differs.
    std::string differenceFrom(const tarvel::model::ModelState& m) const {
        std::ostringstream diff;
        const tarvel::PanelState& panel = shown_.form()->panelState();
        if (panel.IsoInputs != m.isoInputs) {
            diff << "IsoInputs " << panel.IsoInputs << ", model " << m.isoInputs << "; ";
        }
        if (panel.LvttlBits != m.lvttlBits) {
            // The cast to int makes the stream print a number; a std::uint8_t would come out as a
            // character.
            diff << "LvttlBits " << int(panel.LvttlBits) << ", model " << int(m.lvttlBits) << "; ";
        }
        for (int group = 0; group < 2; ++group) {
            // The two toggles of a group must be opposites. With outputDown true, output has to be
            // checked and input not, so both down or both up counts as a difference too.
            if (output_[group]->isChecked() != m.outputDown[group] ||
                input_[group]->isChecked() == m.outputDown[group]) {
                diff << "group " << group << " toggles differ; ";
            }
        }
        // After Vanish sim_ takes no more writes, so its registers are no longer held to the
        // model's. check still compares the driver calls.
        if (!m.vanished &&
            (sim_.lvttlData != m.dataWritten || sim_.lvttlDir != m.directionWritten)) {
            diff << "board holds data " << int(sim_.lvttlData) << " direction "
                 << int(sim_.lvttlDir) << ", model " << int(m.dataWritten) << " "
                 << int(m.directionWritten) << "; ";
        }
        return diff.str();
    }

private:
    ShownForm shown_;
    tarvel::stand_in::BoardState sim_;
    bool vanished_ = false;
    QPushButton* set_[4] = {};
    QPushButton* clear_[4] = {};
    QToolButton* output_[2] = {};
    QToolButton* input_[2] = {};
};

// Plain data with no live panel in it, so the same sequence can be checked again and again, as
// shrink does.
struct Sequence {
    std::uint32_t boardCount = 1;
    std::vector<Event> events;
};

std::string describe(const Sequence& sequence) {
    std::ostringstream text;
    text << "with " << sequence.boardCount << " board(s):\n";
    for (std::size_t i = 0; i < sequence.events.size(); ++i) {
        // Counted from 1, to match the event number in check's message.
        text << "  " << i + 1 << ". " << describe(sequence.events[i]) << '\n';
    }
    return text.str();
}

// Empty when the real panel matched the model after every event.
std::string check(const Sequence& sequence) {
    // A fresh panel and model each time, so nothing carries over between sequences and a candidate
    // in shrink starts from the same state as the original.
    RealPanel real(sequence.boardCount);
    PanelModel model;
    const auto openCalls = model.open(sequence.boardCount);
    if (auto calls = real.takeCalls(); calls != openCalls) {
        return "at start: driver calls " + describe(calls) + ", model " + describe(openCalls);
    }
    for (std::size_t i = 0; i < sequence.events.size(); ++i) {
        const Event& event = sequence.events[i];
        real.apply(event);
        const auto expected = model.apply(event);
        // Taken after every event, or the calls of one event would be compared with the model's
        // calls for the next.
        const auto calls = real.takeCalls();
        std::string diff = real.differenceFrom(model.state());
        if (calls != expected) {
            diff += "driver calls " + describe(calls) + ", model " + describe(expected);
        }
        if (!diff.empty()) {
            return "after event " + std::to_string(i + 1) + " (" + tarvel::model::describe(event) +
                   "): " + diff;
        }
    }
    return {};
}

// The shortest sequence found that still fails: drop ever smaller runs of events while the
// failure stays.
Sequence shrink(Sequence failing) {
    // Halving ends because 1 / 2 is 0. From 200 events the runs are 100, 50, 25, 12, 6, 3 and 1
    // long.
    for (std::size_t chunk = std::max<std::size_t>(failing.events.size() / 2, 1); chunk >= 1;
         chunk /= 2) {
        for (std::size_t at = 0; at < failing.events.size();) {
            Sequence candidate = failing;
            const auto from = candidate.events.begin() + static_cast<std::ptrdiff_t>(at);
            // The last run may be shorter than chunk: with 7 events and runs of 3, the one at 6
            // drops a single event.
            candidate.events.erase(from, from + static_cast<std::ptrdiff_t>(
                                                    std::min(chunk, candidate.events.size() - at)));
            // Any failure counts, not just the first one seen. After a drop, at stays put, because
            // the events behind have moved down to it.
            if (!check(candidate).empty()) {
                failing = candidate;
            } else {
                at += chunk;
            }
        }
    }
    return failing;
}

Event randomEvent(std::mt19937_64& rng) {
    // Weighted towards what users do most: ticks and clicks.
    static const std::discrete_distribution<int> kinds{25, 12, 12, 10, 10, 12, 12, 1};
    // The weights stand in the order of Event::Kind and add up to 94, so Vanish comes about once
    // in 94 events. Drawing changes a distribution, hence the copy of the const one.
    auto kind = static_cast<Event::Kind>(std::discrete_distribution<int>(kinds)(rng));
    const auto below = [&](std::uint32_t n) {
        // Both bounds are inclusive, so below(4) gives 0 to 3; n must be at least 1.
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng);
    };
    switch (kind) {
    case Event::Kind::SetLine:
    case Event::Kind::ClearLine:
        return {kind, below(4)};
    case Event::Kind::ClickOutput:
    case Event::Kind::ClickInput:
        return {kind, below(2)};
    case Event::Kind::SetInputs:
        return {kind, below(0x10000)};
    case Event::Kind::SetOutside:
        // Braces evaluate from left to right, so the line is drawn before the level and a seed
        // replays the same events.
        return {kind, below(4), below(2)};
    default:
        return {kind};
    }
}

Sequence randomSequence(std::mt19937_64& rng) {
    static const std::uint32_t boardCounts[] = {0, 1, 1, 1, 2, 3, 4294967295u};
    Sequence sequence;
    // The upper index 6 goes with the seven entries above; one board is drawn three times in
    // seven.
    sequence.boardCount = boardCounts[std::uniform_int_distribution<std::size_t>(0, 6)(rng)];
    const int length = std::uniform_int_distribution<int>(1, MaxEvents)(rng);
    for (int i = 0; i < length; ++i) {
        sequence.events.push_back(randomEvent(rng));
    }
    return sequence;
}

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    bool ok = false;
    // Base 0 reads 0x1F as 31 and 010 as 8. A variable unset or not a number gives the fallback.
    const auto value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? value : fallback;
}

} // namespace

class tst_ModelCheck : public QObject {
    Q_OBJECT
private slots:
    void realPanelFollowsTheModel() {
        const std::uint64_t seed = environmentNumber("MODEL_SEED", std::random_device{}());
        const std::uint64_t sequences = environmentNumber("MODEL_SEQUENCES", 10000);
        // One generator serves the whole run, so sequence n depends on every draw before it. A
        // replay needs MODEL_SEQUENCES to reach the failing number, and the same standard library,
        // as distributions differ between them.
        std::mt19937_64 rng(seed);
        qInfo("seed %llu, %llu sequences of up to %d events (MODEL_SEED=%llu replays this run)",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(sequences),
              MaxEvents, static_cast<unsigned long long>(seed));
        for (std::uint64_t n = 0; n < sequences; ++n) {
            const Sequence sequence = randomSequence(rng);
            if (const std::string failure = check(sequence); !failure.empty()) {
                const Sequence shortest = shrink(sequence);
                // The shortened sequence is checked once more, as its message can differ from the
                // original's. QFAIL returns, so the first failure ends the run.
                QFAIL(qPrintable(QString("sequence %1 of seed %2 fails; shortest failing %3%4")
                                     .arg(n + 1)
                                     .arg(seed)
                                     .arg(QString::fromStdString(describe(shortest)))
                                     .arg(QString::fromStdString(check(shortest)))));
            }
        }
    }
};

QTEST_MAIN(tst_ModelCheck)
#include "tst_model_check.moc"
