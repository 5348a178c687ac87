#pragma once
// Why a write of the bidding adjustments failed, in the words the staff read.
#include <exception>
#include <string>

namespace voral::biddings {

// The reason of a database failure: a row in use by another workstation and a repeated key in
// Portuguese; anything else as the database said it.
std::string motivoFalha(const std::exception& e);

} // namespace voral::biddings
