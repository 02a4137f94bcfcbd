// The camera device's setting, alternated between 1 and 2.
#ifndef MORVIK_SERVICE_ACTIONS_CAMERATOGGLE_H
#define MORVIK_SERVICE_ACTIONS_CAMERATOGGLE_H

void CameraDeviceToggle();

#endif
