// Stopping a running service before its files are replaced or removed.
#ifndef MORVIK_SETUP_SERVICESTOP_H
#define MORVIK_SETUP_SERVICESTOP_H

// Finds the service's window; when there is one, posts it WM_QUIT and then
// WM_BTN_QUIT, both with the exit code 3, and gives it a second to end. Without
// a window nothing is posted and nothing waits.
void StopService();

#endif
