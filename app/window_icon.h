// The icon the user sees in the window's title bar and the task bar.
#pragma once

#include <QIcon>

#include <array>

namespace tarvel {

// The sizes Qt hands an X window manager for an icon drawn at no fixed size.
constexpr std::array<int, 4> WindowIconSizes = {16, 32, 64, 128};

QIcon windowIcon();

} // namespace tarvel
