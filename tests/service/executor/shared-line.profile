# A phone whose line devices carry voice and data calls alike, so that a data
# call sits on a voice-capable line.
include = ../../../platform/profiles/ppc-phone-wm5.profile

[telephony]
line0 = voice+data Cellular Line
line1 = voice+data Second Line
