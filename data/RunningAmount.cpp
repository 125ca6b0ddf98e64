#include "data/RunningAmount.h"

namespace jxc {

namespace {
constexpr std::int64_t kBoundUnits = 10000000000000LL * 10000;  // ten-thousandths
}

bool runningAmountFits(Currency amount) { return amount.units() < kBoundUnits && amount.units() > -kBoundUnits; }

bool fitsRunningAmount(const QString& text) {
    if (!fitsMoney(text)) return false;  // a number too large even for the money type
    try {
        return runningAmountFits(Currency::fromDoubleEven(Val(text)));
    } catch (const MoneyOverflow&) {
        return false;
    }
}

}  // namespace jxc
