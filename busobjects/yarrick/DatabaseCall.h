// The business frame's calls, as this library uses them.
#pragma once

#include "busframe/DatabaseCall.h"
#include "busframe/ReplaceRow.h"

namespace yarrick {

using busframe::CreateByClass;
using busframe::Forward;
using busframe::Outcome;
using busframe::ReplaceRow;

}  // namespace yarrick
