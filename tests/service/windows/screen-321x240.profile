# The default Pocket PC of the 2003 generation with a screen of 321x240,
# either side of the line between the normal and the high resolution class.
include = ../../../platform/profiles/ppc-wm2003.profile

[screen]
width = 321
height = 240
