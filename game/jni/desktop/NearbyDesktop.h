#pragma once
// Desktop build of the local-network service: the nearby:: functions run on one LanService
// whose callbacks go to the installed nearby::Listener. Configured from the environment unless
// the app sets it first.
#include "net/LanService.h"

namespace nearby::desktop {

/// Settings for the service; takes effect when the service is next created (first use, or
/// after shutdown()).
void configure(const lan::LanConfig& config);
/// Stops the service thread and closes its sockets; the next call starts a fresh service.
void shutdown();

}  // namespace nearby::desktop
