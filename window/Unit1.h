// The panel's one window: the layout of Unit1.ui, the panel state, and the handlers that turn
// ticks and clicks into calls of the panel logic and paint what the state says.
#pragma once

#include "driver.h"
#include "lvttl_commands.h"
#include "panel_state.h"
#include "registers.h"
#include "ui_Unit1.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

// The board in use for the whole run: 0, or NoCard. Set once, by FormCreate.
extern std::uint32_t CardIndex;

class TForm1;

namespace tarvel::testing {
class ShownForm;
}

// The program's one window, made by the entry.
extern TForm1* Form1;

class TForm1 : public QWidget, private Ui::TForm1 {
    Q_OBJECT
public:
    // Shows one start-up message and returns when the user has acknowledged it.
    using MessageBox = std::function<void(const QString& text)>;

    explicit TForm1(const tarvel::Driver& driver, MessageBox showMessage = showModalMessage,
                    QWidget* parent = nullptr);

    // A modal box centred on the screen, with one "OK" button and the application's title.
    static void showModalMessage(const QString& text);

    const tarvel::PanelState& panelState() const { return state_; }

    // Whether the lamp in box shows "1" when it is next painted: the bit its Tag names in the
    // state as it is now.
    bool lampShowsOne(const QWidget& box) const;

public slots:
    void FormCreate();
    void InputReadTimerTimer();
    void lvttlSetButtonClick();
    void lvttlClearButtonClick();
    void IOGroupOutputButtonClick();
    void IIPaintBoxPaint(QPainter& canvas);
    void lvttlPaintBoxPaint(QPainter& canvas);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The tests' window, which sets the state without a tick or a click.
    friend class tarvel::testing::ShownForm;

    void bindEvents();
    void applyFonts();
    void driveSendersLvttlLine(tarvel::LineLevel level);
    void paintIndicator(QPainter& canvas, std::uint32_t word);
    void announceLampChanges(const tarvel::PanelState& before);
    bool lampShowsOne(const tarvel::PanelState& state, const QWidget& box) const;
    std::array<IndicatorBox*, tarvel::IsoInputCount> isolatedInputLamps() const;
    std::array<IndicatorBox*, tarvel::LvttlLineCount> lvttlLamps() const;
    void DrawIndicatorOn(QPainter& canvas, const QWidget& box);
    void DrawIndicatorOff(QPainter& canvas, const QWidget& box);
    // Fills the lamp and writes its text over it, in the canvas's font and fill.
    void DrawIndicator(QPainter& canvas, const QWidget& box, const QString& text);

    tarvel::Driver driver_;
    MessageBox showMessage_;
    tarvel::PanelState state_;
    QTimer* InputReadTimer;
};
