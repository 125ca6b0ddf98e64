#pragma once
// The running amount 发生金额 of a supplier or a customer: every receipt or
// sale adds its total, every void takes it off again, the partner forms set it.
//
// It is stored as a double, as in every data file, and read back (like every
// stored amount) through 15 significant digits. An amount of at most 13
// integer digits with two decimals comes back exactly; from 10000000000000.01
// on, cents are lost (10000000000000.01 reads back as 10000000000000.00). So
// the running amount stays below 10000000000000 in absolute value, and every
// document counted into it is counted to the cent.
#include "platform/Value.h"

#include <QString>

namespace jxc {

// The bound as the messages name it: the amount must be smaller in absolute value.
inline constexpr char kRunningAmountBoundText[] = "10000000000000";

// True when the amount lies below the bound in absolute value.
bool runningAmountFits(Currency amount);
// The partner form's check of a typed amount: true when the leading number of
// the text (as Val reads it), stored and read back, lies below the bound.
bool fitsRunningAmount(const QString& text);

}  // namespace jxc
