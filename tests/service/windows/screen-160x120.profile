# The default Pocket PC of the 2003 generation with a screen far too small
# for the uptime window's lines at any font size.
include = ../../../platform/profiles/ppc-wm2003.profile

[screen]
width = 160
height = 120
