// The out-of-line part of the facade's value operators: operands that are not both numbers.
#include "Files/Code/Code_FacadeValue.h"

namespace tsl::detail {

Value CombineValues(const Value& left, const Value& right, ValueOp op) {
    Value result(left);
    switch (op) {
        case ValueOp::Add: result += right; break;
        case ValueOp::Sub: result -= right; break;
        case ValueOp::Mul: result *= right; break;
        case ValueOp::Div: result /= right; break;
        case ValueOp::Mod: result %= right; break;
    }
    return result;
}

}  // namespace tsl::detail
