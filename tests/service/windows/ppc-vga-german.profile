# The high-resolution Pocket PC as it is sold in Germany: its dates and
# times in the German forms.
include = ../../../platform/profiles/ppc-vga.profile

[locale]
lcid = 1031
