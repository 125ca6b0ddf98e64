#pragma once
// The engine number a call fails with, or 0 when it succeeds.
#include "platform/DbError.h"

#include <functional>

namespace jxc::test {

inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace jxc::test
