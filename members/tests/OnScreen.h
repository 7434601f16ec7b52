// The member program's windows on the X server of the test, as common/testing finds and types
// into them.
#pragma once

#include "common_testing/OnScreen.h"

namespace member_testing {

using process_testing::FindWindow;
using process_testing::Keys;
using process_testing::Run;
using process_testing::WindowsTitled;

}  // namespace member_testing
