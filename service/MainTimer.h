// The 100 ms main timer that drives all periodic work of the service.
#ifndef MORVIK_SERVICE_MAINTIMER_H
#define MORVIK_SERVICE_MAINTIMER_H

void StartMainTimer();
void OnMainTimer();

#endif
