#pragma once
// Amounts of money in Chinese capital numerals, as printed totals show them
// (壹仟肆佰零玖元伍角整).
#include <QString>

namespace jxc {

// The amount rounded to the fen (half away from zero, after taking the value
// to 15 significant digits as the number formats do), written in capitals:
// 元 ends the whole part, 角 and 分 follow; 整 closes an amount without fen;
// an amount below one yuan has no 元 part (伍分, 伍角整); a zero inside the
// number, and a missing 角 before a 分, is read as one 零; a negative amount
// begins with 负. 0 gives 零元整. Amounts of 10^16 yuan or more, and values
// that are not numbers, give the empty text.
QString GetDaXie(double amount);

}  // namespace jxc
