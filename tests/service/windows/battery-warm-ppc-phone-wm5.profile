# The default device with a battery sensor that reads a raw 35 on battery,
# which a calibration of 10 for 0 degrees and 110 for 100 degrees turns into
# 25 degrees.
include = ../../../platform/profiles/ppc-phone-wm5.profile

[battery]
temperature = 35
