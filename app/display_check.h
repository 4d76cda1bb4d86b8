#pragma once

namespace kavelin {

// False when the window would go to an X display that is not set or does not
// answer; the toolkit would abort there. Other platforms are taken on trust.
bool DisplayReachable();

}  // namespace kavelin
