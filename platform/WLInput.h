// Mouse buttons and the modifier/button set of input events, shared by items and the viewer.
#pragma once

#include <cstdint>

// Modifier and button set, in the toolkit's bit order.
using TShiftState = uint16_t;
constexpr TShiftState ssShift = 1 << 0;
constexpr TShiftState ssAlt = 1 << 1;
constexpr TShiftState ssCtrl = 1 << 2;
constexpr TShiftState ssLeft = 1 << 3;
constexpr TShiftState ssRight = 1 << 4;
constexpr TShiftState ssMiddle = 1 << 5;
constexpr TShiftState ssDouble = 1 << 6;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
