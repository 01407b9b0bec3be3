#include "service_passwords.h"

namespace zenod {

ServiceOperation serviceOperationFor(const ServicePasswordStore& store, std::string_view entered)
{
    const bool first = store.matches(ServiceOperation::First, entered);
    const bool second = store.matches(ServiceOperation::Second, entered);
    if (first)
        return ServiceOperation::First;
    return second ? ServiceOperation::Second : ServiceOperation::None;
}

bool equalInConstantTime(std::string_view a, std::string_view b)
{
    unsigned difference = a.size() == b.size() ? 0U : 1U;
    const std::size_t length = a.size() < b.size() ? b.size() : a.size();
    for (std::size_t i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

}  // namespace zenod
