# The default device as it is sold in Germany: its dates and times in the
# German forms.
include = ../../../platform/profiles/ppc-phone-wm5.profile

[locale]
lcid = 1031
