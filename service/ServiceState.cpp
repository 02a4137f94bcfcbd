/*
 * Holds the service's single state record and hands it out through Service().
 */
#include "service/ServiceState.h"

PROCESS_LOCAL(ServiceState, g_service);

ServiceState* Service() { return g_service.Get(); }
