// The three registers of a Tarvel Family board that the panel uses, and what their bits mean.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvel {

// Register offsets, as passed to the driver.
inline constexpr std::uint32_t IsoInputReg = 0;   // 16 bits: bit n is isolated input IN n
inline constexpr std::uint32_t LvttlDataReg = 16; // 8 bits: the four LVTTL lines
inline constexpr std::uint32_t LvttlDirReg = 17;  // 8 bits, write-only: the groups' directions

inline constexpr int IsoInputCount = 16;
inline constexpr int LvttlLineCount = 4;
inline constexpr int LvttlGroupCount = 2;

// Bit of LVTTL line n in LvttlDataReg.
inline constexpr std::array<int, LvttlLineCount> LvttlLineBit = {0, 1, 4, 5};

// Bits of LvttlDataReg that belong to no line; written back as last read.
inline constexpr std::uint8_t LvttlUnusedBits = 0xCC;

// Data bits of each group in LvttlDataReg, and its direction bit in LvttlDirReg
// (set = the group is an output).
inline constexpr std::array<std::uint8_t, LvttlGroupCount> LvttlGroupDataBits = {0x03, 0x30};
inline constexpr std::array<std::uint8_t, LvttlGroupCount> LvttlGroupDirBit = {0x01, 0x02};

inline constexpr int lvttlGroupOfLine(int line) {
    return line / 2;
}

// Whether a byte as written to LvttlDirReg sets group as an output.
inline constexpr bool lvttlGroupIsOutput(std::uint8_t direction, int group) {
    return (direction & LvttlGroupDirBit.at(static_cast<std::size_t>(group))) != 0;
}

} // namespace tarvel
