// The camera device "CIF1:": its setting, alternated between 1 and 2, and
// whether the device takes the setting at all.
#ifndef MORVIK_SERVICE_ACTIONS_CAMERATOGGLE_H
#define MORVIK_SERVICE_ACTIONS_CAMERATOGGLE_H

void CameraDeviceToggle();
// True when the device opens and accepts the setting control (with the value
// 0); the settings program offers the toggle only then.
bool CameraDeviceAnswers();

#endif
