/*
 * Joins class, separator and member, leaving out arguments for fields.
 */
#include "device/PhoneCall.h"

namespace device {

std::string PhoneCall::ToString() const { return className + (isStatic ? "." : "#") + member + (isField ? "" : args); }

}  // namespace device
