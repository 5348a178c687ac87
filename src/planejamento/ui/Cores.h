#pragma once
// Colours given as the product stores them (blue, green and red bytes from high to low).
#include <QColor>

namespace voral::planejamento::ui {

inline QColor corDelphi(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

} // namespace voral::planejamento::ui
