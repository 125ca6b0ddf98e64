#pragma once
// The place rules of the seed ticket, apart from the drawing.
#include "platform/Value.h"

#include <QStringList>
#include <vector>

namespace jxc {

// One character of a line amount in the ticket's place boxes.
struct SeedDigit {
    double x, y;  // mm from the page origin
    QString ch;
};
// The characters of `s` (the amount formatted "0.00") walked from the last:
// the point at x 86, every other character one 4 mm box further left (the
// 角 and 分 figures raised to y 40.5), past the 万 box when the amount has
// more places.
std::vector<SeedDigit> seedDigits(const QString& s);

// The figures of the total line, 万 千 百 十 元 角 分, from the amount in whole
// fen (64-bit): 万 holds every figure above the thousands; a negative amount
// carries its minus sign on its highest figure that is not 0.
QStringList seedPlaceFigures(Currency amount);

}  // namespace jxc
