# The default Pocket PC phone edition set up for Germany: German date and
# time formats.
include = ../../../platform/profiles/ppc-phone-wm5.profile

[locale]
lcid = 1031
